// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound effects, voices and MIDI music through the wave channel and the alias "MIDI1".
#include <string>

namespace teien {
class Window;

void SoundSE(Window& w, const std::string& name);
void SoundSELoop(Window& w, const std::string& name);
void SEStop(Window& w);

std::string MciSend(Window& w, const std::string& command);
void SoundBGM(Window& w, const std::string& name);
// Plays the song at a game path once, closing the one open before.
void BgmPlayOnce(Window& w, const std::string& path);
void SoundBGMLoop(Window& w, const std::string& name);
// The looping start. It returns at once: the restart of a finished track is the device's
// end-of-track event (BgmTrackEnded), so its callers must do nothing after it.
void BgmStart(Window& w, const std::string& path);
void BgmStop(Window& w);
// What the old poll loop did when it found the alias stopped.
void BgmTrackEnded(Window& w);

} // namespace teien
