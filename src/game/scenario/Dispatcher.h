// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scenario language: one command line, its letter and argument, and what follows it.
#include "game/scenario/PageReader.h"

#include <string>

namespace teien {
class Form;

// text: the command line without its leading full stop (CP932 bytes).
Next CommandDeal(Form& w, const std::string& text);

} // namespace teien
