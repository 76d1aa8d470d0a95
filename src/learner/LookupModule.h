// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the look-up module exports: MeCab and EDICT's index opened for the given places.
#include "learner/Lookup.h"

#include <memory>
#include <string>

extern "C" {
// Fills tokenizer and dictionary, or says in failure what is missing (without the advice of
// what to install, which the caller adds).
using TeienOpenLookup = void (*)(const teien::learner::LookupPlaces& places,
                                 std::unique_ptr<teien::learner::Tokenizer>& tokenizer,
                                 std::unique_ptr<teien::learner::Dictionary>& dictionary,
                                 std::string& failure);
}
