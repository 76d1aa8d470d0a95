// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Form.h"
#include "game/extras/RoomBlocks.h"
#include "game/extras/Rooms.h"
#include "game/playback/Sound.h"
#include "game/scenario/Dispatcher.h"
#include "game/scenario/FileError.h"
#include "game/scenario/PageReader.h"
#include "game/scenario/Records.h"
#include "game/screens/ModeSelect.h"
#include "platform/Sjis.h"

namespace teien {

namespace {
void showTitle(Form& w) {
    const int i = w.st.SceneIndex;
    if (i >= 1 && i <= 100) w.Label1.caption = sjis::toUtf8(w.st.SceneTitles[i]);
}
} // namespace

void OpenSceneList(Form& w) {
    auto& st = w.st;
    const auto count = st.SceneCount;
    const auto titles = st.SceneTitles;
    try {
        ReadSceneList(w);
    } catch (const GameError& e) {
        st.SceneCount = count;
        st.SceneTitles = titles;
        w.messageBox("ヴェルモラ庭園", e.what());
        return;
    }
    st.SceneMode = True;
    st.GalleryMode = st.MusicMode = st.LoadMode = st.TitleMode = st.GameMode = False;
    ModeSelect(w);
    st.SceneNumber = 1;
    st.SceneIndex = 1;
    showTitle(w);
}

void SceneListGo(Form& w) {
    auto& st = w.st;
    if (st.SceneIndex >= st.SceneCount) return;
    st.SceneNumber = static_cast<std::uint8_t>(st.SceneNumber + 2);
    ++st.SceneIndex;
    showTitle(w);
}

void SceneListBack(Form& w) {
    auto& st = w.st;
    if (st.SceneIndex <= 1 || st.SceneIndex > st.SceneCount) return;
    st.SceneNumber = static_cast<std::uint8_t>(st.SceneNumber - 2);
    --st.SceneIndex;
    showTitle(w);
}

void StartReplay(Form& w) {
    auto& st = w.st;
    st.GalleryMode = st.SceneMode = st.MusicMode = st.LoadMode = st.TitleMode = False;
    st.GameMode = True;
    ModeSelect(w);
    st.Loading = True;
    st.SceneMode = True;
    w.loadPictureOrKeep(w.Picture1, w.appPath() + "\\data\\nowload.jpg");
    SEStop(w);
    BgmStop(w);
    bool found = false;
    try {
        OpenScenario(w);
        // The start mark is matched as text: ".h 03" does not start scene 2.
        const std::string mark = "h " + std::to_string(st.SceneNumber);
        found = SeekLabel(w, mark);
    } catch (const std::exception& e) {
        FileErrorStop(w, e.what());
    }
    if (found) {
        w.imgAhead.enabled = w.imgAhead.visible = true;
        PageRead(w);
    }
    // Left True, it would make a later story ignore its choices.
    st.Loading = False;
}

void LeaveReplay(Form& w) {
    auto& st = w.st;
    if (st.GameMode != True || st.SceneMode != True) return;
    const auto number = st.SceneNumber;
    const auto index = st.SceneIndex;
    // What the end mark leaves goes as it does there: the arrow, the scenario, the sounds.
    w.imgAhead.visible = w.imgAhead.enabled = false;
    CloseScenario(w);
    SEStop(w);
    if (st.MidiOpen == True) BgmStop(w);
    OpenSceneList(w);
    if (st.SceneMode != True || st.GameMode == True) {
        EndStory(w);
        return;
    }
    st.SceneNumber = number;
    st.SceneIndex = index;
    showTitle(w);
    // The list plays the title theme, as when it is opened from the title.
    StartTitleTheme(w);
}

} // namespace teien
