// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Playing in a translation pack: what is drawn, copied and fed changes; the game does not.
#include "support/Command.h"
#include "support/Harness.h"
#include "translation/ScriptText.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>

using namespace teien;
using test::RunResult;
using test::runScript;
using test::TempGame;

namespace {

// The datafile and the entry offsets must come from this same text, or the pack's entries would
// point at other places in the script.
const std::string& kStory = test::kPagesAndAChoice;

// Finds the offset that ties a pack entry to its text in the script, by comparing whole texts. If
// a text occurs twice, the offset of the first one is returned.
std::size_t offsetOf(const std::string& text) {
    for (const auto& e : translation::ScriptEntries(test::gameText(kStory)))
        if (e.text == text) return e.offset;
    // Marks the test as failed without leaving it, as a function that returns a value can't use
    // the ASSERT macros. The 0 only lets the caller go on.
    ADD_FAILURE() << text;
    return 0;
}

// Builds one entry of a PO file, keyed by the offset of source in the script. Nothing is escaped
// here, so a line break has to be passed as a backslash and an n. Giving msgid makes an entry
// whose offset fits but whose text doesn't: "四頁" with msgid "別の頁" sits at the place of 四頁 and
// claims to translate something else.
std::string entry(const std::string& source, const std::string& translation, bool fuzzy = false,
                  const std::string& msgid = "") {
    return std::string(fuzzy ? "#, fuzzy\n" : "") + "msgctxt \"" +
           std::to_string(offsetOf(source)) + "\"\nmsgid \"" + (msgid.empty() ? source : msgid) +
           "\"\nmsgstr \"" + translation + "\"\n\n";
}

// The entry with the empty msgid is the PO header. Its charset matters because the entries hold
// Japanese text in UTF-8, and its blank line parts it from the first entry.
const std::string kHeader =
    "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Language: en\\n\"\n\n";

// Page one and three translated, page two fuzzy, page four made for other text, the first
// caption translated and the second left out.
void writePack(TempGame& game) {
    game.write("datafile", test::gameText(kStory));
    game.write("translations/en/text.po",
               kHeader + entry("一頁", "Page one") + entry("二頁", "Page two", true) +
                   entry("三頁", "A page that is long enough to run well past the end of one line "
                                 "of the text window") +
                   entry("四頁", "Page four", false, "別の頁") + entry("はい", "Yes"));
}

// Five dumps: pages one, two and three, the choice, then page four after key 1. Shift+C is pressed
// twice, at the choice and on page four, so the expected view, feed and clipboard lines follow
// from this order.
const std::string kPlay = test::kNewGame + "dump\n"
                                           "key Enter\ndump\nkey Enter\ndump\nkey Enter\ndump\n"
                                           "key Shift+C\nkey 1\ndump\nkey Shift+C\n";

// Keeps the trace lines that tell what the game itself did, in their order. The view, feed and
// clipboard lines are left out because they are expected to differ between languages.
std::vector<std::string> gameLines(const RunResult& r) {
    std::vector<std::string> out;
    for (const std::string& l : r.trace)
        if (l.rfind("control ", 0) == 0 || l.rfind("menu ", 0) == 0 || l.rfind("reader ", 0) == 0 ||
            l.rfind("write ", 0) == 0)
            out.push_back(l);
    return out;
}

} // namespace

