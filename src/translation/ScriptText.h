// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of a scenario as a translator sees it: each page (the text lines between two command
// lines, as the text window gathers them) and each choice caption, in scenario order, each
// known by the byte offset of its first line, which stays the same while the scenario does.
#include <cstddef>
#include <string>
#include <vector>

namespace teien::translation {

struct ScriptEntry {
    enum class Kind { Page, Caption } kind = Kind::Page;
    std::size_t offset = 0; // of its first line, in the scenario's bytes
    int line = 0;           // 1-based line number of its first line
    std::string text;       // UTF-8, its lines joined with "\n" as the page shows them
};

// Pages with nothing but blanks are left out: there is nothing to translate.
std::vector<ScriptEntry> ScriptEntries(const std::string& scenarioBytes);

} // namespace teien::translation
