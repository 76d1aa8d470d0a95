// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Number.h"

#include "game/Form.h"
#include "platform/Sjis.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace teien {

// Turns the text of a command argument into a number. IsNumber walks the whole text as blanks, an
// optional sign, digits with at most one point, then blanks, so "5." and ".5" pass while "." and
// "1e3" fail. NumberArg builds on it, then rounds the value and checks its range.
bool IsNumber(const std::string& text, double* value) {
    std::size_t i = 0, n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    const std::size_t start = i;
    if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
    std::size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i, ++digits;
    }
    const std::size_t end = i;
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (digits == 0 || i != n) return false;
    if (value) *value = std::strtod(text.substr(start, end - start).c_str(), nullptr);
    return true;
}

std::int64_t NumberArg(const std::string& text, std::int64_t min, std::int64_t max) {
    double v = 0;
    if (!IsNumber(text, &v)) throw GameError("型が一致しません。(\"" + sjis::toUtf8(text) + "\")");
    v = std::nearbyint(v); // the default rounding mode rounds half to even
    // Tested after rounding: with 0..255, 255.4 passes as 255, but 255.5 becomes 256 and throws.
    if (v < static_cast<double>(min) || v > static_cast<double>(max))
        throw GameError("インデックスが有効範囲にありません。(" + sjis::toUtf8(text) + ")");
    return static_cast<std::int64_t>(v);
}

} // namespace teien
