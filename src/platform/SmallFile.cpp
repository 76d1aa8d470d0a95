// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SmallFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace teien {

namespace {

class FileKindCategory : public std::error_category {
  public:
    const char* name() const noexcept override { return "teien-file"; }
    std::string message(int) const override { return "Not a regular file"; }
};

// Why a file of this kind is not read; no error for a regular file.
std::error_code kindFault(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    return NotRegularFile();
}

[[noreturn]] void fail(std::error_code ec, const std::filesystem::path& file) {
    throw std::system_error(ec, file.string());
}

[[noreturn]] void failErrno(const std::filesystem::path& file) {
    fail(std::error_code(errno, std::generic_category()), file);
}

} // namespace

std::error_code NotRegularFile() {
    static const FileKindCategory category;
    return {1, category};
}

std::string readSmallFile(const std::filesystem::path& file, std::size_t maxBytes) {
    // The kind is known before the file is opened: a device may act on being opened.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) failErrno(file);
    if (const std::error_code ec = kindFault(st)) fail(ec, file);
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        fail(std::make_error_code(std::errc::file_too_large), file);
    // Not blocking, should a FIFO have been put there since: it is then refused, not waited on.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) failErrno(file);
    std::error_code ec;
    if (::fstat(fd, &st) != 0)
        ec = std::error_code(errno, std::generic_category());
    else
        ec = kindFault(st);
    std::string bytes;
    // The size is counted again as it is read: the file may grow meanwhile.
    char chunk[16384];
    while (!ec) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            bytes.append(chunk, static_cast<std::size_t>(n));
            if (bytes.size() > maxBytes) ec = std::make_error_code(std::errc::file_too_large);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ec = std::error_code(errno, std::generic_category());
        }
    }
    ::close(fd);
    if (ec) fail(ec, file);
    return bytes;
}

} // namespace teien
