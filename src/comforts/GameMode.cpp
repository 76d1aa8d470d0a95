// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/GameMode.h"

#include <string_view>

namespace teien::comforts {

// Either variable may be unset and come back null, so each pointer is tested before it is read.
// SteamDeck must be exactly "1", while any non-empty gamescope value will do.
GameMode gameModeFor(const std::function<const char*(const char*)>& variable, bool scaleAsked) {
    const char* deck = variable("SteamDeck");
    const char* gamescope = variable("GAMESCOPE_WAYLAND_DISPLAY");
    const bool under = (deck && std::string_view(deck) == "1") || (gamescope && *gamescope);
    if (!under) return GameMode::Off;
    return scaleAsked ? GameMode::Windowed : GameMode::Fullscreen;
}

Settings gameModeStart(Settings fromFile) {
    fromFile.fullscreen = true;
    if (fromFile.fullscreenFit == Fit::Auto) fromFile.fullscreenFit = Fit::Sharp;
    return fromFile;
}

// The start is worked out again from the file. With fullscreen off in the file, a run starts with
// it on; if it is still on at the end, off is kept.
Settings gameModeKept(Settings now, const Settings& fromFile) {
    const Settings start = gameModeStart(fromFile);
    if (now.fullscreen == start.fullscreen) now.fullscreen = fromFile.fullscreen;
    if (now.fullscreenFit == start.fullscreenFit) now.fullscreenFit = fromFile.fullscreenFit;
    return now;
}

} // namespace teien::comforts
