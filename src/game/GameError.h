// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <stdexcept>

namespace teien {

// A failure a handler does not catch: a missing file, a bad number, a read past the end.
class GameError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Thrown to end the program at once: no handler runs after it.
struct ProgramEnd {};

} // namespace teien
