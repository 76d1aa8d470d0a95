// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every record and list file reader: the first byte picks the file, the rest is its content.
// A reader may only fail with GameError, and what it reads must stay inside its arrays.
#include "FuzzSupport.h"

#include "game/SoundSettings.h"
#include "game/extras/Lists.h"
#include "game/graphics/CGRecord.h"
#include "game/scenario/PageReader.h"
#include "game/scenario/Records.h"
#include "game/screens/LoadScreen.h"
#include "game/screens/Startup.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace teien;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init();
    fuzz::put("datafile", "一\r\n.p 1\r\n二\r\n.\r\n.p -3\r\n.s\r\nSkip\r\nA\r\nB\r\nC\r\n");
    return 0;
}

namespace {
// What was read writes back as a record that reads again to the same bytes.
template <typename Bytes, typename Read>
void roundTrip(Form& w, const char* name, Bytes bytesOf, Read read) {
    const std::string first = bytesOf(w);
    fuzz::put(name, first);
    w.st = GameState{};
    read(w);
    if (bytesOf(w) != first) std::abort();
}
std::string cgBytes(const Form& w) {
    return CGRecordBytes(w.st);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    static fuzz::Game* game = new fuzz::Game; // one window: building one per input is slow
    Form& w = game->form;
    w.st = GameState{};
    const int which = data[0] % 7;
    try {
        switch (which) {
        case 0:
            fuzz::put("state.dat", bytes);
            LoadSettings(w);
            break;
        case 1:
            fuzz::put("cgmode.dat", bytes);
            ReadCGRecord(w);
            if (w.st.CGCount > 999) std::abort();
            roundTrip(w, "cgmode.dat", cgBytes, ReadCGRecord);
            break;
        case 2:
            fuzz::put("endlist.dat", bytes);
            ReadEndList(w);
            if (w.st.ExtraCount > 4) std::abort();
            roundTrip(w, "endlist.dat", EndListBytes, ReadEndList);
            break;
        case 3:
            fuzz::put("Scenelist.dat", bytes);
            ReadSceneList(w);
            if (w.st.SceneCount < 1 || w.st.SceneCount > 100) std::abort();
            break;
        case 4:
            fuzz::put("list.dat", bytes);
            if (ReadNameList(w, "list.dat", 10).size() > 10) std::abort();
            break;
        case 5:
            fuzz::put("animelist.dat", bytes);
            if (ReadNameList(w, "animelist.dat", 100).size() > 100) std::abort();
            break;
        default:
            // The slot read runs inside the load it starts: the story resumes or the slot is
            // reported empty.
            fuzz::put("save1.dat", bytes);
            LoadSlot(w, 1);
            CloseScenario(w);
        }
    } catch (const GameError&) {
    } catch (const ProgramEnd&) {
    }
    fuzz::resetRecords();
    return 0;
}
