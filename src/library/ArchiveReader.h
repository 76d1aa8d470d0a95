// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An archive read entry by entry through libarchive, with the settings Japanese archives need:
// ZIP names without the UTF-8 flag and LZH names are CP932, which libarchive decodes only with
// the option hdrcharset=CP932 while LC_CTYPE is a UTF-8 locale.
#include "library/ArchiveModule.h"
#include "library/ImportedGames.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace teien::library {

class ArchiveReader {
  public:
    explicit ArchiveReader(const std::filesystem::path& file);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    enum class Next { Entry, End, Error };
    Next next();
    // The current entry, and its name in UTF-8 as stored ("/" or "\" between folders).
    const ArchiveEntry& entry() const { return entry_; }
    const std::string& name() const { return name_; }
    // The next block of the current entry's data.
    Archive::Step readBlock(const void** data, std::size_t* size, std::int64_t* offset);

    // Whether a known format was recognised (after the first next()).
    bool recognised() const;
    // libarchive's last message, or why there is no libarchive.
    std::string error() const;
    // How far into the file reading has come.
    std::uint64_t position() const;
    // The file's size and content hash, hashed as it was read; only what reading left out (a
    // ZIP's central directory, skipped entries) is read again.
    ArchiveIdentity identity();

  private:
    std::string rawName();

    struct Source;
    std::unique_ptr<Source> source_; // outlives a_

    std::filesystem::path file_;
    struct Locale;
    std::unique_ptr<Locale> locale_;
    std::string failure_; // the file could not be opened, or libarchive not loaded
    std::unique_ptr<Archive> a_;
    ArchiveEntry entry_;
    std::string name_;
    long index_ = -1;
    std::unique_ptr<Archive> raw_; // the same file without name decoding, read only when needed
    long rawIndex_ = -1;
};

} // namespace teien::library
