// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/ReadRecord.h"

#include "platform/GameFolder.h"
#include "platform/SmallFile.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <algorithm>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace teien::comforts {

namespace {

// KEY.dat: the 8 bytes "TEIENRD" and a NUL, the version (u32, little-endian), the scenario's line
// count (u64, little-endian), then one bit a line, line i in bit i % 8 of byte i / 8.
constexpr char kMagic[8] = {'T', 'E', 'I', 'E', 'N', 'R', 'D', '\0'};
constexpr std::uint32_t kVersion = 1;
// 20 bytes, so the record of a 10-line scenario is 22 bytes long.
constexpr std::size_t kHeader = 8 + 4 + 8;

// Rounds up: 8 lines need 1 byte, 10 lines need 2, no lines need none.
std::size_t bitmapBytes(std::size_t lines) {
    return (lines + 7) / 8;
}

// Goes from the last byte to the first, so the byte at `at` ends up lowest: 01 00 00 00 reads as
// 1. The cast keeps bytes from 0x80 up from being sign-extended. The caller must have checked that
// at + size lies within bytes.
std::uint64_t readLE(const std::string& bytes, std::size_t at, int size) {
    std::uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

// The inverse of readLE: the lowest byte goes out first, and any bits beyond size bytes are
// dropped.
void appendLE(std::string& out, std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i, v >>= 8)
        out += static_cast<char>(v & 0xFF);
}

// Calls line(start) for the start of each line, as LineReader::readLine walks them.
template <class F> void forEachLineStart(const std::string& bytes, F line) {
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t pos = 0;
    // A CR at the very end starts no further line: "a\r\nb\r\n" gives the starts 0 and 3. An LF
    // without a CR before it is no break, and empty input has no lines.
    while (pos < size) {
        line(pos);
        const void* cr = std::memchr(data + pos, '\r', size - pos);
        if (!cr) break;
        pos = static_cast<std::size_t>(static_cast<const char*>(cr) - data) + 1;
        if (pos < size && data[pos] == '\n') ++pos;
    }
}

// Uses the same walk as ScenarioLines, so the numbers from lineAt fit the count kept in the
// record.
std::size_t countLines(const std::string& bytes) {
    std::size_t n = 0;
    forEachLineStart(bytes, [&](std::size_t) { ++n; });
    return n;
}

// Why the file cannot be this scenario's record; empty when it can.
std::string fault(const std::string& bytes, std::size_t lines) {
    // The size comes first because the checks below read at fixed positions in the header.
    if (bytes.size() < kHeader) return "shorter than its header";
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return "not a read record";
    const std::uint64_t version = readLE(bytes, 8, 4);
    if (version != kVersion) return "version " + std::to_string(version);
    const std::uint64_t count = readLE(bytes, 12, 8);
    if (count != lines)
        return std::to_string(count) + " lines for a scenario of " + std::to_string(lines);
    // An exact match is required, which also guarantees that open can copy the whole bitmap out of
    // bytes.
    if (bytes.size() != kHeader + bitmapBytes(lines))
        return std::to_string(bytes.size()) + " bytes for " + std::to_string(lines) + " lines";
    return {};
}

} // namespace

ScenarioLines::ScenarioLines(const std::string& bytes) {
    forEachLineStart(bytes, [&](std::size_t start) { starts_.push_back(start); });
}

std::size_t ScenarioLines::lineAt(std::size_t offset) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return after == starts_.begin() ? 0 : static_cast<std::size_t>(after - starts_.begin()) - 1;
}

std::string ReadRecord::keyOf(const std::string& scenarioBytes) {
    const QByteArray hash = QCryptographicHash::hash(
        QByteArrayView(scenarioBytes.data(), static_cast<qsizetype>(scenarioBytes.size())),
        QCryptographicHash::Sha256);
    // The first 16 bytes of the hash as hex give a 32-character key that can be used as a file
    // name.
    return hash.left(16).toHex().toStdString();
}

ReadRecord ReadRecord::open(const fs::path& folder, const std::string& scenarioBytes,
                            const std::function<void(const std::string&)>& warn) {
    ReadRecord r;
    const std::string key = keyOf(scenarioBytes);
    r.file_ = folder / (key + ".dat");
    r.lines_ = countLines(scenarioBytes);
    r.bits_.assign(bitmapBytes(r.lines_), 0);

    std::string bytes;
    std::string why;
    try {
        // Room past the record's size to tell how long a wrong one is.
        bytes = readSmallFile(r.file_, kHeader + r.bits_.size() + kSmallFileBytes);
        why = fault(bytes, r.lines_);
    } catch (const std::system_error& e) {
        // No record yet, or no folder for one: nothing to set aside.
        if (e.code() == std::errc::no_such_file_or_directory ||
            e.code() == std::errc::not_a_directory)
            return r;
        why = e.code().message();
    }
    if (why.empty()) {
        // fault has already matched the size, so the copy stays inside bytes. The record is not
        // dirty after this, as it equals its file.
        std::memcpy(r.bits_.data(), bytes.data() + kHeader, r.bits_.size());
        // Bits past the last line mean nothing; keep them clear so a rewrite is byte-exact.
        if (r.lines_ % 8) r.bits_.back() &= static_cast<std::uint8_t>((1u << (r.lines_ % 8)) - 1);
        return r;
    }
    const fs::path bad = folder / (key + ".dat.bad");
    std::error_code ec;
    // An earlier .bad is removed first so that it cannot block the rename; only the latest damaged
    // file is kept. The rename sets ec anew, so the test below is about the rename alone.
    fs::remove_all(bad, ec);
    fs::rename(r.file_, bad, ec);
    if (ec)
        warn("read record " + r.file_.string() + " is damaged (" + why +
             ") and could not be set aside (" + ec.message() + "); it is started afresh");
    else
        warn("read record " + r.file_.string() + " is damaged (" + why + "); it is kept as " +
             bad.filename().string() + " and started afresh");
    // All bits are clear and the record is not dirty, so no new file is written until a line is
    // marked.
    return r;
}

bool ReadRecord::isRead(std::size_t line) const {
    return line < lines_ && (bits_[line / 8] >> (line % 8) & 1);
}

void ReadRecord::markRead(std::size_t line) {
    if (line >= lines_) return;
    const auto bit = static_cast<std::uint8_t>(1u << (line % 8));
    // A line already marked does not make the record dirty, so rereading old text causes no write.
    if (bits_[line / 8] & bit) return;
    bits_[line / 8] |= bit;
    dirty_ = true;
}

bool ReadRecord::save() {
    if (!dirty_) return true;
    std::string bytes;
    bytes.reserve(kHeader + bits_.size());
    bytes.append(kMagic, sizeof kMagic);
    appendLE(bytes, kVersion, 4);
    appendLE(bytes, lines_, 8);
    bytes.append(reinterpret_cast<const char*>(bits_.data()), bits_.size());
    std::error_code ec;
    // The result is not looked at: whether the save worked is decided by the write below.
    fs::create_directories(file_.parent_path(), ec);
    try {
        writeFileAtomically(file_, bytes);
    } catch (const std::system_error&) {
        return false;
    }
    // Cleared only once the write has returned, so a failed save is tried again by the next call.
    dirty_ = false;
    return true;
}

} // namespace teien::comforts
