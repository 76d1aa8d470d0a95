// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers in command arguments, converted as the old program did: blanks around the number
// are allowed and a fraction rounds half to even; anything else fails.
#include <cstdint>
#include <string>

namespace teien {

// Throws GameError naming the text when it is not a number or lies outside min..max.
std::int64_t NumberArg(const std::string& text, std::int64_t min, std::int64_t max);
// Whether text is a number at all (for the checks that come before a range).
bool IsNumber(const std::string& text, double* value = nullptr);

} // namespace teien
