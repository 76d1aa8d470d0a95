// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shift-JIS (CP932) text: the scenario, the record files and the file names are kept as
// CP932 bytes and only turned into UTF-8 for display and traces.
#include <string>
#include <string_view>

namespace teien::sjis {

// Whether b starts a double-byte CP932 character.
inline bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Byte offset of the character at index n (counting a double-byte character as one), or the
// size of s when it has fewer characters.
std::size_t charOffset(std::string_view s, std::size_t n);

// Lenient conversions: an invalid sequence becomes U+FFFD (to UTF-8) or "?" (to CP932).
std::string toUtf8(std::string_view cp932);
std::string fromUtf8(std::string_view utf8);
// Strict check used where a name must round-trip.
bool isValid(std::string_view cp932);

} // namespace teien::sjis
