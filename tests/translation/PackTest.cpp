// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Translation packs as files: where they are found, which one a player gets first, the choice
// kept per game, what --check finds in one, and how translated lines break.
#include "translation/Pack.h"
#include "check/Checker.h"
#include "game/Design.h"
#include "game/Form.h"
#include "platform/Render.h"
#include "platform/Sjis.h"
#include "platform/TextLayout.h"
#include "platform/TextWrap.h"
#include "support/Harness.h"
#include "support/Hostile.h"
#include "translation/PackCache.h"
#include "translation/Packs.h"
#include "translation/ScriptText.h"
#include "translation/Translation.h"

#include <QFont>
#include <QImage>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace teien;
using test::TempGame;
using translation::PackPlace;

namespace {
// The entry with an empty msgid is the PO header, and the blank line ends it. po() puts the
// scenario key in place of %s.
const std::string kHeader =
    "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"X-Teien-Scenario: %s\\n\"\n\n";

// The key goes in as raw PO text. A key holding quotes and line breaks can therefore add a further
// header line, which one case below uses to get two scenarios.
std::string po(const std::string& key, const std::string& entries) {
    std::string h = kHeader;
    h.replace(h.find("%s"), 2, key);
    return h + entries;
}

// msgid and msgstr are written as they are, so callers escape them for PO: a line break is passed
// as "\\n". flags is a whole comment line with its own line end, such as "#, fuzzy\n". The offset
// must be one ScriptEntries reports, unless the test wants an obsolete entry.
std::string entry(std::size_t offset, const std::string& msgid, const std::string& msgstr,
                  const std::string& flags = "") {
    return flags + "msgctxt \"" + std::to_string(offset) + "\"\nmsgid \"" + msgid +
           "\"\nmsgstr \"" + msgstr + "\"\n\n";
}
} // namespace

// Empty text.po files are enough here, because finding packs is tested apart from loading them.
TEST(Packs, FoundGivenFirstThenBesideTheGameThenThePlayersOwn) {
    TempGame game;
    // Beside the temporary game, not in it, so TempGame does not remove it and the last line of
    // the test does.
    const std::filesystem::path user = game.dir().string() + ".packs";
    game.write("translations/en/text.po", "");
    game.write("translations/fr/text.po", "");
    game.write("translations/notes/text.po", ""); // not a language
    game.write("translations/de/README", "");     // no text.po
    TempGame other;
    // A folder given directly is taken although "mine" is no language; the same kind of name under
    // translations is passed over.
    other.write("mine/text.po", "");
    std::filesystem::create_directories(user / "KEY" / "en");
    std::filesystem::create_directories(user / "KEY" / "pt_BR");
    for (const char* l : {"en", "pt_BR"})
        std::ofstream(user / "KEY" / l / "text.po") << "";
    const auto packs = translation::FindPacks(game.dir(), "KEY", user, other / "mine");
    // Written as language@parent folder, so one string shows both the order and the place:
    // user/KEY/pt_BR becomes "pt_BR@KEY".
    std::vector<std::string> found;
    for (const PackPlace& p : packs)
        found.push_back(p.language + "@" + p.folder.parent_path().filename().string());
    // The player's own "en" is absent because the one beside the game comes first and a language
    // is listed once.
    const std::vector<std::string> expected = {"mine@" + other.dir().filename().string(),
                                               "en@translations", "fr@translations", "pt_BR@KEY"};
    EXPECT_EQ(found, expected);
    std::filesystem::remove_all(user);
}

