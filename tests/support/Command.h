// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a shell command and keeps what it prints on standard output.
#include <string>

namespace teien::test {

struct CommandResult {
    int status = -1; // the exit status; -1 when it could not run or did not exit
    std::string output;
};

CommandResult runCommand(const std::string& shellCommand);
// The same, with standard error in the output too.
CommandResult runCommandWithErrors(const std::string& shellCommand);

} // namespace teien::test
