#include "library/ArchiveReader.h"

#include "library/EntryName.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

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

archive* openArchive(const std::filesystem::path& file, bool decodeNames) {
    archive* a = archive_read_new();
    // Formats a game is shipped in; never mtree, whose entries name files of this machine.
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
    archive_read_open_filename(a, file.c_str(), kBlock);
    return a;
}

} // namespace

ArchiveReader::ArchiveReader(const std::filesystem::path& file)
    : file_(file), locale_(std::make_unique<Locale>()), a_(openArchive(file, true)) {}

ArchiveReader::~ArchiveReader() {
    if (raw_) archive_read_free(raw_);
    archive_read_free(a_);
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
    if (!raw_) raw_ = openArchive(file_, false);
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
