// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Command.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace teien::test {

// Reads the command's output through a pipe until it closes, and only then collects the exit
// status; a failed popen returns the defaults.
CommandResult runCommand(const std::string& shellCommand) {
    CommandResult r;
    FILE* p = popen(shellCommand.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p))
        r.output.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// The shell does the redirection, so both streams share the one pipe read above.
CommandResult runCommandWithErrors(const std::string& shellCommand) {
    return runCommand(shellCommand + " 2>&1");
}

} // namespace teien::test
