// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small archives written byte by byte for the tests, with the names exactly as given: the CP932
// names of archives made on Windows, which the tools of this system would not write.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace teien::test {

struct ArchiveEntry {
    enum class Type { File, Directory, Symlink, Hardlink, Device, Fifo };
    std::string name;    // raw bytes, '/' between folders
    std::string content; // a file's bytes; a link's target
    Type type = Type::File;
    bool utf8 = false; // ZIP: general purpose bit 11, the name is UTF-8
};
using ArchiveEntries = std::vector<ArchiveEntry>;

// A ZIP of stored entries. `prefix` (an .exe stub) goes before it, and the offsets count it, as a
// self-extractor's do. Files and folders are MS-DOS entries; links, devices and fifos Unix ones.
// Hard links cannot be written to a ZIP.
std::string zipArchive(const ArchiveEntries& entries, const std::string& prefix = {});

// An LZH of stored "-lh0-" entries (files and folders) at header level 0, 1 or 2. Level 0 keeps
// the whole name in the header's name; level 1 puts the folders in a directory extended header
// and level 2 both parts in extended headers, with the header's CRC. A name without '/' goes to
// the name field as is, so a level-0/1 name can hold "\" as MS-DOS tools wrote it.
std::string lzhArchive(const ArchiveEntries& entries, int level);

// A tar (pax) archive, for what a ZIP cannot hold (hard links), names kept as raw bytes.
std::string tarArchive(const ArchiveEntries& entries);

// The start of a Windows program: "MZ" and filler, `size` bytes in all.
std::string exeStub(std::size_t size = 4096);

void writeBytes(const std::filesystem::path& file, const std::string& bytes);

} // namespace teien::test