// An empty result stands for the original.
TEST(Packs, TheSystemLanguagePicksAPackOrTheOriginal) {
    const std::vector<PackPlace> packs = {{"en", {}}, {"pt_BR", {}}, {"zh_CN", {}}};
    struct Case {
        std::vector<std::string> wanted;
        const char* picked;
    };
    // The wishes are tried in order. "pt-PT", "pt" settles for pt_BR by language alone, and German
    // falls through to "en-US". Japanese in first place ends the search with the original,
    // although an English pack is there for the second wish.
    const Case cases[] = {{{"en-GB", "en"}, "en"},    {{"pt-BR"}, "pt_BR"},
                          {{"pt-PT", "pt"}, "pt_BR"}, {{"zh-Hans-CN", "zh"}, "zh_CN"},
                          {{"ja-JP", "en-US"}, ""},   {{"de-DE", "fr"}, ""},
                          {{"de-DE", "en-US"}, "en"}, {{}, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(translation::PickLanguage(packs, c.wanted), c.picked) << c.wanted.size();
}

TEST(Packs, TheLanguageIsKeptPerGame) {
    TempGame game;
    const auto file = game / "config/languages.conf";
    // No choice yet differs from an empty one: this is an empty optional, while "BBBB" below holds
    // an empty string, the original picked on purpose.
    EXPECT_FALSE(translation::ChosenLanguage(file, "AAAA"));
    ASSERT_TRUE(translation::KeepLanguage(file, "AAAA", "en"));
    ASSERT_TRUE(translation::KeepLanguage(file, "BBBB", ""));
    // Replaces the first entry for this key and must leave the other game's alone.
    ASSERT_TRUE(translation::KeepLanguage(file, "AAAA", "fr"));
    EXPECT_EQ(translation::ChosenLanguage(file, "AAAA"), "fr");
    EXPECT_EQ(translation::ChosenLanguage(file, "BBBB"), ""); // the original, chosen
    EXPECT_FALSE(translation::KeepLanguage(file, "A=B", "en"));
}

// Covers a string without its closing quote, an entry without msgid, and bytes that are not UTF-8.
// LoadPack has to return with a fault naming text.po, so that a bad pack cannot end the program.
TEST(Packs, ABrokenTextPoIsAFaultNotAnExit) {
    TempGame game;
    for (const char* broken :
         {"msgid \"unterminated\n", "msgctxt \"1\"\nmsgstr \"x\"\n", "\xff\xfe garbage \"\"\"\n"}) {
        game.write("en/text.po", broken);
        std::string fault;
        EXPECT_FALSE(translation::LoadPack(game / "en", fault)) << broken;
        EXPECT_NE(fault.find("text.po"), std::string::npos) << fault;
    }
    std::string fault;
    // A folder that is not there fails in the same way, without an exception.
    EXPECT_FALSE(translation::LoadPack(game / "none", fault));
}

TEST(Packs, WordsWrapAtSpacesAndALongWordBreaksWhereItMust) {
    test::ensureApp();
    QFont f("DejaVu Sans");
    // Set in pixels, so the widths do not depend on the screen's resolution.
    f.setPixelSize(20);
    const QFontMetrics fm(f);
    // At a width of four w's this splits into 4, 4 and 2. The last two leave room, so a short word
    // after them shares their line.
    const QString w10(10, 'w');
    struct Case {
        QString text;
        QString fits; // the width: as wide as this
        // True breaks at spaces first; false breaks at any character and keeps the blanks.
        bool words;
        std::vector<QString> lines;
    };
    const Case cases[] = {
        {"aaaa bbbb cccc", "aaaa bbbb", true, {"aaaa bbbb", "cccc"}},
        {"aaaa\n\nbb", "aaaa bbbb", true, {"aaaa", "", "bb"}},
        // A word longer than a line: by character, its last piece the start of a line.
        {"x " + w10 + " b", "wwww", true, {"x", "wwww", "wwww", "ww b"}},
        {w10 + "\n" + w10, "wwww", true, {"wwww", "wwww", "ww", "wwww", "wwww", "ww"}},
        // By character, blanks and all, as the game's own labels.
        {"ab cd", "ab ", false, {"ab ", "cd"}},
    };
    // The width is measured from a sample in the same font, so the cases hold without pixel
    // numbers of their own.
    for (const Case& c : cases)
        EXPECT_EQ(WrapLines(c.text, fm, fm.horizontalAdvance(c.fits), c.words), c.lines)
            << c.text.toStdString();
    // A word of 100,000 characters, in a real font: every line as full as it can be.
    const QString word = QString("wmil").repeated(25000);
    const int width = fm.horizontalAdvance("aaaa bbbb");
    // The word does not fit after "x ", so the first line is "x" alone and the pieces of the word
    // start at index 1.
    const auto broken = WrapLines("x " + word, fm, width, true);
    ASSERT_GE(broken.size(), 3u);
    EXPECT_EQ(broken.front(), "x");
    QString joined;
    for (std::size_t i = 1; i < broken.size(); ++i) {
        EXPECT_LE(fm.horizontalAdvance(broken[i]), width) << i;
        // The last line may be partly filled. On the others, adding the first character of the
        // next line must exceed the width, which shows that no line was broken early.
        if (i + 1 < broken.size()) {
            EXPECT_GT(fm.horizontalAdvance(broken[i] + broken[i + 1].front()), width) << i;
        }
        joined += broken[i];
    }
    // The pieces together give the word back, so nothing was lost or doubled at a break.
    EXPECT_EQ(joined, word);
}

// Widths of 10 a character, counting how many characters were measured.
class CountedWidths : public TextWidths {
  public:
    // Counts the length of the text, so measuring a long remainder again and again shows up in the
    // total.
    int run(const QString& text) const override {
        measured += text.size();
        return int(text.size()) * 10;
    }
    int character(QChar) const override {
        ++measured;
        return 10;
    }
    // Mutable because the measuring methods are const in the interface.
    mutable qsizetype measured = 0;
};

TEST(Packs, ALongWordIsMeasuredAFewTimesNotOnceALine) {
    const QString word(100000, 'w');
    // At 10 a character and a width of 100, a line holds 10, so 100,000 characters make 10,000
    // lines. With "a" and "b" around the word there are 2 more: its last piece is full and leaves
    // no room for "b".
    const std::pair<QString, std::size_t> cases[] = {
        {word, 10000}, {"a " + word + " b", 10002}, {word + "\n" + word, 20000}};
    for (const auto& [text, lines] : cases) {
        CountedWidths widths;
        EXPECT_EQ(WrapLines(text, widths, 100, true).size(), lines) << text.size();
        // The limit is 400,000 for the plain word. Measuring the rest of the word anew for each
        // line would come to about 500 million.
        EXPECT_LE(widths.measured, 4 * text.size()) << text.size();
    }
}

// One word of 100,000 characters where a page should be: the check tells it in a line.
TEST(Packs, CheckTellsAPageOfOneLongWordShort) {
    test::ensureApp();
    TempGame game;
    const std::string story = "一頁\n.\n";
    game.write("datafile", test::gameText(story));
    // Taken from the same bytes as the datafile, since an entry is matched to its page by offset.
    const std::size_t page = translation::ScriptEntries(test::gameText(story)).at(0).offset;
    game.write("en/text.po", po("0000", entry(page, "一頁", std::string(100000, 'w'))));
    std::vector<std::string> overflows;
    // The key 0000 is not the scenario's and brings a warning of its own, so only the overflow
    // messages are kept.
    for (const check::Problem& p : check::CheckTranslation(game.dir(), game / "en"))
        if (p.message.find("does not fit") != std::string::npos)
            overflows.push_back(check::FormatProblem(p));
    ASSERT_EQ(overflows.size(), 1u);
    // The word has 100,000 characters, so the message can stay under 300 bytes only by quoting its
    // beginning.
    EXPECT_LT(overflows[0].size(), 300u) << overflows[0].substr(0, 300);
    EXPECT_NE(overflows[0].find("lines too many: \"wwww"), std::string::npos) << overflows[0];
}

TEST(Packs, RowsThatMeetTheArrowEndShortOfItAndACutPageEndsInAnEllipsis) {
    test::ensureApp();
    QFont f("DejaVu Sans");
    f.setPixelSize(20);
    const QFontMetrics fm(f);
    // The blocked area below starts 2 pixels inside the third row and ends 2 short of its end.
    // With a height of 24 the row covers 48 to 71 and the area 50 to 69, so the rows above and
    // below stay clear of it.
    const int h = fm.height();
    // Three words fill a whole row; beside the blocked area there is room for two.
    const int width = fm.horizontalAdvance("aaaa aaaa aaaa");
    // Over the third row only, from where its third word would start.
    const QRect clear(fm.horizontalAdvance("aaaa aaaa "), 2 * h + 2, 40, h - 4);
    struct Case {
        QString text;
        bool words;
        std::vector<QString> lines;
    } cases[] = {
        // A line of the pack that reaches it goes on in the next row.
        {"1\n2\naaaa aaaa aaaa", true, {"1", "2", "aaaa aaaa", "aaaa"}},
        // Text that flows, blanks between words as they come.
        {"aaaa aaaa aaaa  aaaa aaaa aaaa aaaa   aaaa aaaa aaaa",
         true,
         {"aaaa aaaa aaaa", "aaaa aaaa aaaa", "aaaa aaaa", "aaaa aaaa"}},
        // Rows it does not meet are whole.
        {"1\naaaa aaaa aaaa", true, {"1", "aaaa aaaa aaaa"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapAround(c.text, fm, width, c.words, clear), c.lines) << c.text.toStdString();
    // A word too long for the short row breaks there and goes on at the whole width; so does
    // text broken by character, as the game's own labels break Japanese.
    const QString longWord(40, 'w');
    // With words the long word is broken because it fits no row, without them because any
    // character may end a line. Both must fill the rows alike.
    for (const bool words : {true, false}) {
        const auto broken = WrapAround("1\n2\n" + longWord, fm, width, words, clear);
        // Guards the indexing below: "1", "2", the short row, a full row and the rest.
        ASSERT_GE(broken.size(), 5u);
        QString joined;
        // Starts after "1" and "2", so only pieces of the long word are joined.
        for (std::size_t i = 2; i < broken.size(); ++i)
            joined += broken[i];
        EXPECT_EQ(joined, longWord);
        // As much as fits beside it; the next row as much as fits in the whole width.
        EXPECT_EQ(broken[2], WrapLines(longWord, fm, clear.left(), words).front());
        EXPECT_EQ(broken[3], WrapLines(longWord, fm, width, words).front());
        // Shows that the shorter limit applies to the blocked row alone and does not carry over to
        // the next.
        EXPECT_LT(broken[2].size(), broken[3].size());
    }

    // Three rows and a half: three whole lines, the last ending in an ellipsis within its row.
    const QSize box(width, 3 * h + h / 2);
    // Wrapped, this takes four rows: "1", "2" and twice "aaaa aaaa". The third is the last that
    // fits whole, so it gets the ellipsis. With both words it would reach past the blocked edge,
    // so one word is given up as well.
    const auto shown = WholeLines("1\n2\naaaa aaaa aaaa aaaa", fm, box, true, clear);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2], "aaaa…");
    EXPECT_LE(fm.horizontalAdvance(shown[2]), clear.left());
    // Text that fits in three rows stays as it is, without an ellipsis.
    EXPECT_EQ(WholeLines("1\n2\n3", fm, box, true, clear), (std::vector<QString>{"1", "2", "3"}));
}

// One pack carries all these faults together, each on a different entry or picture, and each must
// be reported at its own place.
TEST(Packs, CheckFindsMissingFuzzyObsoleteFormatOverflowAndPictures) {
    test::ensureApp();
    TempGame game;
    // The scenario lines of the texts are 1, 3, 5, 7, 9, 12 and 14, which the expected messages
    // below refer to.
    const std::string story =
        "一頁\n.\n二頁\n.\n三頁\n.\n四頁\n.\n五頁\n.s\nSkip\nはい\nSkip\nいいえ\n-\n";
    game.write("datafile", test::gameText(story));
    const auto entries = translation::ScriptEntries(test::gameText(story));
    // Five pages and two choice captions; the Skip targets are not text.
    ASSERT_EQ(entries.size(), 7u);
    const std::string longText(60, 'w');
    std::string text = entry(entries[0].offset, "一頁", "Page one") +
                       entry(entries[1].offset, "二頁", "Page two", "#, fuzzy\n") +
                       entry(entries[2].offset, "三頁が変わった", "Page three") +
                       // Overflows: four paragraphs where three lines fit.
                       entry(entries[3].offset, "四頁", "1\\n2\\n3\\nfour and more") +
                       // Begins with a line break where the original does not.
                       entry(entries[4].offset, "五頁", "\\nFive") +
                       entry(entries[5].offset, "はい", "Yes") + entry(999, "消えた", "Gone");
    // entries[6], いいえ, is missing.
    game.write("en/text.po", po("0000", text));
    // Differs in size from the game's picture, which is what the check has to report for 題字.jpg.
    // none.png is a name the game does not have.
    QImage small(10, 10, QImage::Format_RGB32);
    small.fill(Qt::blue);
    std::filesystem::create_directories(game / "en/pictures/Data");
    ASSERT_TRUE(small.save(QString::fromStdString((game / "en/pictures/Data/題字.jpg").string())));
    ASSERT_TRUE(small.save(QString::fromStdString((game / "en/pictures/Data/none.png").string())));
    // Pictures here are matched to controls by name, not to files of the game, so neither the size
    // nor the missing original may be reported.
    std::filesystem::create_directories(game / "en/pictures/design");
    ASSERT_TRUE(
        small.save(QString::fromStdString((game / "en/pictures/design/EndImage.png").string())));

    std::vector<std::string> lines;
    for (const check::Problem& p : check::CheckTranslation(game.dir(), game / "en"))
        lines.push_back(check::FormatProblem(p));
    // start must stand at the beginning of a line and part anywhere in the same line; an empty
    // part accepts any line with that beginning.
    const auto has = [&](const std::string& start, const std::string& part) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind(start, 0) == 0 && l.find(part) != std::string::npos;
        });
    };
    std::string all;
    for (const auto& l : lines)
        all += l + "\n";
    EXPECT_TRUE(has("text.po: warning: made for the scenario 0000", "")) << all;
    EXPECT_TRUE(has("datafile:3: warning: page translation is fuzzy", "")) << all;
    EXPECT_TRUE(has("datafile:5: warning: obsolete (msgctxt", "三頁が変わった")) << all;
    EXPECT_TRUE(has("datafile:7: error: page translation does not fit the text window",
                    "1 line too many: \"four and more\""))
        << all;
    EXPECT_TRUE(has("text.po", "error: ")) << all; // the line break at the start
    EXPECT_TRUE(has("datafile:14: warning: choice caption not translated", "いいえ")) << all;
    EXPECT_TRUE(has("text.po: warning: obsolete (msgctxt \"999\")", "消えた")) << all;
    EXPECT_TRUE(has("pictures/Data/題字.jpg: error: is 10x10", "")) << all;
    EXPECT_TRUE(has("pictures/Data/none.png: warning: the game has no such picture", "")) << all;
    EXPECT_FALSE(has("datafile:1:", "")) << all;
    EXPECT_FALSE(has("pictures/design", "")) << all; // the player's own, by control name
}

