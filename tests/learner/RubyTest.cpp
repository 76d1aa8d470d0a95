// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The readings over kanji: each run its own part, placed by the kana around it; none where
// MeCab would guess.
#include "learner/Ruby.h"
#include "LookupSupport.h"

#include <gtest/gtest.h>

using namespace teien;
using namespace teien::learner;

namespace {

struct RubyCase {
    const char* text;
    const char* reading; // the word's whole reading, for the alignment cases
    const char* rubies;  // kanji=reading ...
};

class Alignment : public testing::TestWithParam<RubyCase> {};
class SystemRuby : public testing::TestWithParam<RubyCase> {};

} // namespace

TEST_P(Alignment, SharesTheReadingAmongTheKanji) {
    const std::string surface = GetParam().text;
    std::vector<Ruby> rubies;
    alignReading(surface, GetParam().reading, 0, rubies);
    EXPECT_EQ(test::describe(surface, rubies), GetParam().rubies);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Alignment,
    testing::Values(RubyCase{"走っ", "はしっ", "走=はし"},
                    RubyCase{"取り扱い", "とりあつかい", "取=と 扱=あつか"},
                    RubyCase{"日本", "にほん", "日本=にほん"},
                    RubyCase{"一ヶ月", "いっかげつ", "一ヶ月=いっかげつ"},
                    RubyCase{"お茶", "おちゃ", "茶=ちゃ"},
                    RubyCase{"アメリカ人", "あめりかじん", "人=じん"},
                    // Two ways to share: the whole span, kana and all, takes the reading.
                    RubyCase{"日の日", "のののの", "日の日=のののの"},
                    // The kana written are not the reading's: nothing rather than a guess.
                    RubyCase{"お茶", "ちゃ", ""}, RubyCase{"取り", "とって", ""},
                    RubyCase{"猫", "", ""}));

TEST_P(SystemRuby, ReadsWhatMecabKnows) {
    Lookup& lookup = test::systemLookup();
    const std::string line = GetParam().text;
    const auto rubies = lookup.readings(line);
    ASSERT_EQ(lookup.failure(), "");
    EXPECT_EQ(test::describe(line, rubies), GetParam().rubies);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SystemRuby,
    testing::Values(RubyCase{"猫が走った。", "", "猫=ねこ 走=はし"},
                    RubyCase{"取り扱い注意", "", "取=と 扱=あつか 注意=ちゅうい"},
                    // A person's name, and a word MeCab does not know, get none.
                    RubyCase{"田中が来た", "", "来=き"}, RubyCase{"𠮷が来た", "", "来=き"},
                    RubyCase{"ねこ、Hello!", "", ""}));
