// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "learner/mecab/EdictIndex.h"

#include "learner/mecab/EdictLine.h"
#include "learner/mecab/IndexBuild.h"
#include "learner/mecab/IndexFiles.h"
#include "learner/mecab/IndexFormat.h"

#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <xxhash.h>

namespace fs = std::filesystem;

namespace teien::learner {

namespace {

// Read through a small buffer, not through the map: checking the index does not make the
// whole of it part of the program's memory.
bool bodyMatches(int fd, const index::Header& h) {
    XXH3_state_t* state = XXH3_createState();
    XXH3_64bits_reset(state);
    std::vector<char> chunk(1 << 20);
    bool ok = true;
    for (std::uint64_t at = 0; ok && at < h.bodySize;) {
        const auto n = std::size_t(std::min<std::uint64_t>(chunk.size(), h.bodySize - at));
        // The hash covers the body alone, so reading starts behind the header. A failed read ends
        // the loop and makes the result false whatever the digest is.
        ok = readAllAt(fd, chunk.data(), n, sizeof h + at);
        XXH3_64bits_update(state, chunk.data(), n);
        at += n;
    }
    ok = ok && XXH3_64bits_digest(state) == h.bodyHash;
    XXH3_freeState(state);
    return ok;
}

// The size is compared with what is left after the offset, because offset + size could wrap round.
// In a file of 1000 bytes, offset 900 with a size of 2^64 - 50 would add up to 850 and seem to
// fit; against the 100 bytes left it is refused. The unit keeps out regions that end in part of a
// record.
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
    // EDICT counts as unchanged only while size, time, device and inode all agree, so a copy put
    // in its place brings a new index even with the same size and time. The body must fill the
    // file exactly, which refuses a file cut short or grown.
    return std::memcmp(h.magic, index::kMagic, sizeof h.magic) == 0 &&
           h.sourceSize == source.size && h.sourceMtimeNs == source.mtimeNs &&
           h.sourceDevice == source.device && h.sourceInode == source.inode &&
           h.bodySize == size - sizeof h && regionFits(h.lines, size, 1) &&
           regionFits(h.places, size, index::kPlaceBytes) && regionFits(h.keyText, size, 1) &&
           regionFits(h.keys, size, index::kKeyBytes) && regionFits(h.refs, size, index::kRefBytes);
}

} // namespace

std::unique_ptr<EdictIndex> EdictIndex::open(const fs::path& source, const fs::path& folder,
                                             std::string& failure) {
    SourceFile edict;
    if (!openSource(source, edict, failure)) return nullptr;
    const fs::path file = folder / index::kFileName;
    index::Header h{};
    int fd = openIndex(file);
    // The header goes first: it is cheap to check, and it gives bodyMatches the size and hash to
    // work with.
    if (fd >= 0 && !(headerMatches(fd, edict, h) && bodyMatches(fd, h))) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        std::error_code ec;
        // The error is not looked at here: if no temporary file can then be made, the index goes
        // into memory below.
        fs::create_directories(folder, ec);
        fs::path tmp;
        fd = createTemporary(file, tmp);
        // With no cache to keep it in, the index is made for this run only.
        const bool kept = fd >= 0;
        if (!kept) fd = ::memfd_create("teien-edict-index", MFD_CLOEXEC);
        if (fd < 0) {
            failure = "EDICT's index could not be made: " + std::string(std::strerror(errno));
            return nullptr;
        }
        const bool built = buildIndex(edict, fd, failure);
        if (kept) {
            // Synced before it takes the old index's place, so the name is not given to data that
            // may not have reached the disk. If the sync fails the name is removed, but the open
            // descriptor still serves this run.
            if (built && ::fsync(fd) == 0)
                replaceWith(file, tmp);
            else
                ::unlink(tmp.c_str());
        }
        // What was just written is checked as any other index: never trusted unread.
        if (!built || !headerMatches(fd, edict, h) || !bodyMatches(fd, h)) {
            ::close(fd);
            // buildIndex gives its own reason; this one is for an index that was written but did
            // not pass the checks.
            if (failure.empty()) failure = "EDICT's index could not be made";
            return nullptr;
        }
    }
    // The constructor is private, out of make_unique's reach.
    std::unique_ptr<EdictIndex> out(new EdictIndex);
    out->size_ = sizeof h + h.bodySize;
    // The mapping outlives the descriptor, which can be closed at once.
    void* map = ::mmap(nullptr, out->size_, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    // map_ is still null here, so the destructor unmaps nothing.
    if (map == MAP_FAILED) {
        failure = "EDICT's index could not be mapped: " + std::string(std::strerror(errno));
        return nullptr;
    }
    out->map_ = static_cast<const char*>(map);
    // region checks against size_ and adds to map_, so both must be set before these calls.
    out->lines_ = out->region(h.lines.offset, h.lines.size);
    out->places_ = out->region(h.places.offset, h.places.size);
    out->keyText_ = out->region(h.keyText.offset, h.keyText.size);
    out->keys_ = out->region(h.keys.offset, h.keys.size);
    out->refs_ = out->region(h.refs.offset, h.refs.size);
    return out;
}

