// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bytes from a file the player or a translator wrote, as a message to a terminal may show them.
#include <cstddef>
#include <string>
#include <string_view>

namespace teien {

// At most maxChars characters of bytes, then "…". Valid UTF-8 is kept; a byte that is not, and
// every control character (line breaks, escapes), is written as \xNN (a C1 control as \u00NN),
// and a backslash as "\\", so nothing in it can move or restyle the terminal.
std::string Excerpt(std::string_view bytes, std::size_t maxChars = 60);

} // namespace teien
