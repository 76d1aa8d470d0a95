// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ArchiveReader.h"

#include "library/EntryName.h"

#include <archive.h>
#include <archive_entry.h>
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

// Formats a game is shipped in; never mtree, whose entries name files of this machine.
archive* newReader(bool decodeNames) {
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    archive_read_support_format_lha(a);
    archive_read_support_format_iso9660(a);
    archive_read_support_format_7zip(a);
    archive_read_support_format_rar(a);
    archive_read_support_format_rar5(a);
    archive_read_support_format_cab(a);
    archive_read_support_format_tar(a);
    archive_read_support_filter_all(a);
    if (decodeNames) archive_read_set_options(a, "zip:hdrcharset=CP932,lha:hdrcharset=CP932");
    return a;
}

} // namespace

// The file as libarchive reads it, hashed on the way.
struct ArchiveReader::Source {
    int fd = -1;
    std::uint64_t pos = 0;
    std::unique_ptr<char[]> buf{new char[kBlock]};
    ContentHash hash;

    ~Source() {
        if (fd >= 0) ::close(fd);
    }
    static la_ssize_t read(archive*, void* self, const void** out) {
        Source& s = *static_cast<Source*>(self);
        const ssize_t n = ::read(s.fd, s.buf.get(), kBlock);
        if (n < 0) return -1;
        s.hash.feed(s.pos, s.buf.get(), static_cast<std::size_t>(n));
        s.pos += static_cast<std::uint64_t>(n);
        *out = s.buf.get();
        return n;
    }
    static la_int64_t seek(archive*, void* self, la_int64_t offset, int whence) {
        Source& s = *static_cast<Source*>(self);
        const off_t at = ::lseek(s.fd, offset, whence);
        if (at < 0) return ARCHIVE_FATAL;
        s.pos = static_cast<std::uint64_t>(at);
        return at;
    }
    static la_int64_t skip(archive* a, void* self, la_int64_t n) {
        return seek(a, self, n, SEEK_CUR) < 0 ? 0 : n;
    }
};

ArchiveReader::ArchiveReader(const std::filesystem::path& file)
    : source_(std::make_unique<Source>()), file_(file), locale_(std::make_unique<Locale>()),
      a_(newReader(true)) {
    source_->fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (source_->fd < 0) {
        archive_set_error(a_, errno, "%s", std::strerror(errno));
        return;
    }
    archive_read_set_callback_data(a_, source_.get());
    archive_read_set_read_callback(a_, &Source::read);
    archive_read_set_seek_callback(a_, &Source::seek);
    archive_read_set_skip_callback(a_, &Source::skip);
    archive_read_open1(a_);
}

ArchiveReader::~ArchiveReader() {
    if (raw_) archive_read_free(raw_);
    archive_read_free(a_);
}

ArchiveIdentity ArchiveReader::identity() {
    return source_->fd >= 0 ? source_->hash.finish(source_->fd) : ArchiveIdentity{};
}

ArchiveReader::Next ArchiveReader::next() {
    const int r = archive_read_next_header(a_, &entry_);
    if (r == ARCHIVE_EOF) return Next::End;
    if (r != ARCHIVE_OK && r != ARCHIVE_WARN) return Next::Error;
    ++index_;
    const int format = archive_format(a_) & ARCHIVE_FORMAT_BASE_MASK;
    const char* decoded = archive_entry_pathname(entry_);
    if (format == ARCHIVE_FORMAT_ZIP || format == ARCHIVE_FORMAT_LHA)
        // A ZIP name without the UTF-8 flag that is not CP932 either (a Mac's ZIP) could not be
        // decoded: read it raw.
        name_ = decoded ? std::string(decoded) : decodeRawName(rawName());
    else
        name_ = decodeRawName(decoded ? decoded : "");
    return Next::Entry;
}

std::string ArchiveReader::rawName() {
    if (!raw_) {
        raw_ = newReader(false);
        archive_read_open_filename(raw_, file_.c_str(), kBlock);
    }
    archive_entry* e = nullptr;
    while (rawIndex_ < index_) {
        if (archive_read_next_header(raw_, &e) < ARCHIVE_WARN) return {};
        ++rawIndex_;
    }
    const char* name = e ? archive_entry_pathname(e) : nullptr;
    return name ? name : "";
}

int ArchiveReader::readBlock(const void** data, std::size_t* size, std::int64_t* offset) {
    la_int64_t at = 0;
    const int r = archive_read_data_block(a_, data, size, &at);
    *offset = at;
    return r;
}

bool ArchiveReader::recognised() const {
    const int format = archive_format(a_);
    return format != 0 && format != ARCHIVE_FORMAT_EMPTY;
}

std::string ArchiveReader::error() const {
    // libarchive's messages may quote a name's raw bytes.
    const char* s = archive_error_string(a_);
    return s ? decodeRawName(s) : "unreadable";
}

std::uint64_t ArchiveReader::position() const {
    const la_int64_t n = archive_filter_bytes(a_, -1);
    return n > 0 ? static_cast<std::uint64_t>(n) : 0;
}

} // namespace teien::library
