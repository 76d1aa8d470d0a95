// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Form.h"
#include "game/extras/Lists.h"
#include "game/extras/RoomBlocks.h"
#include "game/extras/Rooms.h"
#include "game/playback/Movie.h"
#include "game/playback/Sound.h"
#include "game/screens/ModeSelect.h"
#include "platform/Sjis.h"

namespace teien {

namespace {
// Runs the movie room: OpenAnimeRoom fills a list of names, AnimeGo and AnimeBack step through it,
// and AnimePlay plays the movie named by the current entry. They share AnimeIndex, which counts
// from 1, and showName puts that entry in Label1 as UTF-8.
void showName(Form& w) {
    const int i = w.st.AnimeIndex;
    if (i >= 1 && i <= 100) w.Label1.caption = sjis::toUtf8(w.st.AnimeList[i]);
}
} // namespace

void OpenAnimeRoom(Form& w) {
    auto& st = w.st;
    std::vector<std::string> names;
    try {
        // Read before any state changes, so a failure leaves the player on the current screen.
        names = ReadNameList(w, "animelist.dat", 100);
    } catch (const GameError& e) {
        w.messageBox("ヴェルモラ庭園", e.what());
        return;
    }
    st.GalleryMode = st.SceneMode = st.MusicMode = st.LoadMode = st.TitleMode = st.GameMode = False;
    st.AnimeMode = True;
    ModeSelect(w);
    SEStop(w);
    st.AnimeCount = static_cast<std::int16_t>(names.size());
    st.AnimeList = {};
    for (std::size_t i = 0; i < names.size(); ++i)
        st.AnimeList[i + 1] = names[i];
    // With an empty list the index is still 1, and AnimeList[1] gives a blank caption.
    st.AnimeIndex = 1;
    showName(w);
}

void AnimeGo(Form& w) {
    auto& st = w.st;
    if (st.AnimeIndex >= st.AnimeCount) return;
    ++st.AnimeIndex;
    showName(w);
}

void AnimeBack(Form& w) {
    auto& st = w.st;
    if (st.AnimeIndex <= 1 || st.AnimeIndex > st.AnimeCount) return;
    --st.AnimeIndex;
    showName(w);
}

void AnimePlay(Form& w) {
    const int i = w.st.AnimeIndex;
    const std::string name = i >= 1 && i <= 100 ? w.st.AnimeList[i] : std::string();
    PlayVideo(w, w.appPath() + "\\avi\\" + name + ".mpg");
}

void AnimeStop(Form& w) {
    // The movie is only stopped here; SystemBack_Click also sends Close on leaving the room.
    w.MMControl1.setCommand("Stop");
}

} // namespace teien
