// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A page as plain text for the clipboard, speech and screen readers: line breaks as "\n", and
// without the spaces the game pads its lines with to place words in the fixed text window.
#include <string>

namespace teien::comforts {

// Each line trimmed of ASCII and ideographic spaces; a run of two or more ideographic spaces
// inside a line, which only pushed the rest to the next line of the window, becomes a line
// break; empty lines dropped.
std::string PlainText(const std::string& utf8);

} // namespace teien::comforts
