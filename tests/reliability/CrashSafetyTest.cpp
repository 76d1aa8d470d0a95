// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A writer killed at any moment while it rewrites a record leaves the old or the new record,
// never a mix: the bytes go to a temporary file that is renamed over the old one.
#include "platform/GameFolder.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace teien;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string cgRecord(int count, bool seen) {
    std::string out = std::to_string(count) + "\r\n";
    for (int k = 1; k <= count; ++k)
        out += (seen && k % 3 == 0) ? "#TRUE#\r\n" : "#FALSE#\r\n";
    return out;
}

struct Case {
    const char* file;
    std::string before, after;
};

class CrashSafety : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("teien-crash-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_P(CrashSafety, AKilledWriterLeavesTheOldOrTheNewBytes) {
    const Case& c = GetParam();
    const fs::path file = dir_ / c.file;
    // Kills must be able to land anywhere in a write, so they spread over a few write times.
    writeFileAtomically(file, c.before);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i)
        writeFileAtomically(file, i % 2 ? c.before : c.after);
    const auto perWrite =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
            .count() /
        4;
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<long> delay(0, std::max<long>(2 * perWrite, 200));
    int sawOld = 0, sawNew = 0;
    for (int trial = 0; trial < 100; ++trial) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.before;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            bool signalled = false;
            for (int i = 0;; ++i) {
                writeFileAtomically(file, i % 2 ? c.before : c.after);
                if (!signalled) {
                    signalled = ::write(ready[1], "x", 1) == 1;
                }
            }
        }
        ::close(ready[1]);
        char x;
        const bool started = ::read(ready[0], &x, 1) == 1; // it has written once at least
        ::close(ready[0]);
        if (started) ::usleep(static_cast<useconds_t>(delay(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(started);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::string now = slurp(file);
        ASSERT_TRUE(now == c.before || now == c.after)
            << "trial " << trial << ": " << now.size() << " bytes, neither old nor new";
        (now == c.before ? sawOld : sawNew)++;
    }
    // Nothing but the record and at most one leftover temporary file.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_))
        ++entries;
    EXPECT_LE(entries, 2);
    std::cout << c.file << ": " << sawOld << " old, " << sawNew << " new, ~" << perWrite
              << " us a write\n";
}

INSTANTIATE_TEST_SUITE_P(
    Records, CrashSafety,
    ::testing::Values(Case{"cgmode.dat", cgRecord(999, false), cgRecord(999, true)},
                      Case{"save3.dat", " 12 \r\n", " -7 \r\n"},
                      Case{"endlist.dat", "4\r\n0\r\n0\r\n0\r\n0\r\n", "2\r\n1\r\n1\r\n"}),
    [](const ::testing::TestParamInfo<Case>& row) {
        std::string n = row.param.file;
        return n.substr(0, n.find('.'));
    });

} // namespace
