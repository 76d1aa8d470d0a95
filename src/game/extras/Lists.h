// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list files of the music and animation rooms.
#include <string>
#include <vector>

namespace teien {
class Form;

// Reads a count from 0 to max, then that many names (CP932), from the program's folder +
// "\" + fileName. Throws GameError naming the file and the fault.
std::vector<std::string> ReadNameList(Form& w, const std::string& fileName, int max);

} // namespace teien
