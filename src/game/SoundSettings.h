// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three sound switches of the "設定" menu and their file "state.dat".
#include <cstdint>
#include <string>

namespace teien {
class Form;

// Reads "state.dat" into the switches and sets the check marks; throws GameError naming the
// file when it is missing or malformed.
void LoadSettings(Form& w);
// The bytes of "state.dat" for the three switches.
std::string SettingsBytes(std::uint8_t se, std::uint8_t voice, std::uint8_t bgm);
void RefreshChecks(Form& w);
// One of the six menu commands: sets the switch, rewrites the file, refreshes the marks.
void SetSoundSwitch(Form& w, std::uint8_t& flag, std::uint8_t value);

} // namespace teien
