// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "translation/PackCache.h"

#include "library/UserFolders.h"
#include "platform/GameFolder.h"

#include <cstring>
#include <xxhash.h>

namespace teien::translation {

namespace {

// Stores a parsed pack as one binary file and restores it later. PackCacheFile names the file by a
// hash of text.po's bytes, so changed text leads to another name, not to stale entries.
// WritePackCache lays down the magic, two texts, a count and the entries; ReadPackCache takes them
// back through Reader in the same order, so the two must change together. A new layout needs a new
// magic, or older files would be misread.
constexpr char kMagic[8] = {'T', 'E', 'I', 'E', 'N', 'P', 'K', '1'};

// Copied in the machine's own byte order, just as Reader::number reads it back.
void put(std::string& out, std::uint64_t v) {
    char b[8];
    std::memcpy(b, &v, 8);
    out.append(b, 8);
}

void put(std::string& out, const std::string& s) {
    put(out, std::uint64_t(s.size()));
    out += s;
}

// Keeps at_ at or below the size, so its subtractions cannot wrap. The bytes are held by reference
// and must outlive it.
class Reader {
  public:
    Reader(const std::string& bytes, std::size_t from) : b_(bytes), at_(from) {}
    bool number(std::uint64_t& v) {
        if (b_.size() - at_ < 8) return false;
        std::memcpy(&v, b_.data() + at_, 8);
        at_ += 8;
        return true;
    }
    bool text(std::string& s) {
        std::uint64_t n = 0;
        if (!number(n) || n > b_.size() - at_) return false;
        s.assign(b_, at_, n);
        at_ += n;
        return true;
    }
    bool atEnd() const { return at_ == b_.size(); }

  private:
    const std::string& b_;
    std::size_t at_;
};

} // namespace

std::filesystem::path PackCacheFile(const std::string& textPoBytes) {
    char name[40];
    std::snprintf(
        name, sizeof name, "%016llx.pack",
        static_cast<unsigned long long>(XXH3_64bits(textPoBytes.data(), textPoBytes.size())));
    return library::cacheDir() / "translations" / name;
}

bool ReadPackCache(const std::filesystem::path& file, Pack& pack) {
    std::string bytes;
    try {
        bytes = readFileBytes(file);
    } catch (const std::system_error&) {
        return false;
    }
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return false;
    Reader in(bytes, sizeof kMagic);
    std::uint64_t count = 0;
    // Filled apart from pack and moved over only after the last check, so a damaged cache leaves
    // pack as it was.
    Pack read;
    if (!in.text(read.scenarioKey) || !in.text(read.headerLanguage) || !in.number(count))
        return false;
    // An entry takes at least 32 bytes: offset, hash, flags and text length, 8 each. The cap keeps
    // a damaged count from reserving more than the file could hold.
    read.entries.reserve(std::size_t(std::min<std::uint64_t>(count, bytes.size() / 32)));
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t offset = 0, flags = 0;
        PackEntry e;
        if (!in.number(offset) || !in.number(e.sourceHash) || !in.number(flags) ||
            !in.text(e.translation))
            return false;
        e.fuzzy = flags & 1;
        e.scenarioLine = int(flags >> 1);
        read.entries.insert_or_assign(std::size_t(offset), std::move(e));
    }
    if (!in.atEnd()) return false;
    pack.scenarioKey = std::move(read.scenarioKey);
    pack.headerLanguage = std::move(read.headerLanguage);
    pack.entries = std::move(read.entries);
    return true;
}

bool WritePackCache(const std::filesystem::path& file, const Pack& pack) {
    std::string out(kMagic, sizeof kMagic);
    put(out, pack.scenarioKey);
    put(out, pack.headerLanguage);
    put(out, std::uint64_t(pack.entries.size()));
    for (const auto& [offset, e] : pack.entries) {
        put(out, std::uint64_t(offset));
        put(out, e.sourceHash);
        put(out, (std::uint64_t(std::max(0, e.scenarioLine)) << 1) | (e.fuzzy ? 1 : 0));
        put(out, e.translation);
    }
    try {
        std::filesystem::create_directories(file.parent_path());
        writeFileAtomically(file, out);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace teien::translation
