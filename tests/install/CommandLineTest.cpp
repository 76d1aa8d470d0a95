// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Command.h"

#include <gtest/gtest.h>

namespace {

using Result = teien::test::CommandResult;

// Standard output and error together.
Result runTeien(const std::string& args) {
    // No display: the help, the version and a check must not need one.
    return teien::test::runCommand(
        std::string("env -u DISPLAY -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY '") + TEIEN_BINARY +
        "' " + args + " 2>&1");
}

} // namespace

TEST(CommandLine, OptionsAnswerWithoutADisplay) {
    struct Case {
        std::string args;
        int status;
        std::string output; // a part of what is printed
    } cases[] = {
        {"--help", 0, "Usage: "},
        {"--help", 0, "  --check <DIR>  "},
        {"--help", 0, "  --scale <N|auto>  "},
        {"-h", 0, "  DIR  "},
        {"--version", 0, "teien " + std::to_string(TEIEN_VERSION_MAJOR) + "."},
        {"--check '" + std::string(TEIEN_DEMO_DIR) + "'", 0, "0 errors, 0 warnings\n"},
        {"--check /nonexistent/teien", 2, "teien: no game folder at /nonexistent/teien\n"},
        {"--game '" + std::string(TEIEN_DEMO_DIR) + "' --scale 5", 2,
         "teien: --scale takes 1 to 4 or auto, not 5\n"},
        {"--game '" + std::string(TEIEN_DEMO_DIR) + "' --scale x", 2, "not x\n"},
        {"--game /a /b", 2, "teien: one game folder at most\n"},
    };
    for (const Case& c : cases) {
        const Result r = runTeien(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.output), std::string::npos) << c.args << "\n" << r.output;
    }
}
