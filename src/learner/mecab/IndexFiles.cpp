// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "learner/mecab/IndexFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace teien::learner {

namespace {

// The whole time as one number of nanoseconds: 2 s and 5 ns become 2000000005. The cast comes
// before the product, so the multiplication is unsigned and 64 bits wide.
std::uint64_t nanoseconds(const struct timespec& t) {
    return std::uint64_t(t.tv_sec) * 1000000000ull + std::uint64_t(t.tv_nsec);
}

} // namespace

// The default of -1 marks a source that never opened. Copying is deleted, so two objects never
// close the same descriptor.
SourceFile::~SourceFile() {
    if (fd >= 0) ::close(fd);
}

// Needs a fresh out, since out.fd is overwritten without closing what it held. Once the open has
// succeeded, a later refusal leaves the descriptor in out, whose destructor closes it.
bool openSource(const fs::path& file, SourceFile& out, std::string& failure) {
    // The kind is known before the file is opened: a device may act on being opened.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        failure = "EDICT is missing (" + file.string() + ": " + std::strerror(errno) + ")";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        failure = "EDICT at " + file.string() + " is not a regular file";
        return false;
    }
    // Not blocking, should a FIFO have been put there since: fstat then refuses it.
    out.fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (out.fd < 0 || ::fstat(out.fd, &st) != 0) {
        failure = "EDICT cannot be read (" + file.string() + ": " + std::strerror(errno) + ")";
        return false;
    }
    // Asked of the descriptor, so the answer holds for the very file that will be read, whatever
    // the path names by now. Exactly 512 MiB still passes.
    if (!S_ISREG(st.st_mode) || std::uint64_t(st.st_size) > kLargestSource) {
        failure = "EDICT at " + file.string() + " is not a regular file of a dictionary's size";
        return false;
    }
    out.size = std::uint64_t(st.st_size);
    out.mtimeNs = nanoseconds(st.st_mtim);
    out.device = std::uint64_t(st.st_dev);
    out.inode = std::uint64_t(st.st_ino);
    return true;
}

// The caller owns the descriptor returned and has to close it.
int openIndex(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool replaceWith(const fs::path& file, const fs::path& tmp) {
    const bool renamed = ::rename(tmp.c_str(), file.c_str()) == 0;
    if (!renamed) ::unlink(tmp.c_str());
    removeLeftovers(file);
    return renamed;
}

// A write may take only part of the bytes, so the rest is offered again until none is left. After
// a failure the bytes already taken stay in the file.
bool writeAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        size -= std::size_t(n);
    }
    return true;
}

bool readAllAt(int fd, char* bytes, std::size_t size, std::uint64_t offset) {
    while (size > 0) {
        // pread leaves the descriptor's own position alone. If 60 of 100 bytes wanted at 136
        // arrive, the next turn asks for 40 at 196.
        const ssize_t n = ::pread(fd, bytes, size, off_t(offset));
        if (n < 0 && errno == EINTR) continue;
        // Zero means that the file ended before size bytes were had, which counts as a failure.
        if (n <= 0) return false;
        bytes += n;
        size -= std::size_t(n);
        offset += std::uint64_t(n);
    }
    return true;
}

} // namespace teien::learner
