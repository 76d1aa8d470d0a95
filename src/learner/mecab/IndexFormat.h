// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// EDICT's index as kept in the player's cache: a header, then the body, whose checksum the
// header holds. The body: EDICT's lines in UTF-8; their places (offset, length); the keys'
// text; the keys, sorted by their bytes (text offset, length, first ref, ref count); the refs,
// line numbers, each key's common entries first. Numbers are little-endian.
#include <cstdint>

namespace teien::learner::index {

inline constexpr char kFileName[] = "edict-v1.index";
inline constexpr char kMagic[8] = {'T', 'E', 'I', 'E', 'N', 'E', 'D', '1'};

// Where a part of the body lies, in bytes from the start of the file.
struct Region {
    std::uint64_t offset = 0, size = 0;
};

struct Header {
    char magic[8];
    // The source the index was made from: rebuilt when any of these changes.
    std::uint64_t sourceSize, sourceMtimeNs, sourceDevice, sourceInode;
    std::uint64_t bodySize, bodyHash; // XXH3-64 of the bytes after the header
    Region lines, places, keyText, keys, refs;
};
static_assert(sizeof(Header) == 136);

inline constexpr std::uint64_t kPlaceBytes = 8; // offset, length (u32 each)
inline constexpr std::uint64_t kKeyBytes = 16;  // text offset, length, first ref, count (u32)
inline constexpr std::uint64_t kRefBytes = 4;   // line number (u32)

} // namespace teien::learner::index
