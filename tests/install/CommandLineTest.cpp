// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Command.h"
#include "support/Files.h"

#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>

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
    // Status 2 stands for arguments or a folder that cannot be used, 0 for an answer given. In the
    // last case --game already names one folder and /b is a second.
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
    // The full output is printed on failure, as the searched part alone would not show what came
    // instead.
    for (const Case& c : cases) {
        const Result r = runTeien(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.output), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST(CommandLine, EveryOptionOfTheHelpIsInTheManualPageOnce) {
    const Result help = runTeien("--help");
    ASSERT_EQ(help.status, 0) << help.output;
    // "  -o, --output <FILE>  With --export-text: ..." and "  --help-all  Displays ...".
    std::vector<std::string> options;
    std::istringstream lines(help.output);
    // Exactly two spaces, an optional short form, then the long name, captured without its dashes.
    // Options mentioned inside a description do not match, as they do not stand at the beginning
    // of a line.
    const std::regex option(R"(^  (?:-\w, )?--([a-z][a-z-]*)\b)");
    for (std::string line; std::getline(lines, line);)
        if (std::smatch m; std::regex_search(line, m, option)) options.push_back(m[1]);
    // If the layout of the help changed and the pattern found nothing, the last loop would pass
    // without checking anything. This lower bound prevents that.
    ASSERT_GE(options.size(), 15u) << help.output;

    // The headings of the OPTIONS section: the line after each .TP.
    const std::string page =
        teien::test::readFile(std::filesystem::path(TEIEN_DEMO_DIR) / ".." / "docs" / "teien.6");
    const auto from = page.find("\n.SH OPTIONS\n");
    ASSERT_NE(from, std::string::npos);
    // Searching from one past the heading keeps it from finding itself. If OPTIONS were the last
    // section, find would give npos and substr would take all the rest.
    const std::string section = page.substr(from, page.find("\n.SH ", from + 1) - from);
    std::vector<std::string> headings;
    for (std::size_t at = section.find("\n.TP\n"); at != std::string::npos;
         at = section.find("\n.TP\n", at + 1)) {
        // "\n.TP\n" is five characters, so this is the start of the line behind it.
        const std::size_t start = at + 5;
        headings.push_back(section.substr(start, section.find('\n', start) - start));
    }
    std::map<std::string, int> named;
    for (const std::string& h : headings) {
        // A quote left open shows in the page.
        EXPECT_EQ(std::count(h.begin(), h.end(), '"') % 2, 0) << h;
        // The page writes each hyphen as \-, so "\-\-export\-text" is captured as "export\-text"
        // and becomes "export-text" below. A heading may name more than one option, and each is
        // counted.
        const std::regex name(R"(\\-\\-([a-z\\-]+))");
        for (auto it = std::sregex_iterator(h.begin(), h.end(), name); it != std::sregex_iterator();
             ++it)
            ++named[std::regex_replace((*it)[1].str(), std::regex(R"(\\-)"), "-")];
    }
    // An option without a heading is counted 0 through the map's default, one with two headings 2,
    // and both fail. Headings for options not in the help are not looked for.
    for (const std::string& o : options)
        EXPECT_EQ(named[o], 1) << "--" << o << " in the headings of docs/teien.6 OPTIONS";
}
