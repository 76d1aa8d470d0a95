// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The readings over a line's kanji: each token's reading shared out among its runs of kanji by
// the kana written between them.
#include "learner/Lookup.h"

namespace teien::learner {

std::vector<Ruby> findReadings(std::string_view line, const std::vector<Token>& tokens);

// The runs of kanji of one word written surface and read reading (hiragana), at offset in the
// line: each run its own part when the kana around them place it one way only, else the whole
// span from the first kanji to the last, when the kana before and after it are the reading's.
void alignReading(std::string_view surface, std::string_view reading, std::size_t offset,
                  std::vector<Ruby>& out);

} // namespace teien::learner
