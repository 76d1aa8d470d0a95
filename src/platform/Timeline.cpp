// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Timeline.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace teien {

// Reads the start time once, at the first call, so later changes to the variable have no effect;
// text that is not a number counts as 0 and prints nothing.
void TimelineMark(const char* what) {
    static const long long start = [] {
        const char* env = std::getenv("TEIEN_TIMELINE");
        return env ? std::atoll(env) : 0LL;
    }();
    if (start <= 0) return;
    timespec now{};
    // The start came from the wall clock, so only the wall clock can be subtracted from it.
    clock_gettime(CLOCK_REALTIME, &now);
    const long long ns = now.tv_sec * 1'000'000'000LL + now.tv_nsec - start;
    std::fprintf(stderr, "teien: timeline %7.1f ms %s\n", double(ns) / 1e6, what);
}

} // namespace teien
