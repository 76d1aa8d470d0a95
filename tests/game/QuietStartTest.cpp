// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// With no sound device a real-time start says so in one line of ours; the audio libraries say
// nothing on the terminal.
#include "support/Command.h"
#include "support/Files.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace teien;

TEST(QuietStart, WithoutSoundDeviceOnlyOurWarningIsPrinted) {
    test::TempGame game(fs::path(TEIEN_DEMO_DIR), true);
    const fs::path home = game.dir() / "home", err = game.dir() / "err.txt";
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all);
    const std::string q = test::shellQuoted(home);
    // Real time, since scripted runs never open the audio device. Once our line is out, the
    // title's music (three seconds in) starts before the program is ended as a desktop would.
    const auto r = test::runCommand(
        "env -u SDL_AUDIODRIVER -u PULSE_SERVER -u PIPEWIRE_REMOTE -u DISPLAY -u WAYLAND_DISPLAY"
        " QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 HOME=" +
        q + " XDG_RUNTIME_DIR=" + q + "/run XDG_CONFIG_HOME=" + q + "/config XDG_DATA_HOME=" + q +
        "/data " + test::shellQuoted(TEIEN_BINARY) + " --game " + test::shellQuoted(game.dir()) +
        " >/dev/null 2>" + test::shellQuoted(err) +
        " & pid=$!; for i in $(seq 300); do grep -q 'sound is discarded' " +
        test::shellQuoted(err) + " && break; kill -0 $pid 2>/dev/null || break; sleep 0.1; done;" +
        " sleep 4; kill -TERM $pid; wait $pid; echo $?");
    const std::string printed = test::readFile(err);
    ASSERT_EQ(r.output, "143\n") << printed; // still running until ended
    if (printed.empty()) GTEST_SKIP() << "this machine has a sound device";
    const std::string head = "teien: no audio device (", tail = "); sound is discarded\n";
    EXPECT_EQ(printed.rfind(head, 0), 0u) << printed;
    ASSERT_GT(printed.size(), head.size() + tail.size()) << printed;
    EXPECT_EQ(printed.substr(printed.size() - tail.size()), tail) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
}
