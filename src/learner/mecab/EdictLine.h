// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One line of EDICT, in UTF-8: "KANJI [KANA] /(pos) (1) sense/(pos) (2) sense/(P)/", or
// "KANA /(pos) sense/".
#include "learner/Lookup.h"

#include <string_view>

namespace teien::learner {

struct EdictHead {
    std::string_view headword, reading; // reading empty for a word written in kana
    bool common = false;
};

// The line's headword, reading and (P); false for a line that is no entry.
bool readEdictHead(std::string_view line, EdictHead& out);
// The whole entry, each sense with its tags and its glosses joined by "; ".
Entry readEdictEntry(std::string_view line);

} // namespace teien::learner
