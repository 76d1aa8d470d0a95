// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a game's record and save files live: in its own folder whenever that can be written, so
// the files stay where the old player kept them; otherwise in the player's own folder.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace teien::library {

// The game's record and save files, by their names in the game folder.
const std::vector<std::string>& recordFileNames();

// Whether a file can be created in dir (a read-only mount, a disc or a system folder cannot).
bool canWriteFolder(const std::filesystem::path& dir);

// Identifies a game by its scenario's bytes, so that it stays the same when the folder moves;
// empty when the game has no scenario.
std::string gameKey(const std::filesystem::path& game);
// The same key from the scenario's bytes.
std::string scenarioKey(const std::string& scenarioBytes);

// The folder for the record files of game: explicit when named, empty (the game folder itself)
// when canWrite says the game folder can be written, else savesRoot/KEY.
std::filesystem::path
recordFolder(const std::filesystem::path& game, const std::filesystem::path& explicitDir,
             const std::filesystem::path& savesRoot,
             const std::function<bool(const std::filesystem::path&)>& canWrite = canWriteFolder);

} // namespace teien::library
