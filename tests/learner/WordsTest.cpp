// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A line's words as the reader's pop-up finds them: the longest entry at each word start, the
// word on the page running on over its inflections.
#include "learner/Words.h"
#include "LookupSupport.h"

#include <gtest/gtest.h>

using namespace teien;
using namespace teien::learner;
using test::TokenPiece;

namespace {

// The second string is in the form test::describe gives, so a whole split is compared at once,
// surfaces and lemmas together.
struct WordsCase {
    const char* line;
    const char* words; // surface:lemma | ...
};

class SystemWords : public testing::TestWithParam<WordsCase> {};

} // namespace

// Runs the real MeCab and EDICT. failure() is asked after words(), so that a dictionary that could
// not be read is reported as such and not as a wrong split.
TEST_P(SystemWords, SplitAsAReaderSeesThem) {
    Lookup& lookup = test::systemLookup();
    const std::string line = GetParam().line;
    const auto words = lookup.words(line);
    ASSERT_EQ(lookup.failure(), "");
    EXPECT_EQ(test::describe(line, words), GetParam().words);
}

// Spaces and punctuation yield no match, and an empty line yields an empty description. 今日は stays
// two words here, though EDICT's greeting is written the same.
INSTANTIATE_TEST_SUITE_P(
    Lines, SystemWords,
    testing::Values(
        WordsCase{"猫が走った。", "猫:猫 | が:が | 走った:走る"},
        WordsCase{"食べられなかった", "食べられなかった:食べる"},
        WordsCase{"静かな夜", "静かな:静か | 夜:夜"}, WordsCase{"「猫」、犬！", "猫:猫 | 犬:犬"},
        WordsCase{"ねこがはしった", "ねこ:ねこ | が:が | はしった:はしる"},
        WordsCase{"ぴょんぴょこ", "ぴょんぴょこ:ぴょんぴょこ"},
        WordsCase{"これはペンです", "これ:これ | は:は | ペン:ペン | です:です"},
        WordsCase{"今日は天気がいい", "今日:今日 | は:は | 天気:天気 | が:が | いい:いい"},
        WordsCase{"田中が来た", "田中:田中 | が:が | 来た:来る"},
        WordsCase{"Hello, world! (He runs)", "Hello:Hello | world:world | He:He | runs:runs"},
        WordsCase{"", ""}));

// Compares with the text of the installed EDICT, so the expected senses are that dictionary's own
// wording.
TEST(SystemEntries, EntriesCommonFirstWithEverySenseAndTheLemmasReading) {
    Lookup& lookup = test::systemLookup();
    const std::string line = "猫が走った。";
    const auto words = lookup.words(line);
    // Stops here on another count, since words[0] to words[2] are read below.
    ASSERT_EQ(words.size(), 3u);
    const Match& cat = words[0];
    ASSERT_FALSE(cat.entries.empty());
    EXPECT_EQ(cat.entries[0].headword, "猫");
    EXPECT_EQ(cat.entries[0].reading, "ねこ");
    EXPECT_TRUE(cat.entries[0].common);
    EXPECT_EQ(cat.entries[0].senses.front(), "(n) cat (esp. the domestic cat, Felis catus)");
    EXPECT_GT(cat.entries[0].senses.size(), 3u);
    // senseCount goes over all the match's entries, so a second entry adds at least one to the
    // first entry's senses.
    EXPECT_GE(cat.senseCount(), cat.entries[0].senses.size() + 1); // 猫 [ねこま] too
    EXPECT_EQ(cat.reading, "ねこ");
    EXPECT_EQ(words[1].entries.front().headword, "が");
    EXPECT_EQ(words[1].entries.front().senses.front(),
              "(prt) indicates sentence subject (occasionally object)");
    // The reading is the lemma's, はしる, not はしった as the page has it.
    EXPECT_EQ(words[2].reading, "はしる");
    EXPECT_EQ(words[2].entries.front().senses.front(), "(v5r,vi) to run");
    // A word no entry names is still a word, read as MeCab reads it.
    const auto unknown = lookup.words("ぴょんぴょこ");
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_TRUE(unknown[0].entries.empty());
    EXPECT_EQ(unknown[0].reading, "ぴょんぴょこ");
}

// Two tokens, at bytes 0 to 6 and 6 to 9, become one match from 0 to 9. The shorter 日本 is an entry
// too but loses to the longer run, and 語, already covered, gets no match of its own. The reading
// is the whole entry's.
TEST(Words, TheLongestRunTheDictionaryKnows) {
    test::FakeDictionary dict;
    dict.add("日本", "にほん", true);
    dict.add("日本語", "にほんご", true);
    dict.add("語", "ご", false);
    const std::vector<TokenPiece> pieces{{"日本", "日本", "にほん"}, {"語", "語", "ご"}};
    const std::string line = test::lineOf(pieces);
    const auto words = findWords(line, test::tokensOf(pieces), dict);
    EXPECT_EQ(test::describe(line, words), "日本語:日本語");
    EXPECT_EQ(words[0].reading, "にほんご");
}

