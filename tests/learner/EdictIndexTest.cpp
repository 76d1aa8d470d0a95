// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// EDICT's index in the player's cache: made once, kept while EDICT is the same, made again
// when it changes or the index is damaged, and never a way to stall or misdirect the program.
#include "LookupSupport.h"
#include "support/Files.h"
#include "support/Hostile.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using namespace teien;
using namespace teien::learner;
namespace fs = std::filesystem;

namespace {

// 猫 has two entries on purpose. The tests read the first one's senses, so the archaic entry must
// not take its place.
const std::vector<std::string> kEdict{
    "猫 [ねこ] /(n) (1) cat/(n) (2) shamisen/(P)/", "猫 [ねこま] /(n) (arch) cat/",
    "走る [はしる] /(v5r,vi) (1) to run/(v5r,vi) (2) to travel/to move/(P)/",
    "が /(prt) subject marker/(P)/"};

// Tells whether the index was written again. Replacing a file gives it another inode and rewriting
// it in place another time, so equal values mean it was left alone. The defaults stand for no
// regular file.
struct Identity {
    ino_t inode = 0;
    long long mtimeNs = -1;
    bool operator==(const Identity&) const = default;
};

class EdictIndex : public testing::Test {
  protected:
    fs::path root() const { return dir_.path().toStdString(); }
    fs::path edict() const { return root() / "edict"; }
    fs::path index() const { return root() / "cache" / "edict-v1.index"; }
    LookupPlaces places() const { return {edict(), {}, root() / "cache"}; }
    void SetUp() override { test::writeEdict(edict(), kEdict); }

