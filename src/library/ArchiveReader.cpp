// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ArchiveReader.h"

#include "library/EntryName.h"
#include "platform/Module.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

namespace teien::library {

// libarchive converts names to the charset of LC_CTYPE: a UTF-8 one for this thread only, for as
// long as the reader lives, and the program's own locale untouched.
struct ArchiveReader::Locale {
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    locale_t previous = utf8 ? uselocale(utf8) : static_cast<locale_t>(nullptr);
    ~Locale() {
        if (!utf8) return;
        uselocale(previous);
        freelocale(utf8);
    }
};

namespace {

constexpr std::size_t kBlock = 1 << 20;

std::unique_ptr<Archive> openArchive(ArchiveSource* source, const char* file, bool decodeNames,
                                     std::string& failure) {
    std::unique_ptr<Archive> out;
    const auto open = reinterpret_cast<TeienOpenArchive>(
        media::moduleSymbol(TEIEN_ARCHIVE_MODULE, "teien_open_archive", failure));
    if (!open)
        failure = "the archive module could not be loaded: " + failure;
    else
        open(source, file, decodeNames, out);
    return out;
}

} // namespace

// The file as libarchive reads it, hashed on the way.
struct ArchiveReader::Source final : ArchiveSource {
    int fd = -1;
    std::uint64_t pos = 0;
    std::unique_ptr<char[]> buf{new char[kBlock]};
    ContentHash hash;

    ~Source() override {
        if (fd >= 0) ::close(fd);
    }
    long read(const void** out) override {
        const ssize_t n = ::read(fd, buf.get(), kBlock);
        if (n < 0) return -1;
        hash.feed(pos, buf.get(), static_cast<std::size_t>(n));
        pos += static_cast<std::uint64_t>(n);
        *out = buf.get();
        return n;
    }
    std::int64_t seek(std::int64_t offset, int whence) override {
        const off_t at = ::lseek(fd, offset, whence);
        if (at < 0) return -1;
        pos = static_cast<std::uint64_t>(at);
        return at;
    }
};

ArchiveReader::ArchiveReader(const std::filesystem::path& file)
    : source_(std::make_unique<Source>()), file_(file), locale_(std::make_unique<Locale>()) {
    source_->fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (source_->fd < 0) {
        failure_ = std::strerror(errno);
        return;
    }
    a_ = openArchive(source_.get(), nullptr, true, failure_);
}

ArchiveReader::~ArchiveReader() = default;

ArchiveIdentity ArchiveReader::identity() {
    return source_->fd >= 0 ? source_->hash.finish(source_->fd) : ArchiveIdentity{};
}

ArchiveReader::Next ArchiveReader::next() {
    if (!a_) return Next::Error;
    const Archive::Step r = a_->next(entry_);
    if (r == Archive::Step::End) return Next::End;
    if (r == Archive::Step::Error) return Next::Error;
    ++index_;
    if (entry_.cp932Names)
        // A ZIP name without the UTF-8 flag that is not CP932 either (a Mac's ZIP) could not be
        // decoded: read it raw.
        name_ = entry_.name ? std::string(entry_.name) : decodeRawName(rawName());
    else
        name_ = decodeRawName(entry_.name ? entry_.name : "");
    return Next::Entry;
}

std::string ArchiveReader::rawName() {
    if (!raw_) {
        std::string failure;
        raw_ = openArchive(nullptr, file_.c_str(), false, failure);
        if (!raw_) return {};
    }
    ArchiveEntry e;
    bool found = false;
    while (rawIndex_ < index_) {
        if (raw_->next(e) != Archive::Step::Ok) return {};
        ++rawIndex_;
        found = true;
    }
    return found && e.name ? e.name : "";
}

Archive::Step ArchiveReader::readBlock(const void** data, std::size_t* size, std::int64_t* offset) {
    return a_ ? a_->readBlock(data, size, offset) : Archive::Step::Error;
}

bool ArchiveReader::recognised() const {
    return a_ && a_->recognised();
}

std::string ArchiveReader::error() const {
    if (!a_) return failure_;
    // libarchive's messages may quote a name's raw bytes.
    const std::string s = a_->error();
    return s.empty() ? "unreadable" : decodeRawName(s);
}

std::uint64_t ArchiveReader::position() const {
    return a_ ? a_->position() : 0;
}

} // namespace teien::library
