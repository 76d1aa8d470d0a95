// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the archive module offers: libarchive and the many libraries it brings, loaded at the
// first archive rather than at every start.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace teien::library {

// The bytes of an archive, as the reader hands them to libarchive.
class ArchiveSource {
  public:
    virtual ~ArchiveSource() = default;
    // The next block: its size, 0 at the end, -1 on failure.
    virtual long read(const void** out) = 0;
    // lseek's meaning; -1 on failure.
    virtual std::int64_t seek(std::int64_t offset, int whence) = 0;
};

struct ArchiveEntry {
    enum class Type { File, Folder, SymbolicLink, Device, Pipe, Socket, Other };
    const char* name = nullptr; // decoded to UTF-8; null when it could not be
    Type type = Type::Other;
    bool hardLink = false;
    bool encrypted = false;
    bool sizeKnown = false;
    std::int64_t size = 0;
    bool cp932Names = false; // ZIP or LZH, whose names the module decodes from CP932
};

class Archive {
  public:
    enum class Step { Ok, End, Error };
    virtual ~Archive() = default;
    virtual Step next(ArchiveEntry& entry) = 0;
    // The next block of the current entry's data and where in the entry it goes.
    virtual Step readBlock(const void** data, std::size_t* size, std::int64_t* offset) = 0;
    virtual bool recognised() const = 0;
    virtual std::string error() const = 0; // as libarchive words it, maybe with raw name bytes
    virtual std::uint64_t position() const = 0;
};

} // namespace teien::library

extern "C" {
// Reads from source, or the file itself when source is null. decodeNames: ZIP and LZH names
// as CP932 (needs a UTF-8 LC_CTYPE on the calling thread); else names come raw.
using TeienOpenArchive = void (*)(teien::library::ArchiveSource* source, const char* file,
                                  bool decodeNames, std::unique_ptr<teien::library::Archive>& out);
}
