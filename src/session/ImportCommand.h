// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive import on a terminal: `teien --import FILE`, `teien --check FILE`, and the import
// before a scripted run.
#include <filesystem>
#include <iosfwd>

namespace teien::library {

// Imports into the library (or finds the earlier import), with a line per 10 % and each refused
// entry on err. The game's folder, or empty after the reason on err.
std::filesystem::path importOnTerminal(const std::filesystem::path& archive, std::ostream& err);

// --import: the game's folder on out and 0, or 1. An archive with no game but a translation
// pack's text.po is filed under $XDG_DATA_HOME/teien/translations/KEY/LANG.
int runImport(const std::filesystem::path& archive, std::ostream& out, std::ostream& err);

// --check on an archive: imported into a temporary folder, checked like a game folder (refused
// entries are warnings), and removed. The check's exit status.
int runArchiveCheck(const std::filesystem::path& archive, std::ostream& out);

} // namespace teien::library
