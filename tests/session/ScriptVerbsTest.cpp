// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The README's table of script steps names exactly the verbs the runner knows.
#include "session/ScriptRunner.h"

#include "support/Files.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using namespace teien;

namespace {

// The first word of every `code` in the first column of the table under "| step |".
std::set<std::string> readmeVerbs(const std::string& readme) {
    std::set<std::string> verbs;
    std::istringstream lines(readme);
    std::string line;
    while (std::getline(lines, line) && line.rfind("| step |", 0) != 0) {
    }
    std::getline(lines, line); // |---|---|
    while (std::getline(lines, line) && line.rfind("| ", 0) == 0) {
        const std::string step = line.substr(2, line.find(" |", 2) - 2);
        for (std::size_t at = step.find('`'); at != std::string::npos;) {
            const std::size_t end = step.find('`', at + 1);
            const std::string code = step.substr(at + 1, end - at - 1);
            verbs.insert(code.substr(0, code.find(' ')));
            at = end == std::string::npos ? end : step.find('`', end + 1);
        }
    }
    return verbs;
}

} // namespace

TEST(ScriptVerbs, TheReadmeTableListsEveryVerbOfTheRunnerAndNoOther) {
    const std::string readme =
        test::readFile(std::filesystem::path(TEIEN_SOURCE_DIR) / "README.md");
    ASSERT_FALSE(readme.empty());
    std::set<std::string> runner;
    for (const ScriptRunner::Verb& v : ScriptRunner::verbs())
        EXPECT_TRUE(runner.insert(v.name).second) << v.name << " twice in the runner's table";
    EXPECT_EQ(readmeVerbs(readme), runner);
}
