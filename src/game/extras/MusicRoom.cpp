// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Form.h"
#include "game/extras/Lists.h"
#include "game/extras/RoomBlocks.h"
#include "game/extras/Rooms.h"
#include "game/playback/Sound.h"
#include "game/screens/ModeSelect.h"
#include "platform/Sjis.h"

namespace teien {

namespace {
// Runs the music room: the list file fills MusicList and MusicCount, MusicIndex picks the track
// and Label1 shows its name. The click handlers also serve the animation room and the scene list,
// so they test the mode flags before acting. Playing builds a path from the chosen name and starts
// it looping; the arrows change only index and caption here, so a track already playing goes on.
void showName(Form& w) {
    const int i = w.st.MusicIndex;
    if (i >= 1 && i <= 10) w.Label1.caption = sjis::toUtf8(w.st.MusicList[i]);
}

void playTrack(Form& w) {
    BgmStop(w);
    const int i = w.st.MusicIndex;
    const std::string name = i >= 1 && i <= 10 ? w.st.MusicList[i] : std::string();
    const std::string path = w.appPath() + "\\midi\\" + name + ".mid";
    // BgmStart has already set MidiOpen when it throws, so the BgmStop in the handler does close
    // the alias.
    try {
        BgmStart(w, path);
    } catch (const GameError&) {
        // Silence, and the room stays open for another track.
        BgmStop(w);
        w.messageBox("ヴェルモラ庭園", "曲のファイルを開けません。(" + displayPath(path) + ")");
    }
}
} // namespace

void OpenMusicRoom(Form& w) {
    auto& st = w.st;
    std::vector<std::string> names;
    try {
        // Read into a local first: a list that fails part-way leaves the modes and the old list as
        // they were.
        names = ReadNameList(w, "list.dat", 10);
    } catch (const GameError& e) {
        w.messageBox("ヴェルモラ庭園", e.what());
        return;
    }
    st.MusicMode = True;
    st.GalleryMode = st.SceneMode = st.LoadMode = st.TitleMode = st.GameMode = False;
    ModeSelect(w);
    // The title theme plays on until a track is played or stopped.
    SEStop(w);
    st.MusicCount = static_cast<std::int16_t>(names.size());
    st.MusicList = {};
    // MusicList counts from 1: three names fill slots 1 to 3, and the limit of ten keeps the last
    // within slot 10.
    for (std::size_t i = 0; i < names.size(); ++i)
        st.MusicList[i + 1] = names[i];
    st.MusicIndex = 1;
    showName(w);
}

void MusicGo_Click(Form& w) {
    auto& st = w.st;
    if (st.AnimeMode == True) AnimeGo(w);
    // There is no wrap at the end: with three tracks, index 3 stays at 3.
    if (st.MusicMode == True && st.MusicIndex < st.MusicCount) {
        ++st.MusicIndex;
        showName(w);
    }
    if (st.SceneMode == True) SceneListGo(w);
}

void MusicBack_Click(Form& w) {
    auto& st = w.st;
    if (st.AnimeMode == True) AnimeBack(w);
    if (st.MusicMode == True && st.MusicIndex > 1 && st.MusicIndex <= st.MusicCount) {
        --st.MusicIndex;
        showName(w);
    }
    if (st.SceneMode == True) SceneListBack(w);
}

void MusicPlay_Click(Form& w) {
    auto& st = w.st;
    if (st.AnimeMode == True) AnimePlay(w);
    if (st.MusicMode == True) playTrack(w);
    if (st.SceneMode == True) StartReplay(w);
}

void MusicStop_Click(Form& w) {
    auto& st = w.st;
    if (st.AnimeMode == True) AnimeStop(w);
    if (st.MusicMode == True) BgmStop(w);
}

} // namespace teien