    // The senses of the line's first word, looked up afresh (the index opened again).
    std::vector<std::string> firstSenses(const std::string& line = "猫が走った") const {
        const auto lookup = makeLookup(places());
        const auto words = lookup->words(line);
        // Asked after words(), because nothing is loaded, and so nothing can fail, before the
        // first look-up.
        EXPECT_EQ(lookup->failure(), "");
        // With no result an empty list is returned, so the caller's comparison fails with a
        // message instead of the test reading past the end.
        if (words.empty() || words[0].entries.empty()) return {};
        return words[0].entries[0].senses;
    }
    Identity identity() const {
        // lstat does not follow links, so a symbolic link at the index's name gives the default
        // identity, even if a good file lies behind it.
        struct stat st {};
        if (::lstat(index().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
        return {st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
    }

    QTemporaryDir dir_;
};

// The numbers "(1)" and "(2)" and the mark "(P)" of the EDICT line are gone, but the part of
// speech stays.
const std::vector<std::string> kCatSenses{"(n) cat", "(n) shamisen"};

} // namespace

TEST_F(EdictIndex, MadeOnceAndKeptWhileEdictIsTheSame) {
    EXPECT_FALSE(fs::exists(index()));
    EXPECT_EQ(firstSenses(), kCatSenses);
    const Identity made = identity();
    // Two missing files would have equal identities and pass the comparison below, so the index
    // must be shown to exist first.
    ASSERT_NE(made.mtimeNs, -1);
    EXPECT_EQ(firstSenses(), kCatSenses);
    EXPECT_EQ(identity(), made);
    // "to move" has no number of its own in EDICT, so it joins the second sense after a semicolon.
    EXPECT_EQ(firstSenses("走る"),
              (std::vector<std::string>{"(v5r,vi) to run", "(v5r,vi) to travel; to move"}));
}

TEST_F(EdictIndex, MadeAgainWhenEdictChanges) {
    EXPECT_EQ(firstSenses(), kCatSenses);
    const Identity made = identity();
    auto changed = kEdict;
    // "geisha" is two letters shorter than "shamisen", so EDICT changes in size as well as in
    // content.
    changed[0] = "猫 [ねこ] /(n) (1) cat/(n) (2) geisha/(P)/";
    test::writeEdict(edict(), changed);
    EXPECT_EQ(firstSenses(), (std::vector<std::string>{"(n) cat", "(n) geisha"}));
    EXPECT_NE(identity(), made);
}

TEST_F(EdictIndex, ADamagedIndexIsMadeAgainNeverRead) {
    // Each function spoils the index's bytes in memory. The last leaves every original byte in
    // place and adds one, so checking the expected part alone would not notice it.
    const std::vector<std::pair<const char*, std::function<void(std::string&)>>> damages{
        {"a byte of the words flipped", [](std::string& b) { b[b.size() / 3] ^= 0x20; }},
        {"a byte of the header flipped", [](std::string& b) { b[20] ^= 1; }},
        {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
        {"cut to nothing", [](std::string& b) { b.clear(); }},
        {"a byte more", [](std::string& b) { b += 'x'; }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        // Makes the index in the first round; later rounds find the one made again at the end of
        // the round before.
        EXPECT_EQ(firstSenses(), kCatSenses);
        const Identity good = identity();
        std::string bytes = test::readFile(index());
        damage(bytes);
        // Writing with trunc keeps the inode, so a different inode below can only come from a new
        // file.
        std::ofstream(index(), std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(firstSenses(), kCatSenses);
        EXPECT_NE(identity().inode, good.inode) << "made again, not patched or trusted";
        // Once more, to see that the index just made can be read in its turn.
        EXPECT_EQ(firstSenses(), kCatSenses);
    }
}

TEST_F(EdictIndex, AnythingButAFileAtTheIndexsNameIsReplacedNotFollowed) {
    for (const test::Shape shape : test::kShapes) {
        SCOPED_TRACE(test::shapeName(shape));
        // Clears away what the round before left, so the shape can be made at that name.
        fs::remove_all(index());
        test::makeShape(index(), shape);
        // The look-up must neither hang on what it finds there nor fail: it still gives the right
        // senses.
        EXPECT_TRUE(test::returnsInTime([&] { EXPECT_EQ(firstSenses(), kCatSenses); }, index()));
    }
    fs::remove_all(index());
    const fs::path elsewhere = root() / "elsewhere";
    std::ofstream(elsewhere) << "kept";
    fs::create_symlink(elsewhere, index());
    EXPECT_EQ(firstSenses(), kCatSenses);
    // Unchanged, so the new index was not written through the link.
    EXPECT_EQ(test::readFile(elsewhere), "kept");
    // Nonzero only for a regular file, so the link itself has been replaced.
    EXPECT_NE(identity().inode, 0u);
}

TEST_F(EdictIndex, EdictThatIsNoFileIsRefusedWithoutWaiting) {
    for (const test::Shape shape : {test::Shape::Fifo, test::Shape::Folder, test::Shape::DevZero}) {
        SCOPED_TRACE(test::shapeName(shape));
        // SetUp has written a good EDICT, which has to go first.
        fs::remove_all(edict());
        test::makeShape(edict(), shape);
        EXPECT_TRUE(test::returnsInTime(
            [&] {
                // Made inside the time limit, so both opening and reading are covered by it.
                const auto lookup = makeLookup(places());
                EXPECT_TRUE(lookup->words("猫").empty());
                EXPECT_NE(lookup->failure().find("EDICT"), std::string::npos);
            },
            edict()));
    }
}

TEST_F(EdictIndex, TwoMadeAtOnceBothEndWithAGoodIndex) {
    std::vector<std::string> a, b;
    // Each thread has its own lookup and its own result, and the results are read only after both
    // joins. What they share is the cache folder.
    std::thread first([&] { a = firstSenses(); });
    std::thread second([&] { b = firstSenses(); });
    first.join();
    second.join();
    EXPECT_EQ(a, kCatSenses);
    EXPECT_EQ(b, kCatSenses);
    const Identity kept = identity();
    EXPECT_EQ(firstSenses(), kCatSenses);
    // The next look-up leaves the index as it is, so what the two left behind is complete and not
    // made again.
    EXPECT_EQ(identity(), kept);
    for (const auto& entry : fs::directory_iterator(root() / "cache"))
        EXPECT_EQ(entry.path().filename(), "edict-v1.index") << "no temporary file left";
}

TEST(LookupFailure, SaysWhatToInstall) {
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    test::writeEdict(root / "edict", kEdict);
    // In each one a single thing is missing: first the MeCab dictionary, then EDICT.
    const std::vector<LookupPlaces> missing{
        {root / "edict", root / "no-mecab-dictionary", root / "cache"},
        {root / "no-edict", {}, root / "cache"}};
    for (const LookupPlaces& places : missing) {
        SCOPED_TRACE(places.mecabDic.string() + places.edict.string());
        const auto lookup = makeLookup(places);
        EXPECT_EQ(lookup->failure(), "") << "nothing is loaded before the first look-up";
        // A failed load gives empty results rather than an exception; the reason is to be had from
        // failure(). The advice is the same whichever of the two is missing.
        EXPECT_TRUE(lookup->words("猫").empty());
        EXPECT_TRUE(lookup->readings("猫").empty());
        EXPECT_NE(lookup->failure().find("install mecab-ipadic-utf8 and edict (sudo apt-get "
                                         "install mecab-ipadic-utf8 edict)"),
                  std::string::npos)
            << lookup->failure();
    }
}
