// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The look-up as a player uses it: keys, the pad and the resting pointer over the page, the
// choice captions and the backlog, and the readings drawn over kanji.
#include "game/Design.h"
#include "platform/LabelLayout.h"
#include "support/Harness.h"
#include "support/ScopedEnv.h"

#include <QImage>
#include <QString>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace teien;
using test::RunResult;
using test::TempGame;

namespace {
// Each word the tests look up is here: plain nouns, a particle, the past 走った and the long
// 食べられなかった, with two kanji words, 静か and 部屋, side by side on the second page. Both choices have
// Skip as their way, so whichever is picked the story reads on to 終わり.
const std::string kStory = "猫が走った。\n.\n静かな部屋で食べられなかった。\n.\n問い\n.s\nSkip\n"
                           "猫を見る\nSkip\n帰る\n-\n終わり\n.\n";

RunResult play(TempGame& game, const std::string& steps) {
    return test::playStory(game, kStory, steps);
}

// The centre of the character at index of the page's first line, in the client area.
std::string pointAt(const std::string& page, int index) {
    // The label is laid out just as the text window is, so the point follows the font and the
    // design instead of being fixed in pixels. The caption must be the page on show, or the point
    // lands on another character. The line ends in a newline so that steps can be joined straight
    // after it.
    Control label = DesignTextWindow();
    label.caption = page;
    const LabelLayout l = layOutLabel(label);
    const QRect r = l.clientSpan(label, index, index + 1);
    return "point " + std::to_string(r.center().x()) + " " + std::to_string(r.center().y()) + "\n";
}

// A run of the story in this process, its trace kept, for a test that looks inside it.
ScriptRunner::Options storyOptions(TempGame& game, std::ostringstream& trace) {
    // The story has to be in the game copy before a runner is made from these options. They keep
    // only a pointer to the trace, so the stream must outlive the runner; callers declare it
    // first.
    game.write("datafile", test::gameText(kStory));
    ScriptRunner::Options options;
    options.session.game = game.dir();
    options.session.readFolder = game.readFolder();
    options.trace = &trace;
    return options;
}

// Takes both kinds of line in the order traced: a word stepped to and what a dump shows. Searching
// for "lookup word=" instead leaves the steps out.
std::vector<std::string> lookups(const RunResult& r) {
    return r.starting("lookup ");
}
} // namespace

