// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// An index whose checksum holds but whose numbers lead outside it, as only a hand could make
// one: every number is checked before it is followed.
#include "LookupSupport.h"
#include "learner/mecab/IndexFormat.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <xxhash.h>

using namespace teien;
using namespace teien::learner;
namespace fs = std::filesystem;

namespace {

using Header = learner::index::Header;

// Copies four bytes in the machine's own byte order. memcpy is used because the offset need not be
// aligned for a u32. The caller keeps at + 4 within bytes, as nothing here measures it.
void setNumber(std::string& bytes, std::uint64_t at, std::uint32_t v) {
    std::memcpy(bytes.data() + at, &v, 4);
}

// Each u32 of region r set by change(i, value).
void everyNumber(std::string& bytes, const learner::index::Region& r,
                 const std::function<std::uint32_t(std::uint64_t, std::uint32_t)>& change) {
    // i counts u32s across the whole region, not records, so a change meant for one field of a
    // four-number record picks it by i % 4. An empty region is left as it is.
    for (std::uint64_t i = 0; i < r.size / 4; ++i) {
        std::uint32_t v = 0;
        std::memcpy(&v, bytes.data() + r.offset + 4 * i, 4);
        setNumber(bytes, r.offset + 4 * i, change(i, v));
    }
}

// Tells one file from another at the same path: writing over a file in place keeps its inode,
// putting a new file there gives another. 0 stands for a file that cannot be read by stat.
ino_t inodeOf(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

// Each case builds a true index, spoils one region, signs it again and looks the same line up
// through a new Lookup. The words must still come, without entries, and the spoilt file must stay
// in use.
TEST(EdictIndexBounds, NumbersLeadingOutsideAreNeverFollowed) {
    using Change = std::function<void(std::string&, const Header&)>;
    const std::vector<std::pair<const char*, Change>> changes{
        {"key texts far out",
         [](std::string& b, const Header& h) {
             // Numbers 0, 4, 8 and so on change, the rest of each record stays. Adding a length of
             // 6 gives 0xFFFFFFF6, far outside yet not wrapped.
             everyNumber(b, h.keys, [](auto i, auto v) { return i % 4 == 0 ? 0xFFFFFFF0u : v; });
         }},
        {"key lengths far out",
         [](std::string& b, const Header& h) {
             // Here a sum kept in 32 bits would wrap: 5 + 0xFFFFFFFF is 4, which looks like a
             // place inside.
             everyNumber(b, h.keys, [](auto i, auto v) { return i % 4 == 1 ? 0xFFFFFFFFu : v; });
         }},
        {"refs far out",
         [](std::string& b, const Header& h) {
             // The last two numbers of each record change together. Their sum, 0xFFFFFFFE, still
             // fits 32 bits, so it is too large without wrapping.
             everyNumber(b, h.keys, [](auto i, auto v) { return i % 4 >= 2 ? 0x7FFFFFFFu : v; });
         }},
        {"lines far out",
         [](std::string& b, const Header& h) {
             // The low 24 bits are all set and the top byte is zero; the next case sets the upper
             // 24 bits and leaves the low byte zero.
             everyNumber(b, h.refs, [](auto, auto) { return 0xFFFFFFu; });
         }},
        {"places far out",
         [](std::string& b, const Header& h) {
             everyNumber(b, h.places, [](auto, auto) { return 0xFFFFFF00u; });
         }},
    };
    const std::string line = "猫が走った";
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // A folder for each case, so that its index is built afresh and not taken from the case
        // before.
        QTemporaryDir dir;
        const fs::path root = dir.path().toStdString();
        test::writeEdict(root / "edict", {"猫 [ねこ] /(n) cat/(P)/", "が /(prt) subject/(P)/",
                                          "走る [はしる] /(v5r,vi) to run/(P)/"});
        const LookupPlaces places{root / "edict", {}, root / "cache"};
        // This first look-up writes the index file. Its Lookup is gone at the end of the
        // statement, before the file is changed below.
        ASSERT_EQ(makeLookup(places)->words(line).size(), 3u);
        const fs::path file = root / "cache" / learner::index::kFileName;
        std::string bytes = test::readFile(file);
        Header h{};
        ASSERT_GE(bytes.size(), sizeof h);
        std::memcpy(&h, bytes.data(), sizeof h);
        change(bytes, h);
        // The hash covers what follows the header, so it is taken after the change and can then be
        // put into the header without altering itself.
        h.bodyHash = XXH3_64bits(bytes.data() + sizeof h, bytes.size() - sizeof h);
        std::memcpy(bytes.data(), &h, sizeof h);
        // Truncating writes into the same inode, and the unnamed stream closes at the end of the
        // statement, so the bytes are out before the next look-up opens the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        const ino_t crafted = inodeOf(file);

        const auto lookup = makeLookup(places);
        const auto words = lookup->words(line);
        EXPECT_EQ(lookup->failure(), "");
        // Surfaces and lemmas still come out right: losing the dictionary's entries does not lose
        // the words.
        EXPECT_EQ(test::describe(line, words), "猫:猫 | が:が | 走った:走る");
        for (const Match& m : words)
            EXPECT_TRUE(m.entries.empty());
        EXPECT_EQ(inodeOf(file), crafted) << "its checksum holds: it is read, warily";
    }
}

// The other outcome: with the sample ends spoilt the index is not read around but replaced, so the
// entry is found again and the file is a new one.
TEST(EdictIndexBounds, SamplesOutOfOrderMakeTheIndexAgain) {
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    test::writeEdict(root / "edict", {"猫 [ねこ] /(n) cat/(P)/"});
    const LookupPlaces places{root / "edict", {}, root / "cache"};
    ASSERT_EQ(makeLookup(places)->words("猫").size(), 1u);
    const fs::path file = root / "cache" / learner::index::kFileName;
    std::string bytes = test::readFile(file);
    Header h{};
    std::memcpy(&h, bytes.data(), sizeof h);
    // All ends become equal and far larger than an index of one EDICT line.
    everyNumber(bytes, h.sampleEnds, [](auto, auto) { return 0xFFFFFFFFu; });
    h.bodyHash = XXH3_64bits(bytes.data() + sizeof h, bytes.size() - sizeof h);
    std::memcpy(bytes.data(), &h, sizeof h);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    const ino_t crafted = inodeOf(file);
    const auto words = makeLookup(places)->words("猫");
    ASSERT_EQ(words.size(), 1u);
    ASSERT_EQ(words[0].entries.size(), 1u);
    EXPECT_NE(inodeOf(file), crafted);
}
