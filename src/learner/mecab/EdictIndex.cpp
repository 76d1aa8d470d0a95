// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "learner/mecab/EdictIndex.h"

#include "learner/mecab/EdictLine.h"
#include "learner/mecab/IndexBuild.h"
#include "learner/mecab/IndexFiles.h"

#include <algorithm>
#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

namespace fs = std::filesystem;

namespace teien::learner {

namespace {

// More entries under one key than EDICT has: a damaged count reads no further.
constexpr std::uint64_t kMostRefs = 4096;

std::uint32_t number(const std::string& bytes, std::size_t i) {
    std::uint32_t v = 0;
    if (i < bytes.size() / 4) std::memcpy(&v, bytes.data() + i * 4, 4);
    return v;
}

// Read in chunks: checking the index takes a megabyte of the program's memory, not the file.
bool bodyMatches(int fd, const index::Header& h) {
    XXH3_state_t* state = XXH3_createState();
    XXH3_64bits_reset(state);
    std::vector<char> chunk(1 << 20);
    bool ok = true;
    for (std::uint64_t at = 0; ok && at < h.bodySize;) {
        const auto n = std::size_t(std::min<std::uint64_t>(chunk.size(), h.bodySize - at));
        ok = readAllAt(fd, chunk.data(), n, sizeof h + at);
        XXH3_64bits_update(state, chunk.data(), n);
        at += n;
    }
    ok = ok && XXH3_64bits_digest(state) == h.bodyHash;
    XXH3_freeState(state);
    return ok;
}

bool regionFits(const index::Region& r, std::uint64_t fileSize, std::uint64_t unit) {
    return r.offset >= sizeof(index::Header) && r.offset <= fileSize &&
           r.size <= fileSize - r.offset && r.size % unit == 0;
}

// The header of the index open at fd, when it is whole and made from source.
bool headerMatches(int fd, const SourceFile& source, index::Header& h) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const auto size = std::uint64_t(st.st_size);
    if (size < sizeof h || !readAllAt(fd, reinterpret_cast<char*>(&h), sizeof h, 0)) return false;
    const std::uint64_t keys = h.keys.size / index::kKeyBytes;
    return std::memcmp(h.magic, index::kMagic, sizeof h.magic) == 0 &&
           h.sourceSize == source.size && h.sourceMtimeNs == source.mtimeNs &&
           h.sourceDevice == source.device && h.sourceInode == source.inode &&
           h.bodySize == size - sizeof h && regionFits(h.lines, size, 1) &&
           regionFits(h.places, size, index::kPlaceBytes) && regionFits(h.keyText, size, 1) &&
           regionFits(h.keys, size, index::kKeyBytes) &&
           regionFits(h.refs, size, index::kRefBytes) && regionFits(h.sampleText, size, 1) &&
           regionFits(h.sampleEnds, size, 4) &&
           h.sampleEnds.size / 4 == (keys + index::kSampleStep - 1) / index::kSampleStep;
}

} // namespace

// The index at file when it is good, else a new one, kept there when the folder takes it.
bool EdictIndex::openOrMake(const SourceFile& edict, const fs::path& file, std::string& failure) {
    fd_ = openIndex(file);
    if (fd_ >= 0 && usable(edict)) return true;
    if (fd_ >= 0) ::close(fd_);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    fs::path tmp;
    fd_ = createTemporary(file, tmp);
    // With no cache to keep it in, the index is made for this run only.
    const bool kept = fd_ >= 0;
    if (!kept) fd_ = ::memfd_create("teien-edict-index", MFD_CLOEXEC);
    if (fd_ < 0) {
        failure = "EDICT's index could not be made: " + std::string(std::strerror(errno));
        return false;
    }
    const bool built = buildIndex(edict, fd_, failure);
    if (kept) {
        if (built && ::fsync(fd_) == 0)
            replaceWith(file, tmp);
        else
            ::unlink(tmp.c_str());
    }
    // What was just written is checked as any other index: never trusted unread.
    if (!built || !usable(edict)) {
        if (failure.empty()) failure = "EDICT's index could not be made";
        return false;
    }
    return true;
}

bool EdictIndex::usable(const SourceFile& edict) {
    if (!headerMatches(fd_, edict, h_) || !bodyMatches(fd_, h_)) return false;
    keyCount_ = h_.keys.size / index::kKeyBytes;
    return readSamples();
}

