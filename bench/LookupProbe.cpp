// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The look-up as a fresh process meets it: the first look-up (the module loaded, MeCab started,
// EDICT's index checked and mapped), then the memory it holds as lines go by.
//
//   teien_lookup_probe CACHE LINES   the index kept in CACHE, LINES lines looked up after
#include "LookupLines.h"
#include "learner/Lookup.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {
long rssKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::atol(line.c_str() + 6);
    return -1;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: teien_lookup_probe CACHE LINES\n");
        return 2;
    }
    setenv("TEIEN_MODULE_DIR", TEIEN_MODULE_BUILT, 0);
    // The lines are made before anything is measured.
    const auto lines = teien::bench::edictLines(std::size_t(std::atol(argv[2])));
    const auto story = teien::bench::storyLines();
    const long before = rssKb();
    const auto t0 = std::chrono::steady_clock::now();
    auto lookup = teien::learner::makeLookup({{}, {}, argv[1]});
    const auto words = lookup->words(story.front());
    const auto t1 = std::chrono::steady_clock::now();
    if (!lookup->failure().empty() || words.empty()) {
        std::fprintf(stderr, "teien_lookup_probe: %s\n", lookup->failure().c_str());
        return 1;
    }
    const long first = rssKb();
    for (const auto& line : story)
        lookup->readings(line), lookup->words(line);
    const long warm = rssKb();
    std::size_t found = 0;
    for (const auto& line : lines) {
        for (const auto& m : lookup->words(line))
            found += !m.entries.empty();
        lookup->readings(line);
    }
    std::printf("first_ms %.2f\nrss_before_kb %ld\nrss_first_kb %ld\nrss_warm_kb %ld\n"
                "rss_after_kb %ld\nlines %zu\nwords_found %zu\n",
                std::chrono::duration<double, std::milli>(t1 - t0).count(), before, first, warm,
                rssKb(), lines.size(), found);
    return 0;
}