// The same line is used on both pages, in the third row and in the second. Only the third row
// meets the arrow, so only the first page may overflow.
TEST(Packs, CheckMeasuresTheRowsBesideTheArrowAsTheyAreDrawn) {
    test::ensureApp();
    TempGame game;
    const std::string story = "一頁\n.\n二頁\n.\n";
    game.write("datafile", test::gameText(story));
    const auto entries = translation::ScriptEntries(test::gameText(story));
    ASSERT_EQ(entries.size(), 2u);
    // Wider than the text window left of the arrow, narrower than all of it.
    const Control window = DesignTextWindow();
    QFont f("DejaVu Sans");
    // The same size as the text window's font, so that the widths measured here agree with the
    // check's.
    f.setPixelSize(window.font.pixelSize);
    const QFontMetrics fm(f);
    // The room to the left of the arrow, counted from the window's edge: a window at 20 with the
    // arrow's area at 420 leaves 400.
    const int beside = window.keepClear.left() - window.left;
    ASSERT_GT(beside, 0);
    std::string line = "Its plaque read";
    // Stops at the first width beyond the arrow, so without its last " gold" the line would still
    // fit. That one word is what must spill over.
    while (fm.horizontalAdvance(QString::fromStdString(line)) <= beside)
        line += " gold";
    // The line has to fit the whole width, or the second page would overflow too and prove
    // nothing.
    ASSERT_LT(fm.horizontalAdvance(QString::fromStdString(line)), window.width);
    game.write("en/text.po", po("0000", entry(entries[0].offset, "一頁", "1\\n2\\n" + line) +
                                            entry(entries[1].offset, "二頁", "1\\n" + line)));
    std::string all;
    for (const check::Problem& p : check::CheckTranslation(game.dir(), game / "en"))
        if (p.severity == check::Severity::Error) all += check::FormatProblem(p) + "\n";
    // Comparing all errors at once also shows that the second page has none.
    EXPECT_EQ(all, "datafile:1: error: page translation does not fit the text window (msgctxt \"" +
                       std::to_string(entries[0].offset) + "\"): 1 line too many: \"gold\"\n");
}

