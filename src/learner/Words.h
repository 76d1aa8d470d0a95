// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A line's words as a reader's pop-up dictionary finds them: at each word start the longest
// run of MeCab's tokens that the dictionary knows, its last token put back in its dictionary
// form, and the inflections that follow a conjugating word taken into it.
#include "learner/Lookup.h"

namespace teien::learner {

std::vector<Match> findWords(std::string_view line, const std::vector<Token>& tokens,
                             const Dictionary& dictionary);

// The entries for key, common first: for kana, of those, the ones written so before the ones
// read so; katakana that finds nothing is tried again in hiragana.
std::vector<Entry> findEntries(const Dictionary& dictionary, std::string_view key);

} // namespace teien::learner
