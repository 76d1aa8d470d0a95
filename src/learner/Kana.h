// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The characters of Japanese text as the look-up tells them apart: kanji, kana, punctuation.
#include <cstddef>
#include <string>
#include <string_view>

namespace teien::learner {

// The code point at at, which is moved past it; a byte that starts no valid UTF-8 sequence is
// read as U+FFFD on its own.
char32_t nextCodePoint(std::string_view text, std::size_t& at);
void appendUtf8(std::string& out, char32_t c);

// Han characters, and the marks written among them: 々 〆 ヶ ヵ.
bool isKanji(char32_t c);
// Hiragana, katakana (not ヶ ヵ) and the long-vowel mark.
bool isKana(char32_t c);
bool isKatakana(char32_t c);
// Blanks and punctuation, ASCII or Japanese: never part of a word.
bool isPunctuation(char32_t c);

bool hasKanji(std::string_view text);
bool hasKatakana(std::string_view text);
// Not empty, and kana only.
bool isAllKana(std::string_view text);
// Not empty, and blanks and punctuation only.
bool isAllPunctuation(std::string_view text);

// Katakana turned to hiragana; everything else as it is.
std::string toHiragana(std::string_view text);

} // namespace teien::learner
