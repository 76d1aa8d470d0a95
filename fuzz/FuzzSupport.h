// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every fuzz target shares: a Qt application, a small game folder on a fast disk and a
// host that shows nothing.
#include "game/Form.h"
#include "support/QuietHost.h"
#include "support/SilentMedia.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace teien::fuzz {

// A fresh form on the shared game folder, with silent devices.
struct Game {
    Game();
    test::QuietHost host;
    GameFolder folder;
    SilentMedia media;
    Form form;
};

// Creates the Qt application (offscreen) and the game folder once per process.
void init();
// The game folder: pictures, lists and records of a small valid game, no scenario.
const std::filesystem::path& gameDir();
// Writes a file of the game folder, quickly (the folder lies in memory where it can).
void put(const std::string& name, const std::string& bytes);
// Restores the record files that a run may have rewritten.
void resetRecords();

} // namespace teien::fuzz
