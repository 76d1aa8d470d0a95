// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game folder ("the program's folder"): every path the game names is resolved inside it.
#include "platform/Mangling.h"

#include <filesystem>
#include <string>
#include <vector>

namespace teien {

// A component of a game path found only under the name a tool mangled it to.
struct MangledName {
    std::string component; // CP932, as the game names it
    mangling::Kind kind;
    std::string stored; // the bytes on disk, "/" after a folder the tool made of the name's start
};

// Where a game path leads, and how.
struct Lookup {
    std::filesystem::path path;       // empty when nothing is found
    std::vector<MangledName> mangled; // the components found only through a mangled name
};

class GameFolder {
  public:
    // How the game writes its own folder at the start of every path it builds.
    static constexpr const char* kRoot = "%GAME%";

    explicit GameFolder(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }

    // Resolves a game path (CP932 bytes, "%GAME%\Data\題字.jpg" or a bare "datafile"):
    // backslashes separate components, each component matches case-insensitively, and a name is
    // found whether the disk spells it in UTF-8 or in Shift-JIS bytes. Returns an empty path
    // when nothing exists there or the path would leave the game folder.
    // A component that matches no name directly is also found under the names other tools
    // make of it (see Mangling.h), across the stray folder of a name split at a 0x5C byte.
    std::filesystem::path find(const std::string& gamePath) const;
    // The same, with the components that were found only through a mangled name.
    Lookup findDetailed(const std::string& gamePath) const;
    // Whether the game path stays inside the game folder, whether or not anything is there.
    bool contains(const std::string& gamePath) const;
    // The file to write for a game path: its folder must exist; the file itself may not. An
    // existing file is reused under its own spelling. Empty when the folder is not found.
    std::filesystem::path forWriting(const std::string& gamePath) const;

    // Sends the named files at the top of the game folder (its records and saves) to dir: they
    // are read from there first, then from the game folder, and always written there. The
    // folder is made at the first write.
    void setRecordFolder(std::filesystem::path dir, std::vector<std::string> names);
    const std::filesystem::path& recordFolder() const { return recordDir_; }

  private:
    bool isRecord(const std::vector<std::string>& parts) const;
    // The record's own spelling, whatever case the game wrote it in; empty for other names.
    std::string recordName(const std::string& component) const;
    std::filesystem::path root_;
    std::filesystem::path recordDir_;
    std::vector<std::string> recordNames_;
};

// Reads a whole file: every file of a game is read through here, from the path's own bytes.
// Throws std::system_error naming the file when it cannot.
std::string readFileBytes(const std::filesystem::path& file);

// Replaces file with bytes so that a crash leaves either the old or the new content: the bytes
// go to a temporary file of a fresh name in the same folder, made exclusively (never through a
// link, never a file already there), which is flushed and renamed over the old one. Temporary
// files left by writers that were killed are removed.
// Throws std::system_error naming the file when it cannot.
void writeFileAtomically(const std::filesystem::path& file, const std::string& bytes);

} // namespace teien
