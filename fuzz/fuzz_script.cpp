// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The script parser of scripted runs: any text is either steps a runner can carry out, or an
// error naming its line.
#include "session/ScriptRunner.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

using namespace teien;

namespace {
bool fitsInt(const std::string& s) {
    try {
        std::size_t used = 0;
        (void)std::stoi(s, &used);
        return used == s.size();
    } catch (const std::exception&) {
        return false;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptStep> steps;
    try {
        steps = parseScript(text);
    } catch (const std::runtime_error& e) {
        // "LINE: message"
        const std::string what = e.what();
        if (what.empty() || what[0] < '1' || what[0] > '9') std::abort();
        return 0;
    }
    // What the runner converts must convert: a step accepted here may not throw there.
    for (const auto& s : steps) {
        if (s.verb.empty() || s.line < 1) std::abort();
        if (s.verb == "wait") {
            try {
                std::size_t used = 0;
                if (std::stoll(s.args.at(0), &used) < 0 || used != s.args[0].size()) std::abort();
            } catch (const std::exception&) {
                std::abort();
            }
        } else if ((s.verb == "click" || s.verb == "move") && s.args.size() == 2) {
            if (!fitsInt(s.args[0]) || !fitsInt(s.args[1])) std::abort();
        }
    }
    return 0;
}