TEST(PlayInLanguage, TranslatedWhereThePackHasItOriginalElseAndTheGameUnchanged) {
    TempGame game;
    writePack(game);
    // The feed is on in both runs, so the language is the one thing that sets them apart.
    const RunResult original = runScript(game, "option text-feed ws\n" + kPlay);
    const RunResult english = runScript(game, "option text-feed ws\noption language en\n" + kPlay);
    ASSERT_EQ(original.status, 0) << original.errors;
    ASSERT_EQ(english.status, 0) << english.errors;

    EXPECT_EQ(gameLines(original), gameLines(english));
    // A run in the original writes no view lines at all, so each one in the other run comes from
    // the language.
    EXPECT_TRUE(original.starting("view ").empty());

    auto view = english.starting("view ");
    // Must stop the test here when it fails, since the third line is read by index and erased
    // below. The second caption, which the pack lacks, has no line of its own.
    ASSERT_EQ(view.size(), 5u) << ::testing::PrintToString(view);
    // Wrapped at a space into two lines of the text window.
    const std::string wrapped = view[2];
    // The trace writes a line break as two characters, a backslash and an n, hence the step of 2
    // when the halves are joined again below.
    const auto cut = wrapped.find("\\n");
    ASSERT_NE(cut, std::string::npos) << wrapped;
    EXPECT_EQ(wrapped.find("\\n", cut + 1), std::string::npos) << wrapped;
    // Joining the halves with one space gives back the pack's text, so the break took the place of
    // a space and no word was cut or lost.
    EXPECT_EQ(wrapped.substr(0, cut) + " " + wrapped.substr(cut + 2),
              "view text \"A page that is long enough to run well past the end of one line of the "
              "text window\"");
    // The wrapped page has been checked on its own; without it the remaining four lines can be
    // compared exactly, wherever the font happens to break that page.
    view.erase(view.begin() + 2);
    const std::vector<std::string> expected = {"view text \"Page one\"",
                                               "view text \"二頁\"", // fuzzy
                                               "view caption 0 \"Yes\"",
                                               "view text \"四頁\""}; // made for other text
    EXPECT_EQ(view, expected);
    const auto fed = english.starting("feed ");
    ASSERT_EQ(fed.size(), 5u);
    EXPECT_EQ(fed[0], "feed \"Page one\"");
    EXPECT_EQ(fed[1], "feed \"二頁\"");
    // A choice is fed as one text with a caption to a line, here the translated first caption
    // beside the original second one.
    EXPECT_EQ(fed[3], "feed \"Yes\\nいいえ\"");
    EXPECT_EQ(fed[4], "feed \"四頁\"");
    const auto copied = english.starting("clipboard ");
    EXPECT_EQ(copied,
              (std::vector<std::string>{"clipboard \"1: Yes\\n2: いいえ\"", "clipboard \"四頁\""}));
}

// Words that make a line wider than the text window is to the left of the arrow, yet narrower
// than the whole text window, in the text window's font for English.
std::string lineUnderTheArrow() {
    // Font metrics need a running Qt application, and this may be called before a script has been
    // run.
    test::ensureApp();
    QFont f("DejaVu Sans");
    // A size in pixels keeps the measured widths independent of the screen's resolution.
    f.setPixelSize(24);
    const QFontMetrics fm(f);
    std::string line = "Its plaque read";
    // The text starts at x = 8, so 592 pixels reach x = 600. The loop stops at the first word that
    // passes this, which means the line without its last word still fits. The caller relies on
    // that when it expects the break at the last space.
    while (fm.horizontalAdvance(QString::fromStdString(line)) <= 600 - 8)
        line += " gold";
    // 645 is the full width, from x = 8 up to 653. With a wider line the break could come from the
    // window's edge and would say nothing about the arrow.
    EXPECT_LT(fm.horizontalAdvance(QString::fromStdString(line)), 645);
    return line;
}

