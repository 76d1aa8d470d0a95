// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's own folders, after the XDG base directories: the library of imported games, the
// record and save files of games whose folder cannot be written, and the settings.
#include <filesystem>

namespace teien::library {

// $XDG_DATA_HOME (default ~/.local/share): the desktop's menu entries and icons go below it.
std::filesystem::path dataHome();
// $XDG_DATA_HOME/teien (default ~/.local/share/teien); not created here.
std::filesystem::path dataDir();
// $XDG_CONFIG_HOME/teien (default ~/.config/teien); not created here.
std::filesystem::path configDir();
// $XDG_CACHE_HOME/teien (default ~/.cache/teien); not created here.
std::filesystem::path cacheDir();
// Where imported games are kept: dataDir()/games.
std::filesystem::path gamesDir();
// The player's pictures: $XDG_PICTURES_DIR, the desktop's pictures folder, else ~/Pictures.
std::filesystem::path picturesDir();

} // namespace teien::library