namespace {
// The CRC-32 that PNG uses, bit by bit: it starts with all bits set and is inverted at the end.
// For "123456789" it gives 0xCBF43926.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        // The cast keeps a byte above 0x7F from being sign-extended, which would flip the upper 24
        // bits as well.
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

// A PNG claiming width x height pixels with none behind them: its size is read, never its pixels.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    // PNG stores numbers with the highest byte first: 30000 is 0x7530 and becomes 00 00 75 30.
    const auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // The length counts the data alone, while the checksum covers type and data.
    const auto chunk = [&](const std::string& type, const std::string& data) {
        return be32(std::uint32_t(data.size())) + type + data + be32(crc32(type + data));
    };
    // The size takes 8 of the header's 13 bytes. The other five contain zeros, so their length is
    // given; without it the string would end at the first zero.
    return std::string("\x89PNG\r\n\x1a\n") +
           chunk("IHDR", be32(width) + be32(height) + std::string("\x08\x02\0\0\0", 5)) +
           chunk("IDAT", "") + chunk("IEND", "");
}

// Stands as an original text in a PO file outside the pack. If it turns up in a report, the check
// has read through a link.
const std::string kSecret = "A line of a file outside the pack";
} // namespace

// Each fault a pack's files can have, alone in an otherwise clean pack; the check names it and
// never waits on a file or reads what lies outside the pack.
TEST(Packs, CheckNamesLinksAndFilesThePlayerCannotUse) {
    test::ensureApp();
    namespace fs = std::filesystem;
    const std::string story = "一頁\n.\n";
    const std::size_t page = translation::ScriptEntries(test::gameText(story)).at(0).offset;
    const std::string good = entry(page, "一頁", "Page one");
    struct Case {
        const char* name;
        std::function<void(const TempGame&)> make; // the pack is game/en
        // Relative to the pack. It is both the name the report must give and the path on which a
        // stuck reader is released.
        std::string file;
        std::string says; // in an error about file
    };
    // The target lies in the game folder, outside the pack, and exists, so the link works and is
    // refused for being a link.
    const auto link = [](const char* rel, const char* to) {
        return
            [=](const TempGame& g) { fs::create_symlink(g / to, g / (std::string("en/") + rel)); };
    };
    const auto shape = [](const char* rel, test::Shape s) {
        return [=](const TempGame& g) { test::makeShape(g / (std::string("en/") + rel), s); };
    };
    // Replaces the whole text.po, which the loop below first writes as a good one.
    const auto text = [](const std::string& bytes) {
        return [=](const TempGame& g) { g.write("en/text.po", bytes); };
    };
    // The first "UTF-8" is the one in the header, so only the declared charset changes, not the
    // entries.
    std::string latin = po("0000", good);
    latin.replace(latin.find("UTF-8"), 5, "ISO-8859-1");
    const Case cases[] = {
        {"picture link", link("pictures/Data/題字.jpg", "Data/題字.jpg"), "pictures/Data/題字.jpg",
         "a symbolic link"},
        {"folder link",
         [](const TempGame& g) {
             // The loop has already made this folder, and a link cannot take its name while it is
             // there.
             fs::remove_all(g / "en/pictures/Data");
             fs::create_directory_symlink(g / "Data", g / "en/pictures/Data");
         },
         "pictures/Data", "a symbolic link"},
        {"text.po link",
         [](const TempGame& g) {
             fs::remove(g / "en/text.po");
             fs::create_symlink(g / "outside.po", g / "en/text.po");
         },
         "text.po", "a symbolic link"},
        {"font link", link("mine.ttf", "outside.po"), "mine.ttf", "a symbolic link"},
        {"font of garbage", [](const TempGame& g) { g.write("en/mine.ttf", "not a font at all"); },
         "mine.ttf", "not a font"},
        {"empty font", [](const TempGame& g) { g.write("en/mine.otf", ""); }, "mine.otf", "empty"},
        {"font fifo", shape("mine.ttf", test::Shape::Fifo), "mine.ttf", "a named pipe, not a font"},
        {"font folder", shape("mine.ttf", test::Shape::Folder), "mine.ttf", "a folder, not a font"},
        {"picture folder", shape("pictures/Data/題字.jpg", test::Shape::Folder),
         "pictures/Data/題字.jpg", "a folder where a picture should be"},
        {"picture fifo", shape("pictures/Data/題字.jpg", test::Shape::Fifo),
         "pictures/Data/題字.jpg", "a named pipe, not a picture"},
        {"design fifo", shape("pictures/design/EndImage.png", test::Shape::Fifo),
         "pictures/design/EndImage.png", "a named pipe, not a picture"},
        {"huge picture",
         [](const TempGame& g) {
             // Decoded at 4 bytes a pixel this would need 3.6 GB, so the size has to be judged
             // from the header alone.
             g.write("en/pictures/design/EndImage.png", pngHeader(30000, 30000));
         },
         "pictures/design/EndImage.png", "is 30000x30000, too large"},
        {"other charset", text(latin), "text.po", "the charset is ISO-8859-1"},
        {"empty scenario", text(po("", good)), "text.po", "X-Teien-Scenario is empty"},
        {"two scenarios", text(po("0000\\n\"\n\"X-Teien-Scenario: 1111", good)), "text.po",
         "X-Teien-Scenario is in the header 2 times"},
        {"two msgctxt", text(po("0000", good + entry(page, "一頁!", "Page two"))), "text.po",
         "msgctxt \"" + std::to_string(page) + "\" is on 2 entries"},
    };
    for (const Case& c : cases) {
        // A new game for each case, so that one fault cannot hide or cause another.
        TempGame game;
        game.write("datafile", test::gameText(story));
        // A valid PO file whose first entry fits no text of the scenario. If it were read, that
        // entry would be reported as obsolete together with its original text.
        game.write("outside.po", po("0000", entry(1, kSecret, "x") + good));
        game.write("en/text.po", po("0000", good));
        fs::create_directories(game / "en/pictures/Data");
        fs::create_directories(game / "en/pictures/design");
        c.make(game);
        // Filled on the other thread and read only after returnsInTime is true, when that thread
        // has finished.
        std::vector<check::Problem> problems;
        ASSERT_TRUE(test::returnsInTime(
            [&] { problems = check::CheckTranslation(game.dir(), game / "en"); },
            game / "en" / c.file))
            << c.name;
        std::string all;
        for (const check::Problem& p : problems)
            all += check::FormatProblem(p) + "\n";
        // Asks for an error on exactly this file, so a warning or a message about another file
        // does not pass.
        EXPECT_NE(all.find(c.file + ": error: " + c.says), std::string::npos) << c.name << "\n"
                                                                              << all;
        EXPECT_EQ(all.find(kSecret), std::string::npos) << c.name << "\n" << all;
    }
}