EdictIndex::~EdictIndex() {
    if (map_) ::munmap(const_cast<char*>(map_), size_);
}

std::string_view EdictIndex::region(std::uint64_t offset, std::uint64_t size) const {
    if (offset > size_ || size > size_ - offset) return {};
    return std::string_view(map_ + offset, std::size_t(size));
}

// The i-th 32-bit number of a region, or 0 past its end. It is copied out with memcpy because a
// region may start at any byte: the places, for one, follow text of any length.
std::uint32_t EdictIndex::number(std::string_view r, std::uint64_t i) const {
    std::uint32_t v = 0;
    if (i < r.size() / 4) std::memcpy(&v, r.data() + i * 4, 4);
    return v;
}

std::string_view EdictIndex::line(std::uint32_t n) const {
    const std::uint32_t offset = number(places_, 2ull * n), length = number(places_, 2ull * n + 1);
    if (offset > lines_.size() || length > lines_.size() - offset) return {};
    return lines_.substr(offset, length);
}

// Relies on the order finish in IndexBuild.cpp gives: keys sorted by their bytes, and each key's
// refs with common lines first. A key's record is four numbers: text offset, text length, first
// ref and count of refs. The entries own their strings, so they may outlive the index.
std::vector<Entry> EdictIndex::find(std::string_view key) const {
    std::vector<Entry> out;
    const std::uint64_t count = keys_.size() / index::kKeyBytes;
    auto textOf = [this](std::uint64_t k) {
        const std::uint32_t offset = number(keys_, 4 * k), length = number(keys_, 4 * k + 1);
        if (offset > keyText_.size() || length > keyText_.size() - offset)
            return std::string_view();
        return keyText_.substr(offset, length);
    };
    // Finds the first key not less than the one sought. With five keys and the match at 3, mid
    // goes 2, 4, 3 and low ends at 3.
    std::uint64_t low = 0, high = count;
    while (low < high) {
        const std::uint64_t mid = low + (high - low) / 2;
        if (textOf(mid) < key)
            low = mid + 1;
        else
            high = mid;
    }
    // low equals count when every key is smaller; otherwise it may stand on the next larger key.
    if (low == count || textOf(low) != key) return out;
    // Held in 64 bits so that first + refs cannot wrap.
    const std::uint64_t first = number(keys_, 4 * low + 2), refs = number(keys_, 4 * low + 3);
    for (std::uint64_t r = first; r < first + refs && r < refs_.size() / 4; ++r) {
        Entry e = readEdictEntry(line(number(refs_, r)));
        if (!e.headword.empty()) out.push_back(std::move(e));
    }
    return out;
}

} // namespace teien::learner
