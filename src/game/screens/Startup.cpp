// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/screens/Startup.h"

#include "game/Form.h"
#include "game/SoundSettings.h"
#include "game/playback/Sound.h"
#include "game/scenario/PageReader.h"
#include "game/screens/ModeSelect.h"

namespace teien {

std::string OpeningPicture(const Form& w) {
    return w.appPath() + cp("\\Data\\題字.jpg");
}

void Form_Load(Form& w) {
    w.st.EffectKind = 0;
    w.st.SceneNumber = 1;
    w.st.Counter = 0;
    w.st.MidiOpen = False;
    w.loadPicture(w.Picture1, OpeningPicture(w));
    w.SystemMenu.enabled = false;
    LoadSettings(w);
    w.st.TitleMode = True;
    w.st.Opening = True;
    // Rendered for the music cache while the opening shows, so the title plays it from there;
    // then every other song, so that the story synthesizes nothing live.
    w.media.mci().renderAhead(TitleTheme(w));
    w.media.mci().renderFolderAhead(w.appPath() + "\\midi");
}

void Form_Unload(Form& w) {
    SEStop(w);
    if (w.st.MidiOpen == True) BgmStop(w);
    CloseScenario(w);
    w.endProgram();
}

void EndMenu_Click(Form& w) {
    SEStop(w);
    w.mciSendString("Close MIDI1");
    CloseScenario(w);
    w.endProgram();
}

} // namespace teien
