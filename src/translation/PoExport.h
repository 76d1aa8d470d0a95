// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scenario's text as a gettext PO template, written through gettext's own library.
#include <filesystem>
#include <ostream>
#include <string>

namespace teien::translation {

// Writes the template of the game's scenario to out ("-": standard output). Returns the exit
// status: 0, or 1 with a line on err when the game has no scenario or the file cannot be
// written.
int ExportText(const std::filesystem::path& game, const std::string& out, std::ostream& err);

} // namespace teien::translation
