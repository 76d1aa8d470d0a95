// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The archive module: libarchive behind the player's own small interface.
#include "library/ArchiveModule.h"

#include <archive.h>
#include <archive_entry.h>
#include <cstdio>

namespace teien::library {

namespace {

// How much is read at a time when libarchive opens the file by name; a source decides its own
// block size.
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
    // Only these two formats are given a charset; LibArchive::next marks the same two with
    // cp932Names, so keep both in step.
    if (decodeNames) archive_read_set_options(a, "zip:hdrcharset=CP932,lha:hdrcharset=CP932");
    return a;
}

// Looks at the file type alone: a hard link is told by its own flag in next(), and an entry
// without a type becomes Other.
ArchiveEntry::Type typeOf(archive_entry* e) {
    switch (archive_entry_filetype(e)) {
    case AE_IFREG:
        return ArchiveEntry::Type::File;
    case AE_IFDIR:
        return ArchiveEntry::Type::Folder;
    case AE_IFLNK:
        return ArchiveEntry::Type::SymbolicLink;
    case AE_IFCHR:
    case AE_IFBLK:
        return ArchiveEntry::Type::Device;
    case AE_IFIFO:
        return ArchiveEntry::Type::Pipe;
    case AE_IFSOCK:
        return ArchiveEntry::Type::Socket;
    default:
        return ArchiveEntry::Type::Other;
    }
}

// One pass through an archive: next() moves to an entry, then readBlock() gives its data until
// End. It owns the libarchive reader but not the source, which must outlive it.
class LibArchive final : public Archive {
  public:
    LibArchive(ArchiveSource* source, const char* file, bool decodeNames)
        : a_(newReader(decodeNames)) {
        if (!source) {
            // The result of opening is not looked at here or below: after a failed open, next()
            // returns Error.
            archive_read_open_filename(a_, file, kBlock);
            return;
        }
        // The callbacks must be in place before archive_read_open1, which already reads from the
        // source to recognise the format.
        archive_read_set_callback_data(a_, source);
        archive_read_set_read_callback(a_, &LibArchive::read);
        archive_read_set_seek_callback(a_, &LibArchive::seek);
        archive_read_set_skip_callback(a_, &LibArchive::skip);
        archive_read_open1(a_);
    }
    ~LibArchive() override { archive_read_free(a_); }
    LibArchive(const LibArchive&) = delete;
    LibArchive& operator=(const LibArchive&) = delete;

    Step next(ArchiveEntry& out) override {
        archive_entry* e = nullptr;
        // A warning (a name that could not be decoded, say) still gives the entry.
        const int r = archive_read_next_header(a_, &e);
        if (r == ARCHIVE_EOF) return Step::End;
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) return Step::Error;
        // The low bits of libarchive's format code tell variants apart, so they are masked off
        // before comparing. The code is only dependable once a header has been read.
        const int format = archive_format(a_) & ARCHIVE_FORMAT_BASE_MASK;
        out.name = archive_entry_pathname(e);
        out.type = typeOf(e);
        out.hardLink = archive_entry_hardlink(e) != nullptr;
        out.encrypted = archive_entry_is_encrypted(e) != 0;
        // An unset size reads as 0, so callers must ask sizeKnown before they trust size.
        out.sizeKnown = archive_entry_size_is_set(e) != 0;
        out.size = archive_entry_size(e);
        out.cp932Names = format == ARCHIVE_FORMAT_ZIP || format == ARCHIVE_FORMAT_LHA;
        return Step::Ok;
    }

    // The data stays in libarchive's buffer and holds only until the next call on the reader.
    // Offsets may jump, since the holes of a sparse file are left out.
    Step readBlock(const void** data, std::size_t* size, std::int64_t* offset) override {
        la_int64_t at = 0;
        const int r = archive_read_data_block(a_, data, size, &at);
        *offset = at;
        // A warning here is damage all the same.
        return r == ARCHIVE_EOF ? Step::End : r == ARCHIVE_OK ? Step::Ok : Step::Error;
    }

    bool recognised() const override {
        // Of use after the first next(): before that the format may still be 0. A file without
        // content counts as not recognised.
        const int format = archive_format(a_);
        return format != 0 && format != ARCHIVE_FORMAT_EMPTY;
    }

    std::string error() const override {
        const char* s = archive_error_string(a_);
        return s ? s : "";
    }

    std::uint64_t position() const override {
        // Filter -1 is the one nearest the file, so this counts packed bytes and can be set
        // against the archive's size.
        const la_int64_t n = archive_filter_bytes(a_, -1);
        return n > 0 ? static_cast<std::uint64_t>(n) : 0;
    }

  private:
    // libarchive is a C library and takes plain functions, so the source travels as the callback
    // data.
    static la_ssize_t read(archive*, void* source, const void** out) {
        return static_cast<ArchiveSource*>(source)->read(out);
    }
    static la_int64_t seek(archive*, void* source, la_int64_t offset, int whence) {
        const std::int64_t at = static_cast<ArchiveSource*>(source)->seek(offset, whence);
        return at < 0 ? ARCHIVE_FATAL : at;
    }
    static la_int64_t skip(archive* a, void* source, la_int64_t n) {
        // 0 tells libarchive that nothing was skipped, and it reads through the bytes instead; a
        // source that cannot seek thus still works.
        return seek(a, source, n, SEEK_CUR) < 0 ? 0 : n;
    }

    archive* a_;
};

} // namespace

} // namespace teien::library

// C linkage and default visibility keep the name plain and exported, so the function can be looked
// up by name in a loaded module.
extern "C" __attribute__((visibility("default"))) void
teien_open_archive(teien::library::ArchiveSource* source, const char* file, bool decodeNames,
                   std::unique_ptr<teien::library::Archive>& out) {
    out = std::make_unique<teien::library::LibArchive>(source, file, decodeNames);
}
