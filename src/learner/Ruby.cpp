// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "learner/Ruby.h"

#include "learner/Kana.h"

namespace teien::learner {

namespace {

// A run of kanji, or of the other characters, which must be read as written.
struct Segment {
    std::size_t begin = 0, end = 0; // bytes of the surface
    bool kanji = false;
    std::u32string kana; // hiragana, for the others
};

std::u32string codePoints(std::string_view text) {
    std::u32string out;
    for (std::size_t at = 0; at < text.size();)
        out += nextCodePoint(text, at);
    return out;
}

std::string utf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text)
        appendUtf8(out, c);
    return out;
}

// Cuts the surface wherever kanji and other characters meet, so neighbouring segments always
// differ in kind: 食べ物 gives 食, べ and 物. The offsets are bytes, while kana is counted in code
// points.
std::vector<Segment> segments(std::string_view surface) {
    std::vector<Segment> out;
    for (std::size_t at = 0; at < surface.size();) {
        const std::size_t begin = at;
        const char32_t c = nextCodePoint(surface, at);
        const bool kanji = isKanji(c);
        if (out.empty() || out.back().kanji != kanji) out.push_back({begin, begin, kanji, {}});
        out.back().end = at;
        // Put in hiragana because the reading it is compared with is hiragana.
        if (!kanji) out.back().kana += codePoints(toHiragana(surface.substr(begin, at - begin)));
    }
    return out;
}

// Finds how the reading splits among the segments; stops at the second way, for then the
// split is a guess. lengths holds the first way found.
class Aligner {
  public:
    Aligner(const std::vector<Segment>& segments, std::u32string_view reading)
        : segments_(segments), reading_(reading), trial_(segments.size()) {}
    // Gives 0, 1 or 2, where 2 means more than one. Call it once, and before lengths: the count is
    // not reset, and lengths is empty until a way is found.
    int ways() {
        walk(0, 0);
        return ways_;
    }
    const std::vector<std::size_t>& lengths() const { return found_; }

  private:
    // Places segment k at code point at of the reading and goes on with the next. For 食べ物 read
    // たべもの, 食 takes た, べ matches, and 物 must take もの to reach the end, giving lengths 1, 1, 2. If
    // 食 takes more, no べ follows, so this is the only way.
    void walk(std::size_t k, std::size_t at) {
        if (ways_ > 1) return;
        if (k == segments_.size()) {
            if (at == reading_.size() && ++ways_ == 1) found_ = trial_;
            return;
        }
        const Segment& s = segments_[k];
        if (!s.kanji) {
            // at never passes the reading's end, as substr needs: a kana segment moves on only
            // after a full match, and the loop for kanji stops at the end.
            if (reading_.substr(at, s.kana.size()) != s.kana) return;
            trial_[k] = s.kana.size();
            walk(k + 1, at + s.kana.size());
            return;
        }
        // Starts at 1, since each run of kanji must be read as something.
        for (std::size_t length = 1; at + length <= reading_.size(); ++length) {
            trial_[k] = length;
            walk(k + 1, at + length);
        }
    }
    const std::vector<Segment>& segments_;
    std::u32string_view reading_;
    std::vector<std::size_t> trial_, found_;
    int ways_ = 0;
};

} // namespace

void alignReading(std::string_view surface, std::string_view reading, std::size_t offset,
                  std::vector<Ruby>& out) {
    const std::vector<Segment> parts = segments(surface);
    const std::u32string read = codePoints(reading);
    Aligner aligner(parts, read);
    if (aligner.ways() == 1) {
        std::size_t at = 0;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            const std::size_t length = aligner.lengths()[k];
            if (parts[k].kanji)
                out.push_back({offset + parts[k].begin, offset + parts[k].end,
                               utf8(std::u32string_view(read).substr(at, length))});
            at += length;
        }
        return;
    }
    // No split or several: the span from the first kanji to the last gets one reading, with the
    // kana outside it taken off. A kanji, き and a kanji read かききく could split as か/き/きく or かき/き/く,
    // so all three share かききく.
    std::size_t first = 0, last = parts.size();
    while (first < parts.size() && !parts[first].kanji)
        ++first;
    while (last > first && !parts[last - 1].kanji)
        --last;
    if (first == last) return;
    std::u32string_view middle = read;
    // The kana in front come off before those behind, so the same characters of the reading cannot
    // serve for both. A mismatch on either side means the reading does not fit the surface, and
    // nothing is added.
    for (std::size_t k = 0; k < first; ++k) {
        if (!middle.starts_with(parts[k].kana)) return;
        middle.remove_prefix(parts[k].kana.size());
    }
    for (std::size_t k = parts.size(); k-- > last;) {
        if (!middle.ends_with(parts[k].kana)) return;
        middle.remove_suffix(parts[k].kana.size());
    }
    if (middle.empty()) return;
    out.push_back({offset + parts[first].begin, offset + parts[last - 1].end, utf8(middle)});
}

// The tokens must come from this same line, as their offsets cut it. Those without a reading or
// without kanji add nothing.
std::vector<Ruby> findReadings(std::string_view line, const std::vector<Token>& tokens) {
    std::vector<Ruby> out;
    for (const Token& t : tokens) {
        if (t.reading.empty()) continue;
        const std::string_view surface = line.substr(t.begin, t.end - t.begin);
        if (hasKanji(surface)) alignReading(surface, t.reading, t.begin, out);
    }
    return out;
}

} // namespace teien::learner
