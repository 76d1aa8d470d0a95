// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Excerpt.h"

#include <cstdio>

namespace teien {

namespace {

// The length of the valid UTF-8 sequence at the start of s, or 0.
std::size_t sequenceLength(std::string_view s) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // Needs at least one byte in s; Excerpt's loop condition ensures it.
    const unsigned char lead = at(0);
    if (lead < 0x80) return 1;
    std::size_t n = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range: no overlong, no surrogate
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The size is tested first, so at(1) and the loop below stay inside s.
    if (s.size() < n || at(1) < low || at(1) > high) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (at(i) < 0x80 || at(i) > 0xBF) return 0;
    return n;
}

std::string escaped(const char* format, unsigned value) {
    char out[8];
    std::snprintf(out, sizeof out, format, value);
    return out;
}

} // namespace

std::string Excerpt(std::string_view bytes, std::size_t maxChars) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < bytes.size(); ++chars) {
        // Tested only while bytes remain: with maxChars 3, "abc" comes back whole and "abcd" as
        // "abc" plus the ellipsis. An escape counts as one character, however long it is written.
        if (chars == maxChars) return out + "\u2026";
        const std::size_t n = sequenceLength(bytes.substr(i));
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // An invalid byte is consumed alone, so decoding resumes at the very next one: E3 41 gives
        // "\xE3A".
        if (n == 0 || (n == 1 && (byte < 0x20 || byte == 0x7F))) {
            out += escaped("\\x%02X", byte);
            ++i;
            continue;
        }
        if (n == 2 && byte == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0) {
            out += escaped("\\u%04X", static_cast<unsigned char>(bytes[i + 1]));
        } else if (byte == '\\') {
            // Doubled, so a backslash in the input can't be mistaken for the start of an escape.
            out += "\\\\";
        } else {
            out.append(bytes, i, n);
        }
        i += n;
    }
    return out;
}

} // namespace teien