// Playing, nothing is read through a link, nor from what is no regular file.
TEST(Packs, PlayTakesOnlyThePacksOwnRegularFiles) {
    test::ensureApp();
    namespace fs = std::filesystem;
    // As the game names its picture: below %GAME%, with backslashes and in CP932 bytes, not as the
    // UTF-8 path in the pack.
    const std::string picture = "%GAME%\\Data\\" + sjis::fromUtf8("題字.jpg");
    struct Case {
        const char* name;
        std::function<void(const TempGame&)> make;
        bool picture, design, font; // still the pack's own
    };
    // The content stays intact behind the link, so a file no longer used was refused for the link,
    // not for being missing or damaged.
    const auto move = [](const char* rel, const char* outside) {
        return [=](const TempGame& g) {
            fs::rename(g / (std::string("en/") + rel), g / outside);
            fs::create_symlink(g / outside, g / (std::string("en/") + rel));
        };
    };
    // The folder link and the pictures link show that a link higher up the path counts too; the
    // latter takes both kinds of picture away at once.
    const Case cases[] = {
        {"picture link", move("pictures/Data/題字.jpg", "picture.jpg"), false, true, true},
        {"folder link", move("pictures/Data", "folder"), false, true, true},
        {"pictures link", move("pictures", "pictures"), false, false, true},
        {"design link", move("pictures/design/Master(0).png", "design.png"), true, false, true},
        {"font link", move("mine.ttf", "font.ttf"), true, true, false},
        {"picture fifo",
         [](const TempGame& g) {
             test::makeShape(g / "en/pictures/Data/題字.jpg", test::Shape::Fifo);
         },
         false, true, true},
    };
    for (const Case& c : cases) {
        TempGame game;
        game.write("en/text.po", po("KEY", ""));
        QImage blue(10, 10, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        fs::create_directories(game / "en/pictures/Data");
        fs::create_directories(game / "en/pictures/design");
        ASSERT_TRUE(
            blue.save(QString::fromStdString((game / "en/pictures/Data/題字.jpg").string())));
        ASSERT_TRUE(blue.save(
            QString::fromStdString((game / "en/pictures/design/Master(0).png").string()), "PNG"));
        // A family other than the fallback, so that family() shows whether the pack's own font is
        // in use.
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", game / "en/mine.ttf");
        std::string fault;
        // Shows first that picture, design picture and font all work; without that, their absence
        // after the change would prove nothing.
        const auto before = translation::LoadPack(game / "en", fault);
        ASSERT_TRUE(before) << fault;
        {
            const translation::Translation t(*before);
            ASSERT_FALSE(t.picture(picture).empty()) << c.name;
            ASSERT_FALSE(t.designPicture("Master(0)").isNull()) << c.name;
            ASSERT_EQ(t.family(), "DejaVu Sans Mono");
        }
        c.make(game);
        // None of the cases touches text.po, so the pack still loads and only the changed file
        // drops out.
        const translation::Translation t(*translation::LoadPack(game / "en", fault));
        EXPECT_EQ(!t.picture(picture).empty(), c.picture) << c.name;
        EXPECT_EQ(!t.designPicture("Master(0)").isNull(), c.design) << c.name;
        EXPECT_EQ(t.family(), c.font ? "DejaVu Sans Mono" : "DejaVu Sans") << c.name;
    }
    // A text.po that is a link is no pack: the original is played.
    TempGame game;
    // Valid in itself, so the failure to load comes from the link.
    game.write("outside.po", po("KEY", entry(1, kSecret, "x")));
    fs::create_directories(game / "en");
    fs::create_symlink(game / "outside.po", game / "en/text.po");
    std::string fault;
    EXPECT_FALSE(translation::LoadPack(game / "en", fault));
    EXPECT_NE(fault.find("symbolic link"), std::string::npos) << fault;
}

TEST(Packs, TheCacheServesTheNextStartAndADamagedOneIsReadAfresh) {
    TempGame game;
    // Writes the pack and returns the cache file that belongs to its bytes. The reference
    // "datafile:3" is what scenarioLine is checked against, and the second entry is there for its
    // fuzzy mark.
    const auto write = [&](const char* translation) {
        game.write("en/text.po", po("KEY", entry(12, "頁", translation, "#: datafile:3\n") +
                                               entry(40, "問", "Q", "#, fuzzy\n")));
        return translation::PackCacheFile(game.read("en/text.po"));
    };
    const auto load = [&] {
        std::string fault;
        auto pack = translation::LoadPack(game / "en", fault);
        EXPECT_TRUE(pack) << fault;
        // After a failed load an empty pack is returned, so the test reports the fault instead of
        // dereferencing nothing.
        return pack ? *pack : translation::Pack{};
    };
    // The ASSERT leaves only this lambda, but it does keep at() from throwing when entries are
    // missing.
    const auto expectRead = [](const translation::Pack& p, const char* translation) {
        EXPECT_EQ(p.scenarioKey, "KEY");
        ASSERT_EQ(p.entries.size(), 2u);
        EXPECT_EQ(p.entries.at(12).translation, translation);
        EXPECT_EQ(p.entries.at(12).sourceHash, translation::SourceHash("頁"));
        EXPECT_EQ(p.entries.at(12).scenarioLine, 3);
        EXPECT_TRUE(p.entries.at(40).fuzzy);
    };
    const auto cache = write("Page");
    // The cache's place follows from the text's bytes, not from the temporary game, so an earlier
    // run may have left one.
    std::filesystem::remove(cache);
    expectRead(load(), "Page");
    ASSERT_TRUE(std::filesystem::exists(cache));
    // The next start reads the cache, not text.po.
    translation::Pack cached = load();
    // Changed in the cache alone while text.po still says "Page", so getting "Cached" back shows
    // which of the two was read.
    cached.entries.at(12).translation = "Cached";
    ASSERT_TRUE(translation::WritePackCache(cache, cached));
    expectRead(load(), "Cached");
    // One cache with only a few bytes and one with none. Neither may fail the load or come through
    // as a pack; the text has to be read again.
    for (const std::string& damaged : {std::string("TEIENPK1\xff"), std::string()}) {
        std::ofstream(cache, std::ios::binary | std::ios::trunc) << damaged;
        expectRead(load(), "Page");
    }
    // A changed text.po is read afresh.
    write("A page");
    // The old cache, for the text with "Page", must not answer for the new text.
    expectRead(load(), "A page");
}

TEST(Packs, TheFontIsThePacksOwnElseOneForTheLanguage) {
    test::ensureApp();
    TempGame game;
    game.write("zh_CN/text.po", po("KEY", ""));
    game.write("en/text.po", po("KEY", ""));
    // Only the English pack gets a font, so the Chinese one has to fall back to the choice for its
    // language.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                               game / "en/mono.ttf");
    std::string fault;
    const translation::Translation en(*translation::LoadPack(game / "en", fault));
    const translation::Translation zh(*translation::LoadPack(game / "zh_CN", fault));
    EXPECT_EQ(en.family(), "DejaVu Sans Mono");
    EXPECT_TRUE(en.wordWrap());
    EXPECT_EQ(zh.family(), designFontFamily());
    EXPECT_FALSE(zh.wordWrap()); // Chinese breaks anywhere
    // A language without a pack here: the fallback is chosen from the language code alone.
    EXPECT_EQ(translation::FamilyFor("ru"), "DejaVu Sans");
}
