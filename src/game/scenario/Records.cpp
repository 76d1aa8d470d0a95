// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scenario/Records.h"

#include "game/Form.h"
#include "game/Number.h"
#include "game/scenario/Dispatcher.h"
#include "platform/Sjis.h"

#include <cmath>

namespace teien {

namespace {
// Loads and rewrites the record of unlocked extras, loads the scene titles and acts on the two
// marks that depend on them. Finish changes the extras in memory and saves them through
// EndListBytes, in the layout ReadEndList takes back. Check rereads the scene titles once a replay
// reaches its end. Both readers fill the form's state directly and turn a ReadError into a
// GameError that names the file.
const char* kEndList = "\\endlist.dat";
const char* kSceneList = "\\Scenelist.dat";
} // namespace

std::string EndListBytes(const Form& w) {
    std::string out = std::to_string(w.st.ExtraCount) + "\r\n";
    for (int j = 1; j <= w.st.ExtraCount && j <= 4; ++j)
        out += std::to_string(w.st.ExtraOpen[j]) + "\r\n";
    return out;
}

void ReadEndList(Form& w) {
    FieldReader in(w.readGameFile(w.appPath() + kEndList));
    try {
        int count = static_cast<int>(in.readNumber(0, 255));
        // A file count of 7 becomes 4, which keeps the loop on entries 1 to 4. The count is set
        // before the entries are read, so a failure midway leaves a partly filled state for the
        // caller to reset.
        w.st.ExtraCount = static_cast<std::uint8_t>(std::min(count, 4));
        for (int j = 1; j <= w.st.ExtraCount; ++j)
            w.st.ExtraOpen[j] = static_cast<std::uint8_t>(in.readNumber(0, 255));
    } catch (const ReadError& e) {
        throw GameError("endlist.dat: " + std::string(e.what()));
    }
}

void Finish(Form& w, const std::string& text) {
    const auto k = static_cast<int>(NumberArg(text, 1, 4));
    w.st.ExtraOpen[k] = 1;
    // An unlock above the count would be lost at the next start.
    if (k > w.st.ExtraCount) w.st.ExtraCount = static_cast<std::uint8_t>(k);
    w.writeRecord(w.appPath() + kEndList, EndListBytes(w));
}

void ReadSceneList(Form& w) {
    FieldReader in(w.readGameFile(w.appPath() + kSceneList));
    try {
        w.st.SceneCount = static_cast<std::int16_t>(in.readNumber(1, 100));
        for (int i = 1; i <= w.st.SceneCount; ++i) {
            Field f = in.readField();
            double v = 0;
            // An unquoted title that reads as a number shows in its plain decimal form.
            if (!f.quoted && IsNumber(f.text, &v)) {
                char buf[64];
                // Up to 15 significant digits without trailing zeros: the value 1.50 gives "1.5".
                std::snprintf(buf, sizeof buf, "%.15g", v);
                f.text = buf;
            }
            w.st.SceneTitles[i] = f.text;
        }
    } catch (const ReadError& e) {
        throw GameError("Scenelist.dat: " + std::string(e.what()));
    }
}

bool Check(Form& w, const std::string& text) {
    double x = 0;
    if (!IsNumber(text, &x)) throw GameError("型が一致しません。(\"" + sjis::toUtf8(text) + "\")");
    // A replay of scene 3 ends at mark 4, where the next scene starts; mark 3 itself gives false.
    if (x != w.st.SceneNumber + 1) return false;
    ReadSceneList(w);
    if (w.st.SceneIndex < 1 || w.st.SceneIndex > 100)
        throw GameError("インデックスが有効範囲にありません。(SceneIndex " +
                        std::to_string(w.st.SceneIndex) + ")");
    w.Label1.caption = sjis::toUtf8(w.st.SceneTitles[w.st.SceneIndex]);
    w.imgAhead.enabled = false;
    w.onStoryEnd(); // the title screen, as at the end of the story
    return true;
}

} // namespace teien
