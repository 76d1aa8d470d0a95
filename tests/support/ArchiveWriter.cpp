// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ArchiveWriter.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace teien::test {

namespace {

using Type = ArchiveEntry::Type;

// Builds ZIP and LZH archives by appending header fields to a string, low byte first, while the
// tar writer leaves the layout to libarchive. A ZIP grows as two strings, the local entries and
// the central directory, joined once every offset is known. An LZH is a run of independent entries
// closed by a zero byte; sizes, checksums and CRCs that cover a header are patched in after the
// bytes they cover are in place. ZIP and LZH throw std::invalid_argument for entry types they do
// not take. Fixed timestamps keep the entry dates independent of the clock.
void put16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

void set16(std::string& s, std::size_t at, std::uint32_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// The CRC-32 that ZIP uses, taken a byte at a time: the table, built on the first call, holds the
// result of eight shift steps for each byte value. Empty data gives 0, as the two inversions
// cancel.
std::uint32_t crc32(const std::string& data) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The CRC-16 of LHA (polynomial 0x8005, reflected, starting at 0).
std::uint16_t crc16(const std::string& data) {
    std::uint16_t c = 0;
    for (unsigned char b : data) {
        // Reflected means the low bit leaves first, so each byte enters at the low end and 0xA001
        // is 0x8005 with its bits reversed.
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xA001 ^ (c >> 1) : c >> 1;
    }
    return c;
}

// 2000-01-01 00:00 as MS-DOS time and date.
constexpr std::uint16_t kDosTime = 0;
// The year since 1980 starts at bit 9, the month at bit 5 and the day at bit 0, which makes
// 0x2821.
constexpr std::uint16_t kDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
constexpr std::uint32_t kUnixTime = 946684800;

// File type and permission bits as Unix keeps them. A hard link shares the mode of its target, so
// tarArchive must handle it before calling this.
std::uint32_t unixMode(Type t) {
    switch (t) {
    case Type::File:
        return 0100644;
    case Type::Directory:
        return 040755;
    case Type::Symlink:
        return 0120777;
    case Type::Device:
        return 020644;
    case Type::Fifo:
        return 010644;
    case Type::Hardlink:
        break;
    }
    throw std::invalid_argument("a hard link has no mode of its own");
}

} // namespace

std::string zipArchive(const ArchiveEntries& entries, const std::string& prefix) {
    std::string out = prefix, central;
    for (const ArchiveEntry& e : entries) {
        if (e.type == Type::Hardlink) throw std::invalid_argument("no hard links in a ZIP");
        const bool dos = e.type == Type::File || e.type == Type::Directory;
        const std::string name = e.name + (e.type == Type::Directory ? "/" : "");
        // The conditional yields a temporary string on either side; binding it to a const
        // reference keeps it alive for the whole loop body.
        const std::string& data = e.type == Type::Directory ? std::string() : e.content;
        // Must be read before the local header is appended. As out starts with the prefix, a
        // 4096-byte stub puts the first entry at 4096.
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = crc32(data);
        const std::uint16_t flags = e.utf8 ? 0x0800 : 0;
        // The 26 bytes that the local header and the central record have in common, written by one
        // function so that the two cannot disagree.
        auto common = [&](std::string& s) {
            put16(s, 10); // version needed: stored
            put16(s, flags);
            put16(s, 0); // method: stored
            put16(s, kDosTime);
            put16(s, kDosDate);
            put32(s, crc);
            put32(s, static_cast<std::uint32_t>(data.size()));
            put32(s, static_cast<std::uint32_t>(data.size()));
            put16(s, static_cast<std::uint32_t>(name.size()));
            put16(s, 0); // extra field length
        };
        put32(out, 0x04034B50);
        common(out);
        out += name;
        out += data;

        put32(central, 0x02014B50);
        // The high byte tells readers whose attributes follow: 0 for MS-DOS, 3 for Unix. The
        // external attributes below must match it, with a Unix mode in their upper half.
        put16(central, dos ? 20 : (3 << 8) | 20); // made by MS-DOS or Unix, version 2.0
        common(central);
        put16(central, 0); // comment length
        put16(central, 0); // disk number
        put16(central, 0); // internal attributes
        put32(central, dos ? (e.type == Type::Directory ? 0x10 : 0x20) : unixMode(e.type) << 16);
        put32(central, offset);
        central += name;
    }
    // Read before central is appended, because the end record has to say where the directory
    // begins.
    const std::uint32_t centralOffset = static_cast<std::uint32_t>(out.size());
    out += central;
    put32(out, 0x06054B50);
    put16(out, 0);
    put16(out, 0);
    // Entries on this disk, then in the whole archive: the same number, as there is only one disk.
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

namespace {

// One extended header of a level-1/2 LZH header: type, data, and the size of the next one,
// which the caller fills in.
std::string extHeader(char type, const std::string& data) {
    std::string h(1, type);
    h += data;
    put16(h, 0);
    return h;
}

// Chains extended headers: each one's trailing size names the next one's.
std::string chain(std::vector<std::string> headers, std::uint16_t* firstSize) {
    std::string out;
    *firstSize = headers.empty() ? 0 : static_cast<std::uint16_t>(headers.front().size());
    // The last header keeps the 0 that extHeader gave it, which ends the chain. For headers of 5
    // and 8 bytes, firstSize is 5, the first one's trailer becomes 8 and the second one's stays 0.
    for (std::size_t i = 0; i < headers.size(); ++i) {
        if (i + 1 < headers.size())
            set16(headers[i], headers[i].size() - 2,
                  static_cast<std::uint32_t>(headers[i + 1].size()));
        out += headers[i];
    }
    return out;
}

std::string lzhEntry(const ArchiveEntry& e, int level) {
    if (e.type != Type::File && e.type != Type::Directory)
        throw std::invalid_argument("an LZH holds only files and folders here");
    const bool dir = e.type == Type::Directory;
    const std::string method = dir ? "-lhd-" : "-lh0-";
    const std::string& data = dir ? std::string() : e.content;
    const std::uint32_t size = static_cast<std::uint32_t>(data.size());
    const std::uint16_t dataCrc = crc16(data);

    // Folders in an extended header are separated by 0xFF and end with one.
    std::string folders, base = e.name;
    if (dir) {
        folders = e.name + "\xFF";
        base.clear();
    } else if (const auto slash = e.name.rfind('/'); slash != std::string::npos) {
        // The slash stays with the folders so that they end with 0xFF after the replacement below:
        // "a/b.txt" becomes "a\xFF" and "b.txt".
        folders = e.name.substr(0, slash + 1);
        base = e.name.substr(slash + 1);
    }
    for (char& c : folders)
        if (c == '/') c = '\xFF';

    std::string h;
    if (level == 0 || level == 1) {
        const std::string name = level == 0 ? (dir ? e.name + "/" : e.name) : base;
        std::string ext;
        std::uint16_t extSize = 0;
        if (level == 1 && !folders.empty()) ext = chain({extHeader('\x02', folders)}, &extSize);
        h += '\0'; // header size
        h += '\0'; // checksum
        h += method;
        // For the folder "a/" the extension takes 5 bytes (type, two of data, two of size), so a
        // 10-byte file has 15 here and 10 as its original size.
        put32(h, size + static_cast<std::uint32_t>(ext.size())); // level 1 counts its extensions
        put32(h, size);
        put32(h, static_cast<std::uint32_t>(kDosDate) << 16 | kDosTime);
        h += level == 0 && dir ? '\x10' : '\x20'; // readers take level 1 only with 0x20
        h += static_cast<char>(level);
        h += static_cast<char>(name.size());
        h += name;
        put16(h, dataCrc);
        if (level == 1) {
            h += 'M';
            put16(h, extSize);
        }
        // Neither the size nor the checksum counts these first two bytes. Extensions are appended
        // only after both are set, since at level 1 they belong to the packed size instead.
        h[0] = static_cast<char>(h.size() - 2);
        unsigned sum = 0;
        for (std::size_t i = 2; i < h.size(); ++i)
            sum += static_cast<unsigned char>(h[i]);
        h[1] = static_cast<char>(sum & 0xFF);
        h += ext;
    } else if (level == 2) {
        // The header CRC comes first in the chain so that its place is known. Its two bytes must
        // be zero while the CRC is computed.
        std::vector<std::string> exts{extHeader('\x00', std::string(2, '\0'))};
        if (!base.empty()) exts.push_back(extHeader('\x01', base));
        if (!folders.empty()) exts.push_back(extHeader('\x02', folders));
        std::uint16_t extSize = 0;
        const std::string ext = chain(exts, &extSize);
        put16(h, 0); // total header size
        h += method;
        put32(h, size);
        put32(h, size);
        put32(h, kUnixTime);
        h += '\x20';
        h += '\x02';
        put16(h, dataCrc);
        h += 'M';
        put16(h, extSize);
        // Steps over the type byte of that first extended header: h is 26 bytes long here, so the
        // CRC lands at 27 and 28.
        const std::size_t crcAt = h.size() + 1;
        h += ext;
        // A header size whose low byte is 0 would read as the end of the archive.
        if ((h.size() & 0xFF) == 0) h += '\0';
        // The size goes in before the CRC, which covers the whole header including the size and
        // any padding byte.
        set16(h, 0, static_cast<std::uint32_t>(h.size()));
        set16(h, crcAt, crc16(h));
    } else {
        throw std::invalid_argument("LZH header level must be 0, 1 or 2");
    }
    return h + data;
}

} // namespace

std::string lzhArchive(const ArchiveEntries& entries, int level) {
    std::string out;
    for (const ArchiveEntry& e : entries)
        out += lzhEntry(e, level);
    // A zero where the next header's size would start marks the end of the archive.
    out += '\0';
    return out;
}

std::string tarArchive(const ArchiveEntries& entries) {
    std::string out;
    archive* a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    // Stops libarchive from converting the names to UTF-8, so CP932 bytes pass through unchanged.
    archive_write_set_options(a, "hdrcharset=BINARY");
    // A last block of 1 byte means the output is not padded to a full block.
    archive_write_set_bytes_in_last_block(a, 1);
    // libarchive hands its output here with the address of out as the client data; returning n
    // reports all of it as taken.
    auto write = [](archive*, void* to, const void* buf, std::size_t n) -> la_ssize_t {
        static_cast<std::string*>(to)->append(static_cast<const char*>(buf), n);
        return static_cast<la_ssize_t>(n);
    };
    if (archive_write_open2(a, &out, nullptr, write, nullptr, nullptr) != ARCHIVE_OK)
        throw std::runtime_error(archive_error_string(a));
    for (const ArchiveEntry& e : entries) {
        archive_entry* ae = archive_entry_new();
        archive_entry_copy_pathname(ae, e.name.c_str());
        archive_entry_set_mtime(ae, kUnixTime, 0);
        if (e.type == Type::Hardlink) {
            archive_entry_copy_hardlink(ae, e.content.c_str());
            archive_entry_set_mode(ae, 0100644);
        } else {
            archive_entry_set_mode(ae, unixMode(e.type));
            if (e.type == Type::Symlink) archive_entry_copy_symlink(ae, e.content.c_str());
            // The size has to be set before the header is written, because the tar header records
            // it and it bounds the data that follows.
            if (e.type == Type::File)
                archive_entry_set_size(ae, static_cast<la_int64_t>(e.content.size()));
        }
        if (archive_write_header(a, ae) != ARCHIVE_OK)
            throw std::runtime_error(archive_error_string(a));
        if (e.type == Type::File && !e.content.empty())
            archive_write_data(a, e.content.data(), e.content.size());
        archive_entry_free(ae);
    }
    // Closing writes the end of the archive through the callback, so out is complete only after
    // this.
    archive_write_close(a);
    archive_write_free(a);
    return out;
}

std::string exeStub(std::size_t size) {
    // Never shorter than the 64 bytes of an MS-DOS header, even when a smaller size is asked for.
    std::string s(size < 64 ? 64 : size, '\0');
    s[0] = 'M';
    s[1] = 'Z';
    const std::string note = "This program cannot be run in DOS mode.";
    // The note is cut to the room left, so the length does not change: a size of 70 keeps "This
    // p", and 64 keeps nothing.
    s.replace(64, std::min(note.size(), s.size() - 64), note.substr(0, s.size() - 64));
    return s;
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Catches a failed open as well, since writing to a stream that did not open leaves it failed.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

} // namespace teien::test
