// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "learner/mecab/IndexBuild.h"

#include "learner/mecab/EdictLine.h"
#include "learner/mecab/IndexFormat.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <unistd.h>
#include <vector>
#include <xxhash.h>

namespace teien::learner {

namespace {

// Converts EDICT from EUC-JP to UTF-8 and writes it to a file with the tables that let a key be
// found by binary search. buildIndex leaves room for the header, then feeds whole lines to a
// Builder, which writes each entry's text at once and keeps its place and keys in memory. finish
// then sorts the keys, writes the tables behind the text and fills in the header last, since only
// then are the sizes and the hash known. The layout must stay in step with the reading side in
// EdictIndex.cpp.
constexpr std::size_t kChunk = 1 << 20;

// The body as it is written: buffered, counted and hashed on the way.
class BodyWriter {
  public:
    explicit BodyWriter(int fd) : fd_(fd), state_(XXH3_createState()) { XXH3_64bits_reset(state_); }
    ~BodyWriter() { XXH3_freeState(state_); }
    void put(const void* bytes, std::size_t size) {
        buffer_.append(static_cast<const char*>(bytes), size);
        if (buffer_.size() >= kChunk) flush();
    }
    // Written in the machine's own byte order, as EdictIndex::number reads it back.
    void put32(std::uint32_t v) { put(&v, 4); }
    // After a failed write ok_ stays false and nothing more is written, so callers of put need not
    // check: the flush in finish reports a failure from any earlier point.
    bool flush() {
        XXH3_64bits_update(state_, buffer_.data(), buffer_.size());
        ok_ = ok_ && writeAll(fd_, buffer_.data(), buffer_.size());
        written_ += buffer_.size();
        buffer_.clear();
        return ok_;
    }
    // Where the next byte goes, from the start of the file.
    std::uint64_t at() const { return sizeof(index::Header) + written_ + buffer_.size(); }
    // Covers only what has been flushed, while size also counts the buffer; the two agree only
    // right after a flush.
    std::uint64_t hash() const { return XXH3_64bits_digest(state_); }
    std::uint64_t size() const { return written_ + buffer_.size(); }

  private:
    int fd_;
    XXH3_state_t* state_;
    std::string buffer_;
    std::uint64_t written_ = 0;
    bool ok_ = true;
};

// A key as read: its text in the arena, the line it names, whether that line is common.
struct KeyRef {
    // Offsets, not views, because the arena may move as it grows.
    std::uint32_t text, length, line;
    bool common;
};

class Converter {
  public:
    Converter() : cd_(iconv_open("UTF-8", "EUC-JP")) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // False for a line that is not EUC-JP: it is left out.
    bool convert(std::string_view in, std::string& out) {
        // Puts the converter back in its initial state, so a line that failed halfway does not
        // affect the next.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // Twice the input is enough: a kanji of two bytes in EUC-JP takes three in UTF-8, so five
        // of them go from 10 bytes to 15, with 28 at hand. What is left over is cut off below.
        out.resize(in.size() * 2 + 8);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size(), dstLeft = out.size();
        char* dst = out.data();
        if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1))
            return false;
        out.resize(out.size() - dstLeft);
        return true;
    }

  private:
    iconv_t cd_;
};

class Builder {
  public:
    explicit Builder(int out) : body_(out) {}

    void line(std::string_view euc) {
        if (!euc.empty() && euc.back() == '\r') euc.remove_suffix(1);
        // The first line is EDICT's own header.
        if (lines_++ == 0 || !converter_.convert(euc, utf8_)) return;
        EdictHead head;
        if (!readEdictHead(utf8_, head)) return;
        // Only lines that are kept get a number, taken from the two values each has in places_:
        // with four values there, the next line is number 2.
        const auto number = std::uint32_t(places_.size() / 2);
        // The text is the first thing in the body, so the body's size so far is also the offset
        // within the lines region. It must be read before the text is put.
        places_.push_back(std::uint32_t(body_.size()));
        places_.push_back(std::uint32_t(utf8_.size()));
        body_.put(utf8_.data(), utf8_.size());
        key(head.headword, number, head.common);
        // A reading equal to the headword would list the same line twice under one key.
        if (!head.reading.empty() && head.reading != head.headword)
            key(head.reading, number, head.common);
    }

