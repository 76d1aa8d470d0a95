// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's own paths ("%GAME%\Data\x.jpg") and texts are CP932 bytes.
#include <string>

namespace teien {

// A path inside the game folder for messages: "%GAME%\Data\x.jpg" -> "Data\x.jpg" in UTF-8.
std::string displayPath(const std::string& gamePath);
// UTF-8 literal to the CP932 bytes the game's paths and texts are kept in.
std::string cp(const char* utf8);

} // namespace teien
