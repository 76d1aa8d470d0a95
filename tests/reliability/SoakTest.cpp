// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A long scripted run: looping music, a looping video and a transition every few seconds, the
// story jumping back to its start for ever. Memory and stack depth must stay flat.
#include "support/Harness.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <streambuf>

using namespace teien;

namespace {

long residentKb() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            in >> kb;
            return kb;
        }
        in.ignore(1 << 20, '\n');
    }
    return 0;
}

// Discards the trace but notes how deep the stack was at each traced platform call: every
// handler traces, so this sees the deepest point of each one.
class DepthProbe : public std::streambuf {
  public:
    explicit DepthProbe(const void* base) : base_(reinterpret_cast<std::uintptr_t>(base)) {}
    std::ptrdiff_t deepest = 0;

  protected:
    int_type overflow(int_type c) override {
        note();
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        note();
        return n;
    }

  private:
    void note() {
        // Frame addresses, not addresses of locals: under AddressSanitizer locals may live on
        // a stack of its own.
        const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        const auto depth = static_cast<std::ptrdiff_t>(base_ - here);
        if (depth > deepest) deepest = depth;
    }
    std::uintptr_t base_;
};

// Seconds of virtual time: TEIEN_SOAK_SECONDS (scripts/soak runs 100,000), or a short run that
// keeps the test suite quick.
long soakSeconds() {
    const char* s = std::getenv("TEIEN_SOAK_SECONDS");
    return s ? std::max(16L, std::atol(s)) : 400;
}

} // namespace

TEST(Soak, MemoryAndStackStayFlat) {
    test::TempGame game;
    std::filesystem::create_directories(game / "avi");
    std::filesystem::copy_file(std::filesystem::path(TEIEN_TEST_DATA) / "media/colors.mpg",
                               game / "avi/loop.mpg");
    // One pass is four pages, a click each: music, a video loop, two transitions and the jump.
    game.write("datafile", test::gameText(".Top\n"
                                          ".y midi\\track.mid\n"
                                          "一\n"
                                          ".l avi\\loop.mpg\n"
                                          ".a 1\n"
                                          "二\n.\n"
                                          ".b 2\n"
                                          "三\n.\n"
                                          ".k\n"
                                          ".d 3\n"
                                          "四\n.\n"
                                          ".j Top\n"));
    const long total = soakSeconds();
    const long phase = std::min<long>(2000, total / 4); // the first phase, the baseline
    std::string steps = test::kNewGame;
    long at = 0;
    for (long mark : {phase, total}) {
        for (; at < mark; at += 4)
            steps += "wait 4000\nclick imgAhead\n";
        steps += "dump\n"; // the end of a phase: measured after it
    }
    const auto parsed = parseScript(steps);

    DepthProbe probe(__builtin_frame_address(0));
    std::ostream trace(&probe);
    std::ostringstream errors;
    ScriptRunner::Options options;
    options.session.game = game.dir();
    options.scriptDir = game.dir();
    options.trace = &trace;
    options.errors = &errors;
    long startKb = 0, endKb = 0, calls = 0;
    std::ptrdiff_t startDepth = 0;
    int dumps = 0;
    options.afterStep = [&](Form&) {
        const long index = calls++ - 1; // the first call follows the start-up, not a step
        if (index < 0 || parsed[static_cast<std::size_t>(index)].verb != "dump") return;
        if (dumps++ == 0) {
            startKb = residentKb();
            startDepth = probe.deepest;
            probe.deepest = 0;
        } else {
            endKb = residentKb();
        }
    };
    ScriptRunner runner(options);
    const int status = runner.run(parsed);
    ASSERT_EQ(status, 0) << errors.str();
    ASSERT_FALSE(runner.window().ended()) << "the story ended during the soak";
    ASSERT_EQ(dumps, 2);
    std::cout << "soak " << total << " s: resident " << startKb << " kB after " << phase << " s, "
              << endKb << " kB at the end; deepest stack " << startDepth
              << " bytes in the first phase, " << probe.deepest << " in the rest\n";
    // Flat: what the first phase needed is enough for the rest, give or take allocator slack.
    EXPECT_LE(endKb, startKb + 8 * 1024);
    EXPECT_LE(probe.deepest, startDepth + 1024);
}
