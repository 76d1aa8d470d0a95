// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Files.h"

#include <fstream>
#include <iterator>

namespace teien::test {

// Reads whole files as raw bytes, giving an empty string when one cannot be opened, and quotes
// paths for a shell.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string shellQuoted(const std::filesystem::path& path) {
    std::string out = "'";
    // A quote closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    for (char c : path.string())
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace teien::test
