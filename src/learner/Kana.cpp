// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "learner/Kana.h"

namespace teien::learner {

namespace {

// Reads UTF-8 one code point at a time and sorts the characters by Unicode range. The has and
// isAll functions run a single-character test over a string through any and all, which step with
// nextCodePoint; toHiragana steps the same way and writes back with appendUtf8. Bytes that cannot
// be decoded become U+FFFD, which isPunctuation accepts, so they do not count as letters.
constexpr char32_t kReplacement = 0xFFFD;

template <typename Test> bool all(std::string_view text, Test test) {
    // Without this an empty string would pass each test, as no character fails it.
    if (text.empty()) return false;
    for (std::size_t at = 0; at < text.size();)
        if (!test(nextCodePoint(text, at))) return false;
    return true;
}

template <typename Test> bool any(std::string_view text, Test test) {
    for (std::size_t at = 0; at < text.size();)
        if (test(nextCodePoint(text, at))) return true;
    return false;
}

} // namespace

// at must be below text.size(). It moves on by at least one byte in each case, so loops over a
// string come to an end.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t c = lead;
    if (lead < 0x80) {
        ++at;
        return c;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        ++at;
        return kReplacement;
    }
    if (at + length > text.size()) {
        ++at;
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[at + i]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is given up, so a good character after it survives: E3 41 reads
            // as U+FFFD, then A.
            ++at;
            return kReplacement;
        }
        // Each following byte adds six bits. For あ, E3 81 82, c goes from 0x3 to 0xC1 to 0x3042.
        c = (c << 6) | (b & 0x3F);
    }
    at += length;
    return c;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isKanji(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF) || c == 0x3005 ||
           c == 0x3006 || c == 0x30F5 || c == 0x30F6;
}

bool isKatakana(char32_t c) {
    return (c >= 0x30A1 && c <= 0x30FA) && c != 0x30F5 && c != 0x30F6;
}

bool isKana(char32_t c) {
    // The middle dot U+30FB lies between the two katakana ranges and is left out; isPunctuation
    // takes it.
    return (c >= 0x3041 && c <= 0x309F) || isKatakana(c) || (c >= 0x30FC && c <= 0x30FE);
}

bool isPunctuation(char32_t c) {
    if (c < 0x80)
        return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    // 々, 〆 and 〇 lie in this block but can be part of a word.
    if (c >= 0x3000 && c <= 0x303F) return c != 0x3005 && c != 0x3006 && c != 0x3007;
    // Full-width digits and letters are excepted like their ASCII forms. The range ends before the
    // half-width katakana letters.
    if (c >= 0xFF01 && c <= 0xFF65)
        return !((c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) ||
                 (c >= 0xFF41 && c <= 0xFF5A));
    return (c >= 0x2000 && c <= 0x206F) || c == 0x30FB || c == 0xA0 || c == 0xFFFD;
}

bool hasKanji(std::string_view text) {
    return any(text, isKanji);
}
bool hasKatakana(std::string_view text) {
    return any(text, isKatakana);
}
bool isAllKana(std::string_view text) {
    return all(text, isKana);
}
bool isAllPunctuation(std::string_view text) {
    return all(text, isPunctuation);
}

std::string toHiragana(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = nextCodePoint(text, at);
        // The two kana blocks run in parallel, 0x60 apart: カ U+30AB becomes か U+304B. ヵ, ヶ and the
        // long-vowel mark fall outside the ranges and stay.
        if ((c >= 0x30A1 && c <= 0x30F4) || c == 0x30FD || c == 0x30FE) c -= 0x60;
        appendUtf8(out, c);
    }
    return out;
}

} // namespace teien::learner
