// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LastGame.h"

#include "library/UserFolders.h"
#include "platform/GameFolder.h"
#include "platform/SmallFile.h"

namespace fs = std::filesystem;

namespace teien::library {

namespace {
fs::path lastGameFile() {
    return dataDir() / "last-game";
}

// A remembered folder may since have been moved or emptied, so being a folder is not enough: it
// must still have its scenario.
bool holdsGame(const fs::path& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_directory(dir, ec) && !GameFolder(dir).find("datafile").empty();
}
} // namespace

fs::path lastGame() {
    try {
        // The path's bytes as they were: a folder's name need not be UTF-8.
        const fs::path game = readSmallFile(lastGameFile());
        return holdsGame(game) ? game : fs::path();
    } catch (const std::system_error&) {
        return {};
    }
}

void rememberGame(const fs::path& game) {
    std::error_code ec;
    // An error here needs no handling: the write below then fails, and its exception is swallowed.
    fs::create_directories(dataDir(), ec);
    try {
        // Stored absolute, since the next start may come from another working folder.
        writeFileAtomically(lastGameFile(), fs::absolute(game).lexically_normal().string());
    } catch (const std::system_error&) {
    }
}

fs::path installedDemo(const fs::path& programDir) {
    // The ".." is taken out by text alone, without following links: /usr/games becomes
    // /usr/share/games/teien/demo.
    const fs::path demo =
        (programDir / ".." / "share" / "games" / "teien" / "demo").lexically_normal();
    return holdsGame(demo) ? demo : fs::path();
}

} // namespace teien::library