TEST(LookUp, KeysStepWordByWordAndThroughTheSenses) {
    TempGame game;
    // Right goes 猫, が, 走った. The Downs and the Up move among the senses of 走った and the two Rights
    // after them have nowhere to go, so none of these five keys traces a word.
    const auto r = play(game, "key L\ndump\nkey Right\ndump\nkey Right\ndump\nkey Down\nkey Down\n"
                              "key Up\nkey Right\nkey Right\ndump\nkey Left\nkey Left\nkey Left\n"
                              "key Left\ndump\nkey Escape\ndump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto shown = lookups(r);
    // Five words stepped to and five dumps with the panel open make ten; Escape and the dump after
    // it add one line between them.
    ASSERT_EQ(shown.size(), 11u) << ::testing::PrintToString(shown);
    // The trace names each word stepped to; the dumps what the panel shows.
    EXPECT_EQ(shown[0], "lookup 猫");
    // rfind from position 0 matches only at the start of the line. The text ends before the number
    // of senses, so the check holds however many the dictionary gives.
    EXPECT_EQ(shown[1].rfind("lookup word=\"猫\" lemma=\"猫\" reading=\"ねこ\" senses=", 0), 0u)
        << shown[1];
    EXPECT_EQ(shown[2], "lookup が");
    EXPECT_EQ(shown[3].rfind("lookup word=\"が\" lemma=\"が\"", 0), 0u) << shown[3];
    EXPECT_EQ(shown[4], "lookup 走った");
    EXPECT_EQ(shown[5].rfind("lookup word=\"走った\" lemma=\"走る\" reading=\"はしる\" senses=", 0),
              0u)
        << shown[5];
    EXPECT_NE(shown[5].find(" first=\"to run\""), std::string::npos) << shown[5];
    // Right past the last word stays on it; Left back to the first, and no further.
    EXPECT_EQ(shown[6].rfind("lookup word=\"走った\"", 0), 0u) << shown[6];
    EXPECT_EQ(shown[7], "lookup が");
    EXPECT_EQ(shown[8], "lookup 猫");
    EXPECT_EQ(shown[9].rfind("lookup word=\"猫\"", 0), 0u) << shown[9];
    EXPECT_EQ(shown.back(), "lookup none");
}

TEST(LookUp, DeinflectedWordsCoverTheirEndings) {
    TempGame game;
    // From 部屋 the Rights pass で and reach the verb; one too many does no harm, since Right stays
    // on the last word.
    const auto r = play(game, "key Enter\nkey L\ndump\nkey Right\ndump\nkey Right\nkey Right\n"
                              "key Right\ndump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto dumps = r.starting("lookup word=");
    ASSERT_EQ(dumps.size(), 3u) << ::testing::PrintToString(r.trace);
    EXPECT_EQ(dumps[0].rfind("lookup word=\"静かな\" lemma=\"静か\" reading=\"しずか\"", 0), 0u)
        << dumps[0];
    EXPECT_EQ(dumps[1].rfind("lookup word=\"部屋\" lemma=\"部屋\" reading=\"へや\"", 0), 0u)
        << dumps[1];
    // The whole ending, potential, negative and past, belongs to the one word, while the lemma and
    // reading are those of 食べる.
    EXPECT_EQ(
        dumps[2].rfind("lookup word=\"食べられなかった\" lemma=\"食べる\" reading=\"たべる\"", 0),
        0u)
        << dumps[2];
}

TEST(LookUp, ThePointerRestingOnAWordShowsItBesideIt) {
    TempGame game;
    const std::string page = "猫が走った。\r\n";
    // In 猫が走った the characters 2 to 4 are 走った, so points 2 and 4 are its first and last. The point
    // at 300 100 is off the text. The last part opens 猫 while the setting is on, then turns it off
    // before moving to 走った: the panel must stay on 猫.
    const auto r = play(game, pointAt(page, 2) + "dump\n" + pointAt(page, 4) + "dump\n" +
                                  "point 300 100\ndump\n" + pointAt(page, 0) +
                                  "option lookup-pointer 0\n" + pointAt(page, 2) + "dump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto dumps = r.starting("lookup word=");
    ASSERT_EQ(dumps.size(), 3u) << ::testing::PrintToString(r.trace);
    EXPECT_EQ(dumps[0].rfind("lookup word=\"走った\"", 0), 0u) << dumps[0];
    // Any character of the word finds the whole of it.
    EXPECT_EQ(dumps[1].rfind("lookup word=\"走った\"", 0), 0u) << dumps[1];
    // Resting off the text closes it; with the setting off, resting shows nothing new.
    EXPECT_EQ(r.starting("lookup none").size(), 1u) << ::testing::PrintToString(r.trace);
    EXPECT_EQ(dumps[2].rfind("lookup word=\"猫\"", 0), 0u) << dumps[2];
}

TEST(LookUp, ReadsChoiceCaptionsAndTheBacklog) {
    TempGame game;
    // From 終わり the first PageUp shows the question and the second the page with 静かな. Two Escapes
    // follow because the look-up was opened on top of the backlog.
    const auto r = play(game, "key Enter\nkey Enter\nexpect lblSel(0) visible 1\nkey L\ndump\n"
                              "key Escape\nkey 1\nkey PageUp\nkey PageUp\nkey L\ndump\nkey Escape\n"
                              "key Escape\ndump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto dumps = r.starting("lookup word=");
    ASSERT_EQ(dumps.size(), 2u) << ::testing::PrintToString(r.trace);
    // The text window holds 問い at this point, so 猫 can only have come from the first caption.
    EXPECT_EQ(dumps[0].rfind("lookup word=\"猫\"", 0), 0u) << dumps[0];
    EXPECT_EQ(dumps[1].rfind("lookup word=\"静かな\"", 0), 0u) << dumps[1];
    EXPECT_TRUE(r.has("lookup none"));
}

TEST(LookUp, TheLookUpEndsWhenThePageMovesOn) {
    TempGame game;
    // Stepping, Return leaves the look-up and reads on as ever.
    const auto r =
        play(game, "key L\nkey Right\nkey Enter\n"
                   "expect Label1 caption \"静かな部屋で食べられなかった。\\r\\n\"\ndump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // Only a dump writes "word=", so the words stepped to before Return do not count here.
    EXPECT_EQ(r.starting("lookup word=").size(), 0u) << ::testing::PrintToString(r.trace);
    EXPECT_TRUE(r.has("lookup none"));
}

TEST(LookUp, ReadingsStandOverEachKanjiRun) {
    TempGame game;
    // The first dump is taken with readings off. Turning them on draws them over the page already
    // shown, and Enter brings those of the next.
    const auto r = play(game, "dump\noption readings 1\ndump\nkey Enter\ndump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto reader = r.starting("reader ");
    ASSERT_EQ(reader.size(), 3u);
    EXPECT_NE(reader[0].find(" readings=0"), std::string::npos) << reader[0];
    EXPECT_NE(reader[1].find(" readings=1"), std::string::npos) << reader[1];
    // One line each page, none while they are off; the kana of 走った and 静かな are not read.
    EXPECT_EQ(r.starting("view ruby "), (std::vector<std::string>{"view ruby 1 \"ねこ はし\"",
                                                                  "view ruby 1 \"しず へや た\""}));
}

TEST(LookUp, WithoutTheDictionaryThePlayerIsToldWhatToInstall) {
    TempGame game;
    std::ostringstream trace;
    ScriptRunner::Options options = storyOptions(game, trace);
    // A path that does not exist gives the same result whether or not the machine has the
    // dictionary installed. It must be set before the runner is made.
    options.session.lookup.edict = game.dir() / "no-edict";
    ScriptRunner runner(options);
    ASSERT_EQ(runner.run(parseScript(test::kNewGame + "key L\ndump\nkey L\n")), 0);
    const std::string t = trace.str();
    // Told what to install; nothing is looked up and the game goes on.
    const auto told = t.find("notice \"");
    ASSERT_NE(told, std::string::npos) << t;
    EXPECT_NE(t.find("apt-get install", told), std::string::npos) << t;
    EXPECT_NE(t.find("lookup none"), std::string::npos) << t;
    EXPECT_EQ(t.find("lookup word="), std::string::npos) << t;
}

TEST(LookUp, ThePadStepsAndKeepsACardOnce) {
    TempGame game;
    // Cards are written under the data home, so this keeps them out of the player's own folder and
    // makes the path checked below known.
    test::ScopedEnv data("XDG_DATA_HOME", (game.dir() / "data").string());
    // Back opens the look-up on 猫 and two steps right reach 走った. RightStick is pressed twice on
    // that word, yet one card line is expected.
    const auto r = play(game, "pad Back\npad DpadRight\npad DpadRight\npad RightStick\n"
                              "pad RightStick\ndump\npad B\ndump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(r.has("lookup 走った")) << ::testing::PrintToString(r.trace);
    const auto cards = r.starting("card ");
    ASSERT_EQ(cards.size(), 1u) << ::testing::PrintToString(r.trace);
    const std::filesystem::path file = cards[0].substr(5);
    EXPECT_EQ(file.parent_path(), game.dir() / "data" / "teien" / "cards");
    std::ifstream in(file);
    std::string first, row;
    std::getline(in, first);
    EXPECT_EQ(first, "#separator:tab");
    std::string last;
    // Keeps the last line that is not empty, which is the card however many header lines stand
    // above it.
    while (std::getline(in, row))
        if (!row.empty()) last = row;
    EXPECT_NE(last.find("<b>走った</b>"), std::string::npos) << last;
    EXPECT_NE(last.find("走る"), std::string::npos) << last;
    EXPECT_NE(last.find("<img src="), std::string::npos) << last;
    const auto dumps = r.starting("lookup ");
    EXPECT_EQ(dumps.back(), "lookup none");
}

TEST(LookUp, ThePanelIsDrawnWholeBesideTheWordAndInsideTheWindow) {
    TempGame game;
    const std::filesystem::path shot = game.dir() / "panel.png";
    const auto r = play(game, "key L\nkey Right\nkey Right\nscreenshot " + shot.string() + "\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const QImage img(QString::fromStdString(shot.string()));
    ASSERT_FALSE(img.isNull());
    // The panel's own dark blue, found where it is drawn.
    QRect panel;
    // Grows a rectangle around each pixel of exactly this colour. The same colour anywhere else in
    // the view would stretch it, so the panel's colour has to be found nowhere else.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == qRgb(0x1C, 0x1C, 0x28)) panel |= QRect(x, y, 1, 1);
    // A null rectangle intersects nothing and ends above the word, so without this stop a missing
    // panel would pass the last two checks.
    ASSERT_FALSE(panel.isNull()) << "no panel drawn";
    EXPECT_GE(panel.width(), 200);
    EXPECT_TRUE(img.rect().contains(panel));
    Control label = DesignTextWindow();
    label.caption = "猫が走った。\r\n";
    // The end is exclusive: 2 to 5 covers the three characters of 走った.
    const QRect word = layOutLabel(label).clientSpan(label, 2, 5);
    EXPECT_FALSE(panel.intersects(word)) << "the panel covers the word";
    // Over the picture, above the text window.
    EXPECT_LE(panel.bottom(), word.top());
}

TEST(LookUp, TheScreenReaderAndReadingAloudHearThePanel) {
    TempGame game;
    std::ostringstream trace;
    ScriptRunner runner(storyOptions(game, trace));
    ASSERT_EQ(runner.run(parseScript(test::kNewGame + "option read-aloud 1\nkey L\nkey Right\n"
                                                      "key Right\nkey Down\n")),
              0);
    const comforts::Readout r = runner.reader().readout();
    EXPECT_EQ(r.text, "猫が走った。");
    // Down moved to the second sense, hence "2/"; the total after it is left to the dictionary.
    EXPECT_EQ(r.lookup.rfind("走った, 走る (はしる). 2/", 0), 0u) << r.lookup;
    // This is the first sense, spoken on reaching the word and before Down. The commas and full
    // stop stand where the written readout has brackets.
    EXPECT_NE(trace.str().find("speak \"走る、はしる。(v5r,vi) to run\""), std::string::npos)
        << trace.str();
    // The key goes straight to the reader, as the script has already ended. The readout is asked
    // for again because r holds the earlier one.
    runner.reader().key("Escape");
    EXPECT_EQ(runner.reader().readout().lookup, "");
}
