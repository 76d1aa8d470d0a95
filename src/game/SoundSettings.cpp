// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/SoundSettings.h"

#include "game/Form.h"

namespace teien {

namespace {
// Keeps the three sound switches in step between the game state, their file and the menu's check
// marks. LoadSettings fills the state from the file, SetSoundSwitch writes it back after a change,
// and both then call RefreshChecks to set the marks.
const char* kStateFile = "\\state.dat";

// A value other than 0 or 1 leaves both marks as they were.
void mark(MenuItem& on, MenuItem& off, std::uint8_t value) {
    if (value == 1) {
        on.checked = true;
        off.checked = false;
    } else if (value == 0) {
        on.checked = false;
        off.checked = true;
    }
}
} // namespace

void LoadSettings(Form& w) {
    const std::string path = w.appPath() + kStateFile;
    FieldReader in(w.readGameFile(path));
    try {
        w.st.SEFlag = static_cast<std::uint8_t>(in.readNumber(0, 255));
        w.st.VoiceFlag = static_cast<std::uint8_t>(in.readNumber(0, 255));
        w.st.BgmFlag = static_cast<std::uint8_t>(in.readNumber(0, 255));
    } catch (const ReadError& e) {
        throw GameError("state.dat: " + std::string(e.what()));
    }
    RefreshChecks(w);
}

std::string SettingsBytes(std::uint8_t se, std::uint8_t voice, std::uint8_t bgm) {
    std::string out;
    // One line per switch, in the order LoadSettings reads them.
    for (int v : {int(se), int(voice), int(bgm)})
        out += " " + std::to_string(v) + " \r\n";
    return out;
}

void RefreshChecks(Form& w) {
    mark(w.SEOn, w.SEOff, w.st.SEFlag);
    mark(w.VoiceOn, w.VoiceOff, w.st.VoiceFlag);
    mark(w.BgmOn, w.BgmOff, w.st.BgmFlag);
}

// flag must be one of the switches in w.st, because the bytes written are built from there. A
// failed write still leaves the new value in force.
void SetSoundSwitch(Form& w, std::uint8_t& flag, std::uint8_t value) {
    flag = value;
    try {
        w.writeRecord(w.appPath() + kStateFile,
                      SettingsBytes(w.st.SEFlag, w.st.VoiceFlag, w.st.BgmFlag));
    } catch (const GameError& e) {
        // Losing the setting is no reason to end the game.
        w.messageBox("ヴェルモラ庭園", e.what());
    }
    RefreshChecks(w);
}

} // namespace teien
