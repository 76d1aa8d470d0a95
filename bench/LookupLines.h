// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lines to look up: a few written as a story's are, and many made of EDICT's own headwords,
// which reach all over the dictionary as a long game's vocabulary does.
#include <string>
#include <vector>

namespace teien::bench {

std::vector<std::string> storyLines();
// count lines of five headwords each, taken across the whole of EDICT at the system's place.
std::vector<std::string> edictLines(std::size_t count);

} // namespace teien::bench