    // To be called once, after the last line. Each region's offset is taken with at() just before
    // its bytes are put, so the order of these steps is the layout of the file.
    bool finish(const SourceFile& source, int out, std::string& failure) {
        index::Header h{};
        std::memcpy(h.magic, index::kMagic, sizeof h.magic);
        h.sourceSize = source.size;
        h.sourceMtimeNs = source.mtimeNs;
        h.sourceDevice = source.device;
        h.sourceInode = source.inode;
        h.lines = {sizeof(index::Header), body_.size()};
        h.places = {body_.at(), places_.size() * 4};
        for (std::uint32_t v : places_)
            body_.put32(v);
        // Byte order of the text is what the search in EdictIndex::find needs. Within one key
        // common lines come first, then the order in EDICT, and find returns them so without
        // sorting.
        std::sort(keys_.begin(), keys_.end(), [this](const KeyRef& a, const KeyRef& b) {
            const int c = text(a).compare(text(b));
            if (c != 0) return c < 0;
            return a.common != b.common ? a.common : a.line < b.line;
        });
        // The keys' text, once per key, and the keys with their refs.
        std::vector<std::uint32_t> records, refs;
        std::string keyText;
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            if (i == 0 || text(keys_[i]) != text(keys_[i - 1])) {
                records.insert(records.end(), {std::uint32_t(keyText.size()), keys_[i].length,
                                               std::uint32_t(refs.size()), 0});
                keyText += text(keys_[i]);
            }
            // The last of the record's four numbers is its count of refs.
            ++records.back();
            refs.push_back(keys_[i].line);
        }
        h.keyText = {body_.at(), keyText.size()};
        body_.put(keyText.data(), keyText.size());
        h.keys = {body_.at(), records.size() * 4};
        for (std::uint32_t v : records)
            body_.put32(v);
        h.refs = {body_.at(), refs.size() * 4};
        for (std::uint32_t v : refs)
            body_.put32(v);
        // Must come before hash(), which would otherwise miss the bytes still in the buffer.
        if (!body_.flush()) {
            failure = std::string("EDICT's index could not be written: ") + std::strerror(errno);
            return false;
        }
        h.bodySize = body_.size();
        h.bodyHash = body_.hash();
        // Written at offset 0 over the blank header, whatever the file's position is by now.
        if (::pwrite(out, &h, sizeof h, 0) != ssize_t(sizeof h)) {
            failure = std::string("EDICT's index could not be written: ") + std::strerror(errno);
            return false;
        }
        return true;
    }

    bool converts() const { return converter_.ok(); }
    // Offsets into the text and the arena are kept in 32 bits. The limit lies 256 MiB below 2^32,
    // which leaves room for what is added between two checks.
    bool tooLarge() const { return body_.size() + keyArena_.size() > 0xF0000000u; }

  private:
    // The text is copied to the arena because utf8_, which it points into, is overwritten by the
    // next line. Repeated keys are stored again here and merged in finish.
    void key(std::string_view text, std::uint32_t line, bool common) {
        keys_.push_back(
            {std::uint32_t(keyArena_.size()), std::uint32_t(text.size()), line, common});
        keyArena_ += text;
    }
    // The view holds only while the arena does not grow, so it is for use once all lines are in.
    std::string_view text(const KeyRef& k) const {
        return std::string_view(keyArena_).substr(k.text, k.length);
    }

    BodyWriter body_;
    Converter converter_;
    std::string utf8_, keyArena_;
    std::vector<std::uint32_t> places_;
    std::vector<KeyRef> keys_;
    std::size_t lines_ = 0;
};

} // namespace

bool buildIndex(const SourceFile& source, int out, std::string& failure) {
    // The header's place, filled in last.
    const index::Header blank{};
    // Moves the file's position past the header, so that the body is written right behind it.
    if (!writeAll(out, reinterpret_cast<const char*>(&blank), sizeof blank)) {
        failure = std::string("EDICT's index could not be written: ") + std::strerror(errno);
        return false;
    }
    Builder builder(out);
    if (!builder.converts()) {
        failure = "EUC-JP cannot be converted on this system";
        return false;
    }
    std::string pending;
    std::vector<char> chunk(kChunk);
    std::uint64_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(source.fd, chunk.data(), chunk.size(), off_t(offset));
        // Interrupted by a signal before anything was read: the same offset is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failure = std::string("EDICT cannot be read: ") + std::strerror(errno);
            return false;
        }
        offset += std::uint64_t(n);
        if (n == 0 || offset > kLargestSource) break;
        pending.append(chunk.data(), std::size_t(n));
        std::size_t start = 0;
        // Hands on whole lines only and keeps the rest for the next chunk: "ab\ncd" followed by
        // "e\n" gives the lines "ab" and "cde". This also keeps a character of several bytes from
        // being cut at a chunk's end.
        for (std::size_t nl; (nl = pending.find('\n', start)) != pending.npos; start = nl + 1)
            builder.line(std::string_view(pending).substr(start, nl - start));
        pending.erase(0, start);
        if (builder.tooLarge()) break;
    }
    // The last line may have no newline after it.
    if (!pending.empty()) builder.line(pending);
    // Asked again because the loop may have ended for this very reason, and the last line may have
    // added to the size.
    if (builder.tooLarge()) {
        failure = "EDICT is too large to index";
        return false;
    }
    return builder.finish(source, out, failure);
}

} // namespace teien::learner