// The fake dictionary holds both verbs, so the choice rests on the tokens' flags and not on what
// can be found.
TEST(Words, AnInflectionIsNeverTheWordsDictionaryForm) {
    // 食べられる is in EDICT too, but the page says 食べる, made unable and past.
    test::FakeDictionary dict;
    dict.add("食べる", "たべる", true);
    dict.add("食べられる", "たべられる", false);
    // The flags after the reading are conjugates, inflection and symbol. The three inflection
    // tokens extend the match that 食べ begins; the symbol 。 ends it and gives no match. The lemma
    // remains the first token's base.
    const std::vector<TokenPiece> pieces{{"食べ", "食べる", "たべ", true},
                                         {"られ", "られる", "", true, true},
                                         {"なかっ", "ない", "", true, true},
                                         {"た", "た", "", true, true},
                                         {"。", "。", "", false, false, true}};
    const std::string line = test::lineOf(pieces);
    const auto words = findWords(line, test::tokensOf(pieces), dict);
    EXPECT_EQ(test::describe(line, words), "食べられなかった:食べる");
}

// Three kana words, each with its own rule of order. The readings of the tokens are empty, so the
// kana on the page are all there is to search by.
TEST(Words, KanaFindsCommonWordsFirstThenThoseWrittenSoBeforeThoseReadSo) {
    test::FakeDictionary dict;
    dict.add("歯", "は", true);
    dict.add("は", "", true, "(prt) topic marker");
    dict.add("これ", "", false, "(int) hey");
    dict.add("此れ", "これ", true, "(pn) (uk) this");
    dict.add("猫", "ねこ", true);
    const std::vector<TokenPiece> pieces{
        {"ネコ", "ネコ", ""}, {"は", "は", ""}, {"これ", "これ", ""}};
    const std::string line = test::lineOf(pieces);
    const auto words = findWords(line, test::tokensOf(pieces), dict);
    ASSERT_EQ(test::describe(line, words), "ネコ:ネコ | は:は | これ:これ");
    EXPECT_EQ(words[0].entries.front().headword, "猫"); // katakana tried again in hiragana
    EXPECT_EQ(words[0].reading, "ねこ");
    // Both entries are common, so being written は puts that one before 歯, which is only read so,
    // although 歯 was added first.
    ASSERT_EQ(words[1].entries.size(), 2u);
    EXPECT_EQ(words[1].entries[0].headword, "は");
    EXPECT_EQ(words[1].entries[1].headword, "歯");
    ASSERT_EQ(words[2].entries.size(), 2u);
    // Being common outweighs being written so: 此れ is read これ and common, while the entry written
    // これ is not common.
    EXPECT_EQ(words[2].entries[0].headword, "此れ");
}

// Each entry but 今日 and 為る is a lure. が and いい together spell the reading of 外囲, した is the reading
// of 下, and 今日 with は is written like 今日は but read きょうは, not こんにちは.
TEST(Words, TokensTogetherAreAWordOnlyAsWrittenAndAsMecabReadsThem) {
    test::FakeDictionary dict;
    dict.add("外囲", "がいい", false);
    dict.add("下", "した", true);
    dict.add("為る", "する", true);
    dict.add("今日は", "こんにちは", true);
    dict.add("今日", "きょう", true);
    // た is an inflection of し, so した is one word with the lemma する, which leads to 為る by its
    // reading.
    const std::vector<TokenPiece> pieces{{"今日", "今日", "きょう"}, {"は", "は", ""},
                                         {"が", "が", ""},           {"いい", "いい", "", true},
                                         {"し", "する", "", true},   {"た", "た", "", true, true}};
    const std::string line = test::lineOf(pieces);
    const auto words = findWords(line, test::tokensOf(pieces), dict);
    EXPECT_EQ(test::describe(line, words), "今日:今日 | は:は | が:が | いい:いい | した:する");
}

// With an empty dictionary the tokens alone decide: た joins as an inflection and the lemma is
// MeCab's base.
TEST(Words, AWordWithNoEntryKeepsItsDictionaryFormAndInflections) {
    const test::FakeDictionary none;
    const std::vector<TokenPiece> pieces{{"ググっ", "ググる", "", true},
                                         {"た", "た", "", true, true}};
    const std::string line = test::lineOf(pieces);
    const auto words = findWords(line, test::tokensOf(pieces), none);
    EXPECT_EQ(test::describe(line, words), "ググった:ググる");
    EXPECT_TRUE(words[0].entries.empty());
    // No token has a reading, so it comes from the surface, ググった put into hiragana, and covers the
    // inflection too, unlike a reading taken from an entry.
    EXPECT_EQ(words[0].reading, "ぐぐった");
}
