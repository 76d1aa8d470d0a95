// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound effects, voices and MIDI music through the wave channel and the alias "MIDI1".
#include <string>

namespace teien {
class Form;

void SoundSE(Form& w, const std::string& name);
void SoundSELoop(Form& w, const std::string& name);
void SEStop(Form& w);

std::string MciSend(Form& w, const std::string& command);
void SoundBGM(Form& w, const std::string& name);
// Plays the song at a game path once, closing the one open before.
void BgmPlayOnce(Form& w, const std::string& path);
void SoundBGMLoop(Form& w, const std::string& name);
// The looping start. It returns at once: the restart of a finished track is the device's
// end-of-track event (BgmTrackEnded), so its callers must do nothing after it.
void BgmStart(Form& w, const std::string& path);
void BgmStop(Form& w);
// What the old poll loop did when it found the alias stopped.
void BgmTrackEnded(Form& w);

} // namespace teien
