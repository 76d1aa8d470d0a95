// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/screens/LoadScreen.h"

#include "game/Form.h"
#include "game/playback/Sound.h"
#include "game/scenario/Dispatcher.h"
#include "game/scenario/PageReader.h"
#include "game/screens/ModeSelect.h"
#include "game/screens/SaveSlots.h"

#include <optional>

namespace teien {

void OpenLoadScreen(Form& w) {
    w.st.TitleMode = w.st.GameMode = False;
    w.st.LoadMode = True;
    ModeSelect(w);
}

void EndImage_Click(Form& w) {
    auto& st = w.st;
    if (st.LoadMode == True) {
        st.GalleryMode = st.SceneMode = st.MusicMode = st.GameMode = st.LoadMode = False;
        st.TitleMode = True;
        ModeSelect(w);
        return;
    }
    SEStop(w);
    w.mciSendString("Close MIDI1");
    CloseScenario(w);
    w.endProgram();
}

void LoadSlot(Form& w, int slot) {
    // Checked first, so an empty slot leaves the story, music and pictures as they were.
    const auto savePoint = ReadSlot(w, slot);
    if (!savePoint) {
        w.messageBox("ヴェルモラ庭園",
                     "セーブ" + std::to_string(slot) + " にはデータがありません。");
        return;
    }
    auto& st = w.st;
    CloseScenario(w);
    EnterStory(w);
    st.Loading = True;
    w.loadPictureOrKeep(w.Picture1, w.appPath() + "\\data\\nowload.jpg");
    SEStop(w);
    BgmStop(w);
    st.SavePoint = *savePoint;
    // The old player left a stuck screen for a save point it could not find.
    switch (LoadPart(w)) {
    case Resume::FromTheStart:
        // Saved before the first save point: the story starts as a new game's does.
        st.Loading = False;
        w.txtTell.visible = false;
        w.imgAhead.enabled = w.imgAhead.visible = true;
        PageRead(w);
        return;
    case Resume::NotFound:
        st.Loading = False;
        w.messageBox("ヴェルモラ庭園", "セーブした場所が見つかりません（セーブポイント " +
                                           std::to_string(*savePoint) + "）。");
        EndStory(w);
        return;
    case Resume::AtSavePoint:
    case Resume::Failed:
        break;
    }
    // Looping music no longer keeps control, so these run after every resumed page.
    w.imgAhead.visible = w.imgAhead.enabled = false;
    for (auto& l : w.lblSel)
        l.visible = l.enabled = true;
    w.txtTell.visible = false;
    w.Label1.visible = false;
    st.Loading = False;
}

} // namespace teien
