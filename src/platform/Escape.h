// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace teien {

// Dump lines and expect values write CR, LF and the double quote as \r, \n and \"; a
// backslash stands for itself, so paths read as they are.
std::string escapeValue(const std::string& text);

} // namespace teien
