// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The demo played as a player meets it: both endings, every extra, a save in slot 3 and a load.
#include <string>

namespace teien::test {

// Leaves "save3.dat" = " 2 \r\n", every ending mark and every CG but the seventh.
std::string demoPlaythroughScript();

} // namespace teien::test
