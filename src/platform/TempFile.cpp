// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TempFile.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace teien {

namespace {
// Makes and cleans up temporary files that sit beside their target, named like
// ".name.1234-0123456789abcdef.tmp": the target's name, the writer's process id and random hex.
// The id lets the cleanup tell a dead writer's file from one still in use, so both functions rely
// on the same prefix.
std::string temporaryPrefix(const fs::path& file) {
    return "." + file.filename().string() + ".";
}
} // namespace

void removeLeftovers(const fs::path& file) {
    const std::string prefix = temporaryPrefix(file);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(".tmp")) continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // Signal 0 is not delivered, it only checks for the process; EPERM means that it exists,
        // so only ESRCH leads to removal.
        if (pid > 0 && pid != ::getpid() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            ::unlink(entry.path().c_str());
    }
}

int createTemporary(const fs::path& file, fs::path& tmp) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[8];
        if (::getentropy(random, sizeof random) != 0) return -1;
        std::string suffix;
        for (unsigned char c : random) {
            suffix += kHex[c >> 4];
            suffix += kHex[c & 15];
        }
        tmp = file.parent_path() /
              (temporaryPrefix(file) + std::to_string(::getpid()) + "-" + suffix + ".tmp");
        const int fd =
            ::open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name already taken is worth another try; other errors go straight back.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace teien
