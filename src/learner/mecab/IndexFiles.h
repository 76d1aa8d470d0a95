// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files behind EDICT's index, opened so that none can stall the program or lead it out of
// its folder: a FIFO or device is refused before it is read, a link at the index's name is
// never followed, and a new index is made under a fresh name and renamed into place.
#include "platform/TempFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace teien::learner {

// EDICT, open for reading, with what names its version.
struct SourceFile {
    int fd = -1;
    std::uint64_t size = 0, mtimeNs = 0, device = 0, inode = 0;
    SourceFile() = default;
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;
    ~SourceFile();
};

// Far more than EDICT with every sense of every word.
inline constexpr std::uint64_t kLargestSource = 512ull << 20;

// False with the reason in failure when file is missing, not a regular file or too large.
bool openSource(const std::filesystem::path& file, SourceFile& out, std::string& failure);

// The index at file, for reading, when it is a regular file; -1 for anything else there.
int openIndex(const std::filesystem::path& file);

// Puts tmp in file's place; false (tmp removed) when it cannot. Temporary files of writers
// that were killed are removed.
bool replaceWith(const std::filesystem::path& file, const std::filesystem::path& tmp);

bool writeAll(int fd, const char* bytes, std::size_t size);
bool readAllAt(int fd, char* bytes, std::size_t size, std::uint64_t offset);

} // namespace teien::learner
