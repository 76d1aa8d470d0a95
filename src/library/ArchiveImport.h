// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Imports a game from an archive as downloaded (.zip, .lzh/.lha, a self-extracting .exe, an
// .iso) into a folder of the player's library, once: the same archive again reuses that folder.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace teien::library {

struct ImportProgress {
    std::uint64_t files = 0, bytes = 0;                  // written so far
    std::uint64_t archiveBytesRead = 0, archiveSize = 0; // how far into the archive
};

struct ImportOptions {
    std::filesystem::path gamesDir; // the game's folder is made in it
    // Caps against an archive bomb; the total is also never more than the disk's free space.
    std::uint64_t maxTotalBytes = std::uint64_t{8} << 30;
    std::uint64_t maxEntryBytes = std::uint64_t{4} << 30;
    std::function<void(const ImportProgress&)> progress; // called now and then, on this thread
    // The file that marks the folder to import, in any case: a game's scenario, or the text of
    // a translation pack.
    std::string rootFile = "datafile";
};

struct ImportResult {
    bool ok = false;
    std::filesystem::path game;       // the game's folder, the one holding "datafile"
    bool reused = false;              // an earlier import of the same archive
    bool noRoot = false;              // the archive holds no rootFile
    std::vector<std::string> refused; // entries not imported, one line each, in UTF-8
    std::string error;                // in UTF-8; names the archive and the entry
};

// Never changes the archive. On an error nothing is left in gamesDir.
ImportResult importArchive(const std::filesystem::path& archive, const ImportOptions& options);

// A regular file in a format the import reads.
bool looksLikeArchive(const std::filesystem::path& file);

// "812 bytes", "3.4 MiB", "8.0 GiB".
std::string formatBytes(std::uint64_t n);

} // namespace teien::library