std::unique_ptr<EdictIndex> EdictIndex::open(const fs::path& source, const fs::path& folder,
                                             std::string& failure) {
    SourceFile edict;
    if (!openSource(source, edict, failure)) return nullptr;
    std::unique_ptr<EdictIndex> out(new EdictIndex);
    if (!out->openOrMake(edict, folder / index::kFileName, failure)) return nullptr;
    return out;
}

EdictIndex::~EdictIndex() {
    if (fd_ >= 0) ::close(fd_);
}

bool EdictIndex::readSamples() {
    std::string ends;
    sampleEnds_.clear();
    if (!read(h_.sampleText, 0, h_.sampleText.size, sampleText_) ||
        !read(h_.sampleEnds, 0, h_.sampleEnds.size, ends))
        return false;
    sampleEnds_.resize(ends.size() / 4);
    for (std::size_t i = 0; i < sampleEnds_.size(); ++i) {
        sampleEnds_[i] = number(ends, i);
        if (sampleEnds_[i] > sampleText_.size() || (i > 0 && sampleEnds_[i] < sampleEnds_[i - 1]))
            return false;
    }
    return true;
}

bool EdictIndex::read(const index::Region& r, std::uint64_t offset, std::uint64_t size,
                      std::string& out) const {
    if (offset > r.size || size > r.size - offset) return false;
    out.resize(std::size_t(size));
    return readAllAt(fd_, out.data(), out.size(), r.offset + offset);
}

std::string EdictIndex::line(std::uint32_t n) const {
    std::string place, text;
    if (!read(h_.places, std::uint64_t(n) * index::kPlaceBytes, index::kPlaceBytes, place) ||
        !read(h_.lines, number(place, 0), number(place, 1), text))
        return {};
    return text;
}

std::vector<Entry> EdictIndex::find(std::string_view key) const {
    std::vector<Entry> out;
    // The block that holds key, if any does: the one after the last sample not above it.
    auto sample = [this](std::size_t i) {
        const std::size_t begin = i == 0 ? 0 : sampleEnds_[i - 1];
        return std::string_view(sampleText_).substr(begin, sampleEnds_[i] - begin);
    };
    std::size_t low = 0, high = sampleEnds_.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (sample(mid) <= key)
            low = mid + 1;
        else
            high = mid;
    }
    if (low == 0) return out;
    const std::uint64_t first = (low - 1) * index::kSampleStep;
    const std::uint64_t count = std::min(index::kSampleStep, keyCount_ - first);
    std::string records, text;
    if (!read(h_.keys, first * index::kKeyBytes, count * index::kKeyBytes, records)) return out;
    // The block's keys lie together in the keys' text, in their order.
    const std::uint64_t textBegin = number(records, 0);
    const std::uint64_t textEnd =
        std::uint64_t(number(records, 4 * (count - 1))) + number(records, 4 * (count - 1) + 1);
    if (textEnd < textBegin || !read(h_.keyText, textBegin, textEnd - textBegin, text)) return out;
    auto keyAt = [&](std::uint64_t k) {
        const std::uint64_t offset = number(records, 4 * k), length = number(records, 4 * k + 1);
        if (offset < textBegin || offset - textBegin > text.size() ||
            length > text.size() - (offset - textBegin))
            return std::string_view();
        return std::string_view(text).substr(offset - textBegin, length);
    };
    std::uint64_t k = 0, end = count;
    while (k < end) {
        const std::uint64_t mid = k + (end - k) / 2;
        if (keyAt(mid) < key)
            k = mid + 1;
        else
            end = mid;
    }
    if (k == count || keyAt(k) != key) return out;
    std::string refs;
    const std::uint64_t refCount = std::min<std::uint64_t>(number(records, 4 * k + 3), kMostRefs);
    if (!read(h_.refs, std::uint64_t(number(records, 4 * k + 2)) * index::kRefBytes,
              refCount * index::kRefBytes, refs))
        return out;
    for (std::size_t r = 0; r < refCount; ++r) {
        Entry e = readEdictEntry(line(number(refs, r)));
        if (!e.headword.empty()) out.push_back(std::move(e));
    }
    return out;
}

} // namespace teien::learner
