// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's own modules (the video decoder, the synthesizer): shared libraries beside the
// program, where it is installed, or where this build made them, loaded at first use and
// kept for the life of the program, as what they made may still be alive.
#include <string>

namespace teien::media {

// The named export of a module, loaded once; null with the loader's reasons in failure.
void* moduleSymbol(const char* module, const char* symbol, std::string& failure);

} // namespace teien::media
