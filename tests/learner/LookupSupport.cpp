// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LookupSupport.h"

#include <algorithm>
#include <fstream>
#include <iconv.h>
#include <stdexcept>

namespace teien::test {

// Made at the first call and kept until the process ends, so the tests that use it share one
// Lookup and whatever it has loaded.
learner::Lookup& systemLookup() {
    static const auto lookup =
        learner::makeLookup({{}, {}, std::filesystem::path(TEIEN_TEST_HOME) / "edict-index"});
    return *lookup;
}

// Builds the whole text in UTF-8, converts it in one call and writes it, making the parent
// folders. A character EUC-JP lacks throws before a file is made.
void writeEdict(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::string utf8 = "　？？？ /EDICT, written by a test/\n";
    for (const std::string& l : lines)
        utf8 += l + "\n";
    // Twice the size is ample: 猫 takes three bytes in UTF-8 and two in EUC-JP, and no EUC-JP
    // character takes more than three. iconv therefore does not stop for want of room.
    std::string euc(utf8.size() * 2, '\0');
    iconv_t cd = iconv_open("EUC-JP", "UTF-8");
    // iconv moves these pointers and lowers the counts as it goes, so it gets copies, not the
    // strings' own.
    char* in = utf8.data();
    char* out = euc.data();
    std::size_t inLeft = utf8.size(), outLeft = euc.size();
    const std::size_t done = iconv(cd, &in, &inLeft, &out, &outLeft);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1)) throw std::runtime_error("not EUC-JP: " + utf8);
    // outLeft is the unused room; without this cut the file would end in NUL bytes.
    euc.resize(euc.size() - outLeft);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << euc;
}

void FakeDictionary::add(std::string headword, std::string reading, bool common,
                         std::string sense) {
    entries_.push_back({std::move(headword), std::move(reading), common, {std::move(sense)}});
}

// The key may equal the headword or the reading. The partition is stable, so common entries come
// first and each group keeps the order of add: for は, an added 歯 [は] stays ahead of a later は if
// both are common.
std::vector<learner::Entry> FakeDictionary::find(std::string_view key) const {
    std::vector<learner::Entry> out;
    for (const auto& e : entries_)
        if (e.headword == key || e.reading == key) out.push_back(e);
    std::stable_partition(out.begin(), out.end(), [](const auto& e) { return e.common; });
    return out;
}

std::string lineOf(const std::vector<TokenPiece>& pieces) {
    std::string line;
    for (const auto& s : pieces)
        line += s.surface;
    return line;
}

// Offsets are bytes of the line lineOf makes from the same pieces, end exclusive: 猫 and が give 0
// to 3 and 3 to 6.
std::vector<learner::Token> tokensOf(const std::vector<TokenPiece>& pieces) {
    std::vector<learner::Token> out;
    std::size_t at = 0;
    for (const auto& s : pieces) {
        out.push_back(
            {at, at + s.surface.size(), s.base, s.reading, s.conjugates, s.inflection, s.symbol});
        at += s.surface.size();
    }
    return out;
}

// The line must be the one the matches were found in, as their offsets cut the surfaces from it.
// No matches give an empty string.
std::string describe(std::string_view line, const std::vector<learner::Match>& matches) {
    std::string out;
    for (const auto& m : matches)
        out += (out.empty() ? "" : " | ") + std::string(line.substr(m.begin, m.end - m.begin)) +
               ":" + m.lemma;
    return out;
}

std::string describe(std::string_view line, const std::vector<learner::Ruby>& rubies) {
    std::string out;
    for (const auto& r : rubies)
        out += (out.empty() ? "" : " ") + std::string(line.substr(r.begin, r.end - r.begin)) + "=" +
               r.reading;
    return out;
}

} // namespace teien::test
