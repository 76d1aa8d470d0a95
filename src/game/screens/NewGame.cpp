// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/screens/NewGame.h"

#include "game/Form.h"
#include "game/playback/Sound.h"
#include "game/scenario/FileError.h"
#include "game/scenario/PageReader.h"
#include "game/screens/ModeSelect.h"

namespace teien {

namespace {
void openAndReadFirstPage(Form& w) {
    w.txtTell.visible = false;
    try {
        OpenScenario(w);
    } catch (const std::exception& e) {
        FileErrorStop(w, e.what());
    }
    PageRead(w);
}
} // namespace

void NewGameFromTitle(Form& w) {
    auto& st = w.st;
    st.GalleryMode = st.SceneMode = st.MusicMode = st.LoadMode = st.TitleMode = False;
    st.GameMode = True;
    ModeSelect(w);
    w.imgAhead.enabled = w.imgAhead.visible = true;
    SEStop(w);
    BgmStop(w);
    openAndReadFirstPage(w);
}

void NewGame_Click(Form& w) {
    for (auto& m : w.imgSel)
        m.visible = m.enabled = false;
    CloseScenario(w);
    // Chosen on the title, the load screen or an extra, the story takes the window as the
    // title's own button gives it.
    EnterStory(w);
    w.imgAhead.enabled = w.imgAhead.visible = true;
    SEStop(w);
    BgmStop(w);
    openAndReadFirstPage(w);
}

} // namespace teien