TEST(PlayInLanguage, TheLastLineEndsShortOfTheArrowAndACutPageShowsAnEllipsis) {
    TempGame game;
    game.write("datafile", test::gameText(kStory));
    const std::string under = lineUnderTheArrow();
    // Page one puts the long line in the third row, the one beside the arrow. Page two has four
    // rows, to be more than the window holds.
    game.write("translations/en/text.po",
               kHeader + entry("一頁", "1\\n2\\n" + under) + entry("二頁", "1\\n2\\n3\\nfour"));
    const RunResult r =
        runScript(game, "option language en\nwait 3000\nclick NewGameImage\ndump\nkey Enter\n"
                        "dump\nscreenshot cut.png\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // The third row, beside the arrow, ends short of it: its last word goes on below.
    const auto cut = under.rfind(' ');
    const auto view = r.starting("view text ");
    ASSERT_EQ(view.size(), 2u);
    // Rows one and two stay as they are, and the third gives up just its last word to a new row.
    EXPECT_EQ(view[0],
              "view text \"1\\n2\\n" + under.substr(0, cut) + "\\n" + under.substr(cut + 1) + "\"");
    // A page longer than the text window shows whole lines only, never half of one.
    QFont f("DejaVu Sans");
    f.setPixelSize(24);
    // Whole rows that fit into the 105 pixels from y = 496 to 600. With a line height of 28, for
    // example, 105 / 28 gives 3 rows, which end at 496 + 84 = 580, and the strip from 580 to 600
    // has to be free of text.
    const int rows = 105 / QFontMetrics(f).height();
    const QImage shot(QString::fromStdString((game / "cut.png").string()));
    // Looks for pure red, the colour taken for text here, in the strip below the last whole row.
    // The assertion ends the test at the first such pixel instead of reporting each one.
    for (int y = 496 + rows * QFontMetrics(f).height(); y < 601; ++y)
        for (int x = 8; x < 653; ++x)
            ASSERT_NE(shot.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y;
}

// Holding T is played with keydown and keyup. Once original-toggles is set, a single key T
// switches and the next one switches back.
TEST(PlayInLanguage, TShowsTheOriginalWhileHeldOrAsAToggle) {
    TempGame game;
    writePack(game);
    const RunResult r = runScript(
        game, "option language en\nwait 3000\nclick NewGameImage\nkeydown T\ndump\nkeyup T\n"
              "dump\noption original-toggles 1\nkey T\ndump\nkey T\ndump\n"
              "option language original\ndump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto view = r.starting("view ");
    // Two view lines in five dumps give the number but not which dumps they belong to; the
    // positions in the trace settle that below.
    EXPECT_EQ(view, (std::vector<std::string>{"view text \"Page one\"", "view text \"Page one\""}));
    // The dumps in between: held, let go, toggled on, toggled off, the original again.
    std::vector<int> dumps;
    // Each dump writes one reader line, so these indices mark the dumps in order.
    for (int i = 0; i < int(r.trace.size()); ++i)
        if (r.trace[i].rfind("reader ", 0) == 0) dumps.push_back(i);
    ASSERT_EQ(dumps.size(), 5u);
    // In a dump the view line comes right after the reader line. The bound is tested first because
    // the last dump's reader line may end the trace.
    const auto viewAfter = [&](int d) {
        return d + 1 < int(r.trace.size()) && r.trace[d + 1].rfind("view text", 0) == 0;
    };
    EXPECT_FALSE(viewAfter(dumps[0]));
    EXPECT_TRUE(viewAfter(dumps[1]));
    EXPECT_FALSE(viewAfter(dumps[2]));
    EXPECT_TRUE(viewAfter(dumps[3]));
    EXPECT_FALSE(viewAfter(dumps[4]));
}

TEST(PlayInLanguage, ThePacksPicturesReplaceTheGamesAtOnceAndBack) {
    TempGame game;
    writePack(game);
    // The first picture the game shows, in a colour of its own.
    QImage original;
    // Loaded for its size alone, so that the pack's picture covers the same area.
    ASSERT_TRUE(original.load(QString::fromStdString((game / "Data/題字.jpg").string())));
    QImage red(original.size(), QImage::Format_RGB32);
    red.fill(Qt::red);
    std::filesystem::create_directories(game / "translations/en/pictures/data");
    // PNG keeps the colour exactly, which the comparison with pure red needs. The rename below
    // changes the name only, so the file still holds PNG data under a JPG ending.
    ASSERT_TRUE(red.save(
        QString::fromStdString((game / "translations/en/pictures/data/題字.png").string()), "PNG"));
    // By the game's name, whatever its case.
    std::filesystem::rename(game / "translations/en/pictures/data/題字.png",
                            game / "translations/en/pictures/data/題字.JPG");
    // The language changes twice while the same picture is showing, with no restart or new scene
    // between the screenshots.
    const RunResult r = runScript(game, "screenshot original.png\noption language en\n"
                                        "screenshot en.png\noption language original\n"
                                        "screenshot back.png\ndump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto pixel = [&](const char* file) {
        return QImage(QString::fromStdString((game / file).string())).pixel(320, 240);
    };
    // Without this the next check would prove little, as the game's picture could be red at that
    // point too.
    EXPECT_NE(pixel("original.png"), QColor(Qt::red).rgb());
    EXPECT_EQ(pixel("en.png"), QColor(Qt::red).rgb());
    EXPECT_EQ(pixel("back.png"), pixel("original.png"));
    // The control still names the game's own picture.
    EXPECT_TRUE(std::any_of(r.trace.begin(), r.trace.end(), [](const std::string& l) {
        // The trace keeps the game's own spelling of the path, with Data and jpg, although the
        // pack's file was found as data and JPG.
        return l.rfind("control Picture1 ", 0) == 0 &&
               l.find("picture=\"%GAME%\\Data\\題字.jpg\"") != std::string::npos;
    }));
}

// The link has the name under which the test above finds a real file, so being a link is the only
// reason left for the picture not to be used.
TEST(PlayInLanguage, APicturesLinkOutOfThePackIsNotFollowed) {
    TempGame game;
    writePack(game);
    QImage red(640, 480, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Lies in the game's folder but outside the pack's, and is a readable picture, so following
    // the link would show red.
    ASSERT_TRUE(red.save(QString::fromStdString((game / "red.png").string()), "PNG"));
    std::filesystem::create_directories(game / "translations/en/pictures/data");
    std::filesystem::create_symlink(game / "red.png",
                                    game / "translations/en/pictures/data/題字.JPG");
    const RunResult r = runScript(game, "screenshot original.png\noption language en\n"
                                        "screenshot en.png\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto pixel = [&](const char* file) {
        return QImage(QString::fromStdString((game / file).string())).pixel(320, 240);
    };
    EXPECT_NE(pixel("en.png"), QColor(Qt::red).rgb());
    // Not being red isn't enough: the game's own picture has to be there, not a blank area.
    EXPECT_EQ(pixel("en.png"), pixel("original.png"));
}

TEST(PlayInLanguage, ABrokenPackIsReportedAndTheOriginalPlays) {
    TempGame game;
    writePack(game);
    // Replaces the good text.po written just before; the rest of the game stays valid.
    game.write("translations/en/text.po", "msgid \"unterminated\nmsgstr \n\"\"\"\n");
    // The new game is started first, so the language is refused in the middle of play and not at
    // startup.
    const RunResult r = runScript(game, test::kNewGame + "option language en\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find("no option \"language\" with the value \"en\""), std::string::npos);
    EXPECT_TRUE(r.starting("view ").empty());
}

TEST(PlayInLanguage, ThePlayersOwnPicturesAreRedrawnByControlName) {
    TempGame game;
    writePack(game);
    QImage blue(640, 480, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    std::filesystem::create_directories(game / "translations/en/pictures/design");
    // This picture has no file in the game to be matched with, so the pack's file is named after
    // the control, in the folder design.
    ASSERT_TRUE(blue.save(
        QString::fromStdString((game / "translations/en/pictures/design/Master(0).png").string())));
    // The title shows the built-in art of Master(0): in English, the pack's.
    const RunResult r = runScript(game, "wait 3000\nscreenshot ja.png\noption language en\n"
                                        "screenshot en.png\ndump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto pixel = [&](const char* file) {
        return QImage(QString::fromStdString((game / file).string())).pixel(320, 100);
    };
    EXPECT_NE(pixel("ja.png"), QColor(Qt::blue).rgb());
    EXPECT_EQ(pixel("en.png"), QColor(Qt::blue).rgb());
    // The title's buttons are still drawn over it.
    const QImage en(QString::fromStdString((game / "en.png").string()));
    // This point lies on a button, while the one at (320, 100) lies on the bare picture. Blue here
    // would mean the pack's picture had covered the buttons.
    EXPECT_NE(en.pixel(200, 317), QColor(Qt::blue).rgb());
    EXPECT_TRUE(std::any_of(r.trace.begin(), r.trace.end(), [](const std::string& l) {
        return l.rfind("control Picture1 ", 0) == 0 &&
               l.find("picture=\"design\"") != std::string::npos;
    }));
}

// The language is set before the wait, so the first title is drawn in English from the start,
// unlike the test above, which switches while the title is showing.
TEST(PlayInLanguage, TheFirstTitlesButtonsAreThePacksPicturesOfTheGames) {
    TempGame game;
    writePack(game);
    QImage blue(211, 26, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    std::filesystem::create_directories(game / "translations/en/pictures/Data");
    ASSERT_TRUE(blue.save(
        QString::fromStdString((game / "translations/en/pictures/Data/NewGame.bmp").string())));
    // The first title draws the game's NewGame.bmp: in English, the pack's, as later titles do.
    const RunResult r = runScript(game, "option language en\nwait 3000\nscreenshot first.png\n"
                                        "click LoadGameImage\nclick EndImage\n"
                                        "screenshot later.png\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto pixel = [&](const char* file) {
        return QImage(QString::fromStdString((game / file).string())).pixel(290, 318);
    };
    EXPECT_EQ(pixel("first.png"), QColor(Qt::blue).rgb());
    EXPECT_EQ(pixel("later.png"), QColor(Qt::blue).rgb());
}

TEST(PlayInLanguage, TheDemoInEnglishFromTheCommandLineAndItsPackChecksClean) {
    TempGame demo(std::filesystem::path(TEIEN_DEMO_DIR), true);
    demo.write("s.script", "wait 4000\nclick NewGameImage\nwait 500\ndump\n");
    const std::string binary = TEIEN_BINARY;
    // Runs the built program as a process of its own, so the command line is tested as well. The
    // paths are in single quotes for the shell, which keeps spaces in them whole.
    const auto played = test::runCommandWithErrors(
        "'" + binary + "' --game '" + demo.dir().string() + "' --language en --script '" +
        (demo / "s.script").string() + "' --trace '" + (demo / "t").string() + "'");
    ASSERT_EQ(played.status, 0) << played.output;
    const std::string trace = demo.read("t");
    EXPECT_NE(trace.find(" language en\n"), std::string::npos);
    // The trace is read here as raw text, not as split lines, so the records are searched for
    // anywhere in it.
    EXPECT_NE(trace.find(" view text \"My grandmother's letter"), std::string::npos) << trace;

    const auto checked =
        test::runCommand("'" + binary + "' --check '" + demo.dir().string() + "' --translation '" +
                         (demo / "translations/en").string() + "'");
    EXPECT_EQ(checked.status, 0) << checked.output;
    // The whole output is compared, so a warning fails the test even if the exit status stays 0.
    EXPECT_EQ(checked.output, "0 errors, 0 warnings\n");
}

// Going back a page in a translation shows, feeds and copies the page gone back to as the pack
// has it; the game goes back as it does in the original.
TEST(PlayInLanguage, GoingBackShowsThePageGoneBackToTranslated) {
    TempGame game;
    writePack(game);
    // Two Enters lead to page three, then each BackSpace goes back one page with a dump after it:
    // page two, then page one, which is also the page copied.
    const std::string steps = test::kNewGame + "key Enter\nkey Enter\nkey BackSpace\ndump\n"
                                               "key BackSpace\ndump\nkey Shift+C\n";
    const RunResult original = runScript(game, "option text-feed ws\n" + steps);
    const RunResult english = runScript(game, "option text-feed ws\noption language en\n" + steps);
    ASSERT_EQ(original.status, 0) << original.errors;
    ASSERT_EQ(english.status, 0) << english.errors;
    EXPECT_EQ(gameLines(original), gameLines(english));
    // Makes sure the game really went back twice; otherwise equal game lines could just mean that
    // neither run moved.
    EXPECT_EQ(original.starting("back ").size(), 2u);
    const auto view = english.starting("view text ");
    ASSERT_GE(view.size(), 2u);
    // Counted from the end, since the new game and the way forward may leave view lines of their
    // own.
    EXPECT_EQ(view[view.size() - 2], "view text \"二頁\""); // fuzzy: the original
    EXPECT_EQ(view.back(), "view text \"Page one\"");
    const auto fed = english.starting("feed ");
    ASSERT_FALSE(fed.empty());
    EXPECT_EQ(fed.back(), "feed \"Page one\"");
    EXPECT_EQ(english.starting("clipboard "), std::vector<std::string>{"clipboard \"Page one\""});
    EXPECT_EQ(original.starting("clipboard "), std::vector<std::string>{"clipboard \"一頁\""});
}

TEST(PlayInLanguage, TheLookUpReadsTheOriginalAndShowsItWhileItSteps) {
    TempGame game;
    writePack(game);
    // The point (20, 508) is inside the text window, over the start of the first row.
    const RunResult r =
        runScript(game, "option language en\nwait 3000\nclick NewGameImage\npoint 20 508\ndump\n"
                        "key L\ndump\nkey Escape\ndump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // Resting on the translation finds nothing; L shows the original and steps through it.
    EXPECT_EQ(r.starting("view text "),
              (std::vector<std::string>{"view text \"Page one\"", "view text \"Page one\""}));
    const auto lookups = r.starting("lookup ");
    // One line before L, two while the look-up steps and one after Escape. The two view lines
    // above belong to the first and last dumps, as the original is showing in the middle one.
    ASSERT_EQ(lookups.size(), 4u) << ::testing::PrintToString(r.trace);
    EXPECT_EQ(lookups[0], "lookup none");
    EXPECT_EQ(lookups[1].rfind("lookup 一", 0), 0u) << lookups[1];
    EXPECT_EQ(lookups[2].rfind("lookup word=\"一", 0), 0u) << lookups[2];
    EXPECT_EQ(lookups[3], "lookup none");
}
