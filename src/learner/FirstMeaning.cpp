// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "learner/Lookup.h"

#include <algorithm>

namespace teien::learner {

std::string firstMeaning(std::string_view sense) {
    std::size_t at = 0;
    // The tags before the meanings: "(v5r,vi)", "(1)", "{comp}".
    for (;;) {
        while (at < sense.size() && sense[at] == ' ')
            ++at;
        if (at >= sense.size() || (sense[at] != '(' && sense[at] != '{')) break;
        const std::size_t close = sense.find(sense[at] == '(' ? ')' : '}', at);
        // "(e.g. a salary)" is part of a meaning; tags have no blanks.
        if (close == std::string_view::npos ||
            sense.substr(at, close - at).find(' ') != std::string_view::npos)
            break;
        at = close + 1;
    }
    std::string_view rest = sense.substr(at);
    const std::size_t end = std::min(rest.find('/'), rest.find("; "));
    rest = rest.substr(0, end);
    while (!rest.empty() && rest.back() == ' ')
        rest.remove_suffix(1);
    return std::string(rest);
}

} // namespace teien::learner
