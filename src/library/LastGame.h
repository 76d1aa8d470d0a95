// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which game to open when none is named: the last one played, else the demo installed with the
// program.
#include <filesystem>

namespace teien::library {

// The folder of the game played last; empty when none was or it holds no game any more.
std::filesystem::path lastGame();
// Remembers game as the last one played; a failure only means it is not remembered.
void rememberGame(const std::filesystem::path& game);
// The demo installed beside the program (PREFIX/share/games/teien/demo for PREFIX/games/teien);
// empty when there is none.
std::filesystem::path installedDemo(const std::filesystem::path& programDir);

} // namespace teien::library
