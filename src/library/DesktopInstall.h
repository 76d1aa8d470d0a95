// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A menu entry, icons and file association for a Teien that came as a folder rather than a
// package (`teien --install-desktop`), for this user only, and their removal
// (`--uninstall-desktop`). They are made from the package's own entry and icons, found in the
// share/ folder beside the program's (as installed, in the portable folder and in the build).
#include <filesystem>
#include <iosfwd>
#include <string>

namespace teien::library {

struct DesktopPlaces {
    std::filesystem::path share;    // the package's entry and icons: the program's ../share
    std::filesystem::path launcher; // what the entry runs
    std::filesystem::path dataHome; // where they go: $XDG_DATA_HOME
    std::filesystem::path manifest; // what was written, for the removal: in Teien's data folder
};

// As this run finds them: the launcher is $TEIEN_LAUNCHER, set by the portable folder's launcher
// to its own path, else the program itself.
DesktopPlaces desktopPlaces();

// Each prints what it did on out and returns 0, or the fault on err and 1. A file there already
// that Teien did not write, or that was changed since, is never replaced nor removed.
int installDesktop(const DesktopPlaces& places, std::ostream& out, std::ostream& err);
int uninstallDesktop(const DesktopPlaces& places, std::ostream& out, std::ostream& err);

// path as one argument of a desktop entry's Exec key: in double quotes, a backslash before each
// ", `, $ and backslash, % doubled, then every backslash doubled as the key's string value wants.
// Empty when no entry can hold it: not UTF-8, or a control character in it.
std::string execArgument(const std::string& path);

} // namespace teien::library
