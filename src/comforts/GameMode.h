// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Steam's Game Mode on a Steam Deck: every game runs under gamescope, fills its screen and is
// played with the pad. Teien starts there as a handheld wants it; on a desktop, as ever.
#include "comforts/Settings.h"

#include <functional>

namespace teien::comforts {

enum class GameMode {
    Off,        // a desktop
    Fullscreen, // fullscreen with sharp fill, the pointer hidden, the pad's names shown
    Windowed,   // the same but in a window, as a scale was asked for on the command line
};

// Recognised by what Steam and gamescope set: SteamDeck=1 or GAMESCOPE_WAYLAND_DISPLAY.
// variable: looks a variable up as std::getenv does.
GameMode gameModeFor(const std::function<const char*(const char*)>& variable, bool scaleAsked);

// The settings a fullscreen Game Mode run starts from: fullscreen, and sharp fill where the fit
// is left to auto (which keeps a Deck's 1280 × 800 at whole scale 1, a small window on black).
Settings gameModeStart(Settings fromFile);
// What a Game Mode run keeps of its settings: what the player changed; where a value is still
// the one Game Mode started with, the file's own, so that the desktop starts as before.
Settings gameModeKept(Settings now, const Settings& fromFile);

} // namespace teien::comforts
