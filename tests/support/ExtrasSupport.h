// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small fixtures shared by the extras' tests.
#include "support/Harness.h"

#include <initializer_list>
#include <set>
#include <string>

namespace teien::test {

// All four extras unlocked.
inline void unlockExtras(const TempGame& game) {
    game.write("endlist.dat", "4\r\n1\r\n1\r\n1\r\n1\r\n");
}

// "cgmode.dat" holding count flags, those in seen True.
inline void writeCGRecord(const TempGame& game, int count, std::set<int> seen) {
    std::string s = std::to_string(count) + "\r\n";
    for (int k = 1; k <= count; ++k)
        s += seen.count(k) ? "#TRUE#\r\n" : "#FALSE#\r\n";
    game.write("cgmode.dat", s);
}

// Full-size pictures for CGs the fixture lacks, copied from CG 1.
inline void addPictures(const TempGame& game, std::initializer_list<const char*> names) {
    const std::string bytes = game.read("data/001.jpg");
    for (const char* name : names)
        game.write(std::string("data/") + name, bytes);
}

// The lines of the trace from the last one equal to mark on.
inline std::vector<std::string> after(const RunResult& r, const std::string& mark) {
    int at = -1;
    for (int i = 0; i < static_cast<int>(r.trace.size()); ++i)
        if (r.trace[i] == mark) at = i;
    if (at < 0) return {};
    return {r.trace.begin() + at, r.trace.end()};
}

// The thumbnails loaded for the nth page drawn with clearing (1 is the first): the lines
// between the (n-1)th and the nth "cls Picture1".
inline std::vector<std::string> pageLoads(const RunResult& r, int n) {
    std::vector<std::string> out;
    int seen = 0;
    for (const auto& l : r.trace) {
        if (l == "cls Picture1") {
            if (++seen == n) return out;
            out.clear();
        } else if (seen == n - 1 && l.compare(0, 10, "load CGPic") == 0) {
            out.push_back(l);
        }
    }
    return {};
}

inline int count(const RunResult& r, const std::string& line) {
    int n = 0;
    for (const auto& l : r.trace)
        n += l == line;
    return n;
}

} // namespace teien::test
