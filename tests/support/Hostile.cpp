// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Hostile.h"

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace teien::test {

const char* shapeName(Shape shape) {
    switch (shape) {
    case Shape::Fifo:
        return "fifo";
    case Shape::Folder:
        return "folder";
    case Shape::DevZero:
        return "link to /dev/zero";
    case Shape::Huge:
        return "8 MB line";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

void makeShape(const fs::path& file, Shape shape) {
    fs::create_directories(file.parent_path());
    std::error_code ec;
    // The name must be free: mkfifo, create_directory and create_symlink fail on an existing one,
    // and the stream would write through an old link or wait on an old pipe. remove_all deletes a
    // link itself, not its target.
    fs::remove_all(file, ec);
    switch (shape) {
    case Shape::Fifo:
        ::mkfifo(file.c_str(), 0600);
        break;
    case Shape::Folder:
        fs::create_directory(file);
        break;
    case Shape::DevZero:
        fs::create_symlink("/dev/zero", file);
        break;
    case Shape::Huge:
        std::ofstream(file, std::ios::binary) << std::string(8 << 20, 'x');
        break;
    }
}

bool returnsInTime(const std::function<void()>& read, const fs::path& file) {
    // A future from std::async waits for its thread when destroyed, so even the false return ends
    // only after read does.
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) {
        // Rethrows in the test's thread whatever read threw.
        done.get();
        return true;
    }
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) {
        // With O_NONBLOCK this open fails at once if no reader is waiting. If one is, its open
        // completes, and the close then gives it end of file.
        const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    }
    return false;
}

} // namespace teien::test
