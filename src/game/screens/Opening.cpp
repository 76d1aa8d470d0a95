// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/screens/Opening.h"

#include "game/Form.h"
#include "game/graphics/CGRecord.h"
#include "game/playback/Sound.h"
#include "game/scenario/Records.h"
#include "game/screens/ModeSelect.h"

#include <filesystem>

namespace teien {

namespace {

// Runs the opening from timer ticks and brings up the first title screen with the player's
// progress. Timer2_Timer counts ticks in the form's state, and on the third it shows the buttons,
// calls ReadProgressRecords and then uses the unlock flags just read to choose pictures before it
// starts the theme. Both progress files go through readRecord, which puts an empty state in place
// of a missing or malformed one, so the title appears either way.
std::string spaces(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "\u3000";
    return s;
}

// Reads one record with read(); a missing file leaves reset()'s empty state.
template <class Read, class Reset>
void readRecord(Form& w, const char* name, Read read, Reset reset) {
    const std::string path = w.appPath() + "\\" + name;
    auto file = w.folder.find(path);
    if (file.empty()) {
        reset();
        return;
    }
    try {
        read();
    } catch (const GameError& e) {
        // The failed read may have filled part of the state already, so it is emptied again here.
        reset();
        // Keep the damaged file for the player before anything overwrites it.
        std::error_code ec;
        // With the error code passed in, a rename that fails doesn't throw, and the player still
        // gets the message.
        std::filesystem::rename(file, file.string() + ".bad", ec);
        w.messageBox("ヴェルモラ庭園", std::string(e.what()) + "\n" + name +
                                           " を読み込めないため、空の記録として扱います。");
    }
}

} // namespace

// Each record is handled on its own, so a damaged "cgmode.dat" doesn't keep "endlist.dat" from
// being read.
void ReadProgressRecords(Form& w) {
    auto& st = w.st;
    readRecord(
        w, "cgmode.dat", [&] { ReadCGRecord(w); },
        [&] {
            st.CGCount = 0;
            st.CGOpen.fill(False);
        });
    readRecord(
        w, "endlist.dat", [&] { ReadEndList(w); },
        [&] {
            st.ExtraCount = 0;
            st.ExtraOpen.fill(0);
        });
}

void Timer2_Timer(Form& w) {
    auto& st = w.st;
    // Opening turns False at the third tick, so later ticks end here, as do ticks on any screen
    // but the title.
    if (st.TitleMode != True || st.Opening != True) return;
    ++st.Counter;
    if (st.Counter == 1) {
        w.Label1.caption =
            "どうぞ、心行くまでヴェルモラ庭園をお楽しみください。" + spaces(40) + "朧堂";
        w.loadPictureOrKeep(w.Picture1, w.appPath() + cp("\\Data\\お断り.bmp"));
        return;
    }
    // The second tick changes nothing, which leaves the notice up for two intervals.
    if (st.Counter != 3) return;
    w.Label1.caption = spaces(56) + "ヴェルモラ庭園";
    w.loadPictureOrKeep(w.Picture1, w.appPath() + cp("\\Data\\題名.jpg"));
    st.Counter = 0;
    st.SceneNumber = 1;
    st.Opening = False;
    for (Control* c : {&w.NewGameImage, &w.LoadGameImage, &w.CGImage, &w.AnimeImage, &w.SceneImage,
                       &w.MusicImage, &w.EndImage})
        c->visible = c->enabled = true;
    w.SystemMenu.enabled = false;
    w.setPicture(w.Picture1, w.Master[0].picture, w.Master[0].picturePath);
    st.EffectFront = 0;
    st.EffectStep = 0;
    // Has to come before the loop below, which reads ExtraOpen.
    ReadProgressRecords(w);
    const std::pair<Control*, const char*> unlocked[] = {{&w.CGImage, "\\Data\\cgagain.bmp"},
                                                         {&w.SceneImage, "\\Data\\sceneagain.bmp"},
                                                         {&w.MusicImage, "\\Data\\music.bmp"},
                                                         {&w.AnimeImage, "\\Data\\anime.bmp"}};
    for (int i = 0; i < 4; ++i)
        if (st.ExtraOpen[i + 1] == 1)
            w.loadPictureOrKeep(*unlocked[i].first, w.appPath() + unlocked[i].second);
    // Music still open is stopped first, so that this doesn't cut off the theme started next.
    if (st.MidiOpen == True) BgmStop(w);
    StartTitleTheme(w);
}

} // namespace teien
