// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "learner/mecab/EdictLine.h"

#include <algorithm>

namespace teien::learner {

namespace {

// Everything after the head: "/gloss/gloss/.../".
std::string_view glossesOf(std::string_view line) {
    // Skips the blank and the slash, so the result starts with the first gloss itself.
    const std::size_t slash = line.find(" /");
    return slash == line.npos ? std::string_view() : line.substr(slash + 2);
}

// The tag comes with its brackets: (1) and (12) are numbers, (n) is not. The size test refuses (),
// for which all_of would be true with nothing to look at.
bool isSenseNumber(std::string_view tag) {
    return tag.size() > 2 &&
           std::all_of(tag.begin() + 1, tag.end() - 1, [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// The views in out point into line, which must outlive them. When it returns false, out may
// already be partly filled.
bool readEdictHead(std::string_view line, EdictHead& out) {
    const std::size_t space = line.find(' ');
    if (space == 0 || space == line.npos) return false;
    out.headword = line.substr(0, space);
    out.reading = {};
    std::size_t rest = space + 1;
    if (rest < line.size() && line[rest] == '[') {
        const std::size_t close = line.find(']', rest);
        if (close == line.npos) return false;
        out.reading = line.substr(rest + 1, close - rest - 1);
        rest = close + 1;
    }
    // After a reading, rest stands on the blank before the slash; without one it is already past
    // that blank, so the test steps back by one. In "ab [c] /x/" rest is 6, and in "ab /x/" it is
    // 3 with the blank at 2.
    if (line.substr(rest, 2) != " /" && line.substr(rest - 1, 2) != " /") return false;
    out.common = line.find("/(P)/") != line.npos;
    return !out.headword.empty();
}

// A line that is no entry gives an Entry with an empty headword, which is how EdictIndex::find
// knows to drop it.
Entry readEdictEntry(std::string_view line) {
    Entry e;
    EdictHead head;
    if (!readEdictHead(line, head)) return e;
    e.headword = head.headword;
    e.reading = head.reading;
    e.common = head.common;
    std::string_view glosses = glossesOf(line);
    while (!glosses.empty()) {
        const std::size_t slash = glosses.find('/');
        std::string_view gloss = glosses.substr(0, slash);
        glosses = slash == glosses.npos ? std::string_view() : glosses.substr(slash + 1);
        if (gloss.empty() || gloss == "(P)" || gloss.starts_with("EntL")) continue;
        // The leading tags: "(n) (1) (abbr) wheelbarrow" is sense 1, "(n) (abbr) wheelbarrow".
        std::string tags;
        bool numbered = false;
        while (gloss.starts_with('(')) {
            const std::size_t close = gloss.find(')');
            if (close == gloss.npos) break;
            const std::string_view tag = gloss.substr(0, close + 1);
            if (isSenseNumber(tag))
                numbered = true;
            else
                tags.append(tag).append(" ");
            // Takes the tag and the one character after it, if there is one: "(n) (1) run" becomes
            // "(1) run", then "run".
            gloss.remove_prefix(std::min(gloss.size(), close + 1 + (gloss.size() > close + 1)));
        }
        const std::string text = tags + std::string(gloss);
        // A number opens a new sense and a gloss without one joins the last: "(n) (1) run/jog/(2)
        // race" gives "(n) run; jog" and "race". The first gloss opens a sense either way.
        if (numbered || e.senses.empty())
            e.senses.push_back(text);
        else
            e.senses.back().append("; ").append(text);
    }
    return e;
}

} // namespace teien::learner
