// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every file a game folder holds, each way it can be bad, and what Teien does: it goes on, or
// it says what is wrong and where (and ends, on the road of a page read). One row a case; the
// table in docs/errors.md names these rows.
#include "support/Harness.h"

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;
using namespace teien;
using test::RunResult;
using test::TempGame;

namespace {

// Puts one bad file into a fresh game folder, drives the game with a script and judges the run by
// its message boxes, its last trace line and its exit status. A Row carries a case through this:
// helpers such as file(), gone(), both() and story() build its set function, the test calls that
// before runScript, and the outcome picks the checks. The suites further down are tables of rows
// that share the one test body. Rows are built before their tests run, so a setup function must
// own copies of the bytes it will write.
enum class Outcome {
    GoesOn,   // no message; the script's expectations hold
    Reported, // one message naming the file; the game goes on
    Ends,     // one message naming the file, then the program ends
};

// The tables fill the members by position, so a new member in the middle, or a changed order,
// means changing the rows below as well.
struct Row {
    std::string name;                         // input_fault
    // Held as a std::function because the helpers return closures of different types. It gets a
    // folder of its own, so it may overwrite or delete files without touching another row.
    std::function<void(const TempGame&)> set; // makes the bad file
    std::string script;
    Outcome outcome;
    std::string mentions; // what the message must name
};

std::string repeat(const std::string& s, std::size_t n) {
    std::string out;
    // Reserving the full size first keeps the million-fold rows to one allocation: 5 bytes a
    // million times is 5,000,000 bytes.
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

// Gives the real bytes of a file from a fresh game folder, so that the wrong_type rows can store a
// picture under a record's name. It runs while the tables are being built, not inside a test, and
// so uses a TempGame of its own.
std::string sourceBytes(const std::string& rel) {
    TempGame g;
    return g.read(rel);
}

const std::string kMegaLine = repeat("\x82\xa0", 512 * 1024);     // 1 MB of "あ"
// Read as a list this is a count of 1 and then an entry called 1, which is why those rows expect
// the caption 1. The remaining lines are surplus and must not be reported.
const std::string kMillion = repeat(" 1 \r\n", 1000 * 1000);      // a million record lines
// Holds no CR or LF, so a row that needs it as a line of its own adds the line end. Where a number
// or flag is due it is reported; as a title in a list, after a good count, the game goes on.
const std::string kBadCp932 = "\x81\xff\xa0\x85\x40\xfc\xfc\x82"; // no character decodes
// Gives the start-up 3000 ms before a row clicks or checks anything on the title. The rows
// expected to end during the start-up use it too, as the whole of their script.
const std::string kTitle = "wait 3000\n";

// A 24-bit BMP header claiming 60000 x 60000 pixels, with no pixels behind it.
std::string hugeBmpHeader() {
    // The 54 bytes are the 14-byte file header and the 40-byte info header. They start as zeros,
    // so just the fields that matter are set below.
    std::string h(54, '\0');
    // Stores the value with its lowest byte first, as BMP requires, whatever the byte order of the
    // machine. 60000 is 0xEA60, so offset 18 gets the bytes 60 EA 00 00.
    auto put32 = [&h](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            h[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    h[0] = 'B';
    h[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    // Width, then height at offset 22. At three bytes a pixel the claim comes to 10,800,000,000
    // bytes, so a decoder that allocates by the header before looking at the data would show up
    // here.
    put32(18, 60000);
    put32(22, 60000);
    h[26] = 1;  // planes
    h[28] = 24; // bits a pixel
    return h;
}

// Captures by value: the strings passed in are often temporaries that are gone by the time the
// test calls the closure. The bytes are handed on unchanged, which the rows about line ends and
// invalid text rely on.
auto file(const std::string& rel, const std::string& bytes) {
    return [=](const TempGame& g) { g.write(rel, bytes); };
}
auto gone(const std::string& rel) {
    // A path that does not exist is no error for fs::remove, but a directory that still holds
    // something makes it throw. That matters for the row that passes a folder name, "se".
    return [=](const TempGame& g) { fs::remove(g / rel); };
}
// Runs a first and then b, so when both write the same file b's bytes are the ones left. Calls can
// be nested to combine more than two steps.
auto both(std::function<void(const TempGame&)> a, std::function<void(const TempGame&)> b) {
    return [=](const TempGame& g) {
        a(g);
        b(g);
    };
}
// Sends the text through test::gameText before it is stored. Rows that need exact bytes in the
// scenario, such as bare LF line ends or invalid characters, use file("datafile", ...) instead.
auto story(const std::string& utf8) {
    return file("datafile", test::gameText(utf8));
}
// A count of 4 followed by four ones. The rows that click an extra's button on the title need this
// record in place, or they would not get as far as the list they are about.
auto unlocked() {
    return file("endlist.dat", "4\r\n1\r\n1\r\n1\r\n1\r\n");
}
// An extra's list, bad: the extras unlocked and the list as given, or gone when bytes is null.
std::function<void(const TempGame&)> list(const std::string& rel, const char* bytes) {
    // Null and an empty text are different cases: null removes the file, for the "not found"
    // message, while "" would leave a file of no bytes.
    if (!bytes) return both(unlocked(), gone(rel));
    return both(unlocked(), file(rel, bytes));
}
// The extra's button clicked on the title; the title stays, with none of the extra's buttons.
std::string titleStays(const std::string& button) {
    // Checking that MusicPlay and SystemBack are hidden shows that the extra's screen did not open
    // halfway before its list failed. Rows whose list is accepted check the opposite, MusicPlay
    // visible 1.
    return kTitle + "click " + button + "\nexpect " + button +
           " visible 1\nexpect MusicPlay visible 0\nexpect SystemBack visible 0\n";
}

// Found by gtest through argument-dependent lookup, so it must stay in the same namespace as Row.
// Without it gtest would describe a failing row by dumping the raw bytes of the object.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

class BadInput : public ::testing::TestWithParam<Row> {};

TEST_P(BadInput, SaysWhatIsWrongOrGoesOn) {
    const Row& row = GetParam();
    TempGame game;
    // Must come before runScript, since state.dat and the title's records are read during the
    // start-up.
    row.set(game);
    const RunResult r = test::runScript(game, row.script);
    const auto boxes = r.starting("msgbox ");
    // The trace may be empty, and back() on an empty vector is undefined, so that is tested first.
    // An "exit" counts just as the last entry, which means nothing was traced after the program
    // ended.
    const bool exited = !r.trace.empty() && r.trace.back() == "exit";
    switch (row.outcome) {
    case Outcome::GoesOn:
        EXPECT_EQ(r.status, 0) << r.errors;
        // front() is safe to name here although boxes should be empty: gtest evaluates the
        // streamed text only when the check fails, and then there is a box.
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        EXPECT_FALSE(exited);
        break;
    case Outcome::Reported:
    // Shares the checks of Reported. The two differ in whether the program exits afterwards, which
    // the last check compares.
    case Outcome::Ends:
        // Status 0 is wanted for Ends as well: ending after a message is an orderly exit, not a
        // crash.
        EXPECT_EQ(r.status, 0) << r.errors;
        // ASSERT rather than EXPECT, because the lines below index boxes[0] and must not run when
        // there is none. A second box is a failure too, so one fault may not be reported twice.
        ASSERT_EQ(boxes.size(), 1u) << r.errors;
        EXPECT_NE(boxes[0].find(row.mentions), std::string::npos) << boxes[0];
        // A message a player can read: short, whatever the file holds, and valid UTF-8.
        EXPECT_LT(boxes[0].size(), 300u) << row.name;
        // QString replaces malformed UTF-8 with U+FFFD, so a message that carried raw file bytes
        // comes back different. A stray 0x82, for example, returns as the three bytes EF BF BD.
        EXPECT_EQ(QString::fromStdString(boxes[0]).toStdString(), boxes[0]) << row.name;
        // Checks both directions: a Reported row fails if the program exits, and an Ends row fails
        // if it keeps running.
        EXPECT_EQ(exited, row.outcome == Outcome::Ends) << boxes[0];
        break;
    }
}

// Names a test after its row, as in StateDat/BadInput.SaysWhatIsWrongOrGoesOn/empty. gtest accepts
// letters, digits and underscores here and refuses duplicates within one suite, though "empty" may
// stand in both StateDat and Datafile.
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

// The start-up: "state.dat" and the first picture.
INSTANTIATE_TEST_SUITE_P(
    StateDat, BadInput,
    ::testing::Values(
        Row{"empty", file("state.dat", ""), kTitle, Outcome::Ends, "state.dat"},
        Row{"wrong_type", file("state.dat", sourceBytes("data/001.jpg")), kTitle, Outcome::Ends,
            "state.dat"},
        Row{"invalid_cp932", file("state.dat", kBadCp932), kTitle, Outcome::Ends, "state.dat"},
        Row{"lf_line_ends", file("state.dat", "1\n0\n1\n"),
            kTitle + "expect 設定/VOICE/なし checked 1\nexpect 設定/BGM/あり checked 1\n",
            Outcome::GoesOn, ""},
        Row{"negative", file("state.dat", "1\r\n-1\r\n1\r\n"), kTitle, Outcome::Ends,
            "state.dat: line 2"},
        Row{"megabyte_line", file("state.dat", "1" + kMegaLine + "\r\n0\r\n1\r\n"), kTitle,
            Outcome::GoesOn, ""},
        Row{"million_lines", file("state.dat", kMillion),
            kTitle + "expect 設定/効果音/あり checked 1\n", Outcome::GoesOn, ""}),
    rowName);

// The records read at the title: a bad one counts as empty, is kept as NAME.bad and reported.
INSTANTIATE_TEST_SUITE_P(
    TitleRecords, BadInput,
    ::testing::Values(
        Row{"cgmode_empty", file("cgmode.dat", ""), kTitle, Outcome::Reported, "cgmode.dat"},
        Row{"cgmode_truncated", file("cgmode.dat", "5\r\n#TRUE#\r\n#FA"), kTitle, Outcome::Reported,
            "cgmode.dat"},
        Row{"cgmode_wrong_type", file("cgmode.dat", sourceBytes("data/001.jpg")), kTitle,
            Outcome::Reported, "cgmode.dat"},
        Row{"cgmode_invalid_cp932", file("cgmode.dat", "2\r\n" + kBadCp932 + "\r\n"), kTitle,
            Outcome::Reported, "cgmode.dat: line 2"},
        Row{"cgmode_lf_line_ends", both(unlocked(), file("cgmode.dat", "2\n#TRUE#\n#TRUE#\n")),
            kTitle + "click CGImage\nexpect CGPic(1) picture "
                     "\"%GAME%\\data\\smallsize\\002.jpg\"\n",
            Outcome::GoesOn, ""},
        Row{"cgmode_count_beyond_array",
            both(unlocked(), file("cgmode.dat", "5000\r\n" + repeat("#TRUE#\r\n", 5000))),
            kTitle + "click CGImage\nexpect CGPic(0) picture "
                     "\"%GAME%\\data\\smallsize\\001.jpg\"\n",
            Outcome::GoesOn, ""},
        Row{"cgmode_negative_count", both(unlocked(), file("cgmode.dat", "-3\r\n")),
            kTitle + "click CGImage\nexpect CGPic(0) picture "
                     "\"%GAME%\\data\\smallsize\\nothing.jpg\"\n",
            Outcome::GoesOn, ""},
        Row{"cgmode_out_of_range", file("cgmode.dat", "40000\r\n"), kTitle, Outcome::Reported,
            "cgmode.dat: line 1"},
        Row{"cgmode_megabyte_line", file("cgmode.dat", "1\r\n#TRUE#" + kMegaLine + "\r\n"), kTitle,
            Outcome::Reported, "cgmode.dat: line 2"},
        Row{"cgmode_million_lines",
            both(unlocked(), file("cgmode.dat", "999\r\n" + repeat("#TRUE#\r\n", 1000000))),
            kTitle + "click CGImage\nexpect Label2 caption 1枚目\n", Outcome::GoesOn, ""},
        Row{"endlist_empty", file("endlist.dat", ""), kTitle, Outcome::Reported, "endlist.dat"},
        Row{"endlist_wrong_type", file("endlist.dat", sourceBytes("data/001.jpg")), kTitle,
            Outcome::Reported, "endlist.dat"},
        Row{"endlist_invalid_cp932", file("endlist.dat", kBadCp932), kTitle, Outcome::Reported,
            "endlist.dat: line 1"},
        Row{"endlist_lf_line_ends", file("endlist.dat", "1\n1\n"),
            kTitle + "expect CGImage picture \"%GAME%\\Data\\cgagain.bmp\"\n", Outcome::GoesOn, ""},
        Row{"endlist_count_beyond_array", file("endlist.dat", "9\r\n1\r\n1\r\n1\r\n1\r\n"),
            kTitle + "expect AnimeImage picture \"%GAME%\\Data\\anime.bmp\"\n", Outcome::GoesOn,
            ""},
        Row{"endlist_out_of_range", file("endlist.dat", "2\r\n1\r\n300\r\n"), kTitle,
            Outcome::Reported, "endlist.dat: line 3"},
        Row{"endlist_megabyte_line", file("endlist.dat", kMegaLine), kTitle, Outcome::Reported,
            "endlist.dat: line 1"},
        Row{"endlist_million_lines", file("endlist.dat", kMillion),
            kTitle + "expect CGImage picture \"%GAME%\\Data\\cgagain.bmp\"\n", Outcome::GoesOn,
            ""}),
    rowName);

// The lists of the extras, read when their screen opens: reported, the title stays.
INSTANTIATE_TEST_SUITE_P(
    ExtrasLists, BadInput,
    ::testing::Values(
        Row{"scenelist_missing", list("Scenelist.dat", nullptr), titleStays("SceneImage"),
            Outcome::Reported, "ファイルが見つかりません。(Scenelist.dat)"},
        Row{"scenelist_not_a_number", list("Scenelist.dat", "abc\r\n"), titleStays("SceneImage"),
            Outcome::Reported, "Scenelist.dat: line 1"},
        Row{"scenelist_count_beyond_array", list("Scenelist.dat", "101\r\n"),
            titleStays("SceneImage"), Outcome::Reported,
            "Scenelist.dat: line 1: value out of range"},
        Row{"scenelist_truncated", list("Scenelist.dat", "3\r\none\r\n"), titleStays("SceneImage"),
            Outcome::Reported, "Scenelist.dat: Input past end of file"},
        Row{"scenelist_empty", both(unlocked(), file("Scenelist.dat", "")),
            kTitle + "click SceneImage\n", Outcome::Reported, "Scenelist.dat"},
        Row{"scenelist_wrong_type",
            both(unlocked(), file("Scenelist.dat", sourceBytes("data/001.jpg"))),
            kTitle + "click SceneImage\n", Outcome::Reported, "Scenelist.dat"},
        Row{"scenelist_zero", both(unlocked(), file("Scenelist.dat", "0\r\n")),
            kTitle + "click SceneImage\n", Outcome::Reported, "Scenelist.dat: line 1"},
        Row{"scenelist_invalid_cp932",
            both(unlocked(), file("Scenelist.dat", "1\r\n" + kBadCp932 + "\r\n")),
            kTitle + "click SceneImage\nexpect MusicPlay visible 1\n", Outcome::GoesOn, ""},
        Row{"scenelist_lf_line_ends", both(unlocked(), file("Scenelist.dat", "1\n\"one\"\n")),
            kTitle + "click SceneImage\nexpect Label1 caption one\n", Outcome::GoesOn, ""},
        Row{"scenelist_megabyte_line",
            both(unlocked(), file("Scenelist.dat", "1\r\n" + kMegaLine + "\r\n")),
            kTitle + "click SceneImage\nexpect MusicPlay visible 1\n", Outcome::GoesOn, ""},
        Row{"scenelist_million_lines", both(unlocked(), file("Scenelist.dat", kMillion)),
            kTitle + "click SceneImage\nexpect Label1 caption 1\n", Outcome::GoesOn, ""},
        Row{"list_missing", list("list.dat", nullptr), titleStays("MusicImage"), Outcome::Reported,
            "ファイルが見つかりません。(list.dat)"},
        Row{"list_not_a_number", list("list.dat", "x\r\n"), titleStays("MusicImage"),
            Outcome::Reported, "list.dat: line 1: not a number"},
        Row{"list_count_beyond_array", list("list.dat", "11\r\n"), titleStays("MusicImage"),
            Outcome::Reported, "list.dat: line 1: 11 entries, at most 10"},
        Row{"list_truncated", list("list.dat", "2\r\ntrack\r\n"), titleStays("MusicImage"),
            Outcome::Reported, "list.dat: Input past end of file"},
        Row{"list_empty", both(unlocked(), file("list.dat", "")), kTitle + "click MusicImage\n",
            Outcome::Reported, "list.dat"},
        Row{"list_wrong_type", both(unlocked(), file("list.dat", sourceBytes("data/001.jpg"))),
            kTitle + "click MusicImage\n", Outcome::Reported, "list.dat"},
        Row{"list_invalid_cp932", both(unlocked(), file("list.dat", "1\r\n" + kBadCp932 + "\r\n")),
            kTitle + "click MusicImage\nexpect MusicPlay visible 1\n", Outcome::GoesOn, ""},
        Row{"list_lf_line_ends", both(unlocked(), file("list.dat", "1\ntrack\n")),
            kTitle + "click MusicImage\nexpect Label1 caption track\n", Outcome::GoesOn, ""},
        Row{"list_negative", both(unlocked(), file("list.dat", "-1\r\n")),
            kTitle + "click MusicImage\n", Outcome::Reported, "list.dat: line 1"},
        Row{"list_megabyte_line", both(unlocked(), file("list.dat", "1\r\n" + kMegaLine + "\r\n")),
            kTitle + "click MusicImage\nexpect MusicPlay visible 1\n", Outcome::GoesOn, ""},
        Row{"list_million_lines", both(unlocked(), file("list.dat", kMillion)),
            kTitle + "click MusicImage\nexpect Label1 caption 1\n", Outcome::GoesOn, ""},
        Row{"animelist_empty", both(unlocked(), file("animelist.dat", "")),
            kTitle + "click AnimeImage\n", Outcome::Reported, "animelist.dat"},
        Row{"animelist_wrong_type",
            both(unlocked(), file("animelist.dat", sourceBytes("data/001.jpg"))),
            kTitle + "click AnimeImage\n", Outcome::Reported, "animelist.dat"},
        Row{"animelist_missing", list("animelist.dat", nullptr), titleStays("AnimeImage"),
            Outcome::Reported, "ファイルが見つかりません。(animelist.dat)"},
        Row{"animelist_not_a_number", list("animelist.dat", "\"x\"\r\n"), titleStays("AnimeImage"),
            Outcome::Reported, "animelist.dat: line 1: not a number"},
        Row{"animelist_count_beyond_array", list("animelist.dat", "101\r\n"),
            titleStays("AnimeImage"), Outcome::Reported,
            "animelist.dat: line 1: 101 entries, at most 100"},
        Row{"animelist_lf_line_ends", both(unlocked(), file("animelist.dat", "1\nmovie\n")),
            kTitle + "click AnimeImage\nexpect Label1 caption movie\n", Outcome::GoesOn, ""},
        Row{"animelist_million_lines", both(unlocked(), file("animelist.dat", kMillion)),
            kTitle + "click AnimeImage\nexpect Label1 caption 1\n", Outcome::GoesOn, ""}),
    rowName);

// Save slots: anything but a save point in range is an empty slot; nothing changes.
const std::string kSaved = "始まり\n.p 3\n続き\n.\n";
// Starts a new game and then loads slot 3 from the menu, which is why the rows below write
// save3.dat. The messages name the slot, セーブ3, and not the file.
const std::string kLoad3 = test::kNewGame + "menu システム/ロード/ロード３\n";
// Each row stores kSaved first, so that a slot holding 3 has the mark ".p 3" to return to. A
// caption of 続き without 始まり shows that reading resumed after the mark and not at the start of the
// story. The number is taken from the first line, so further lines, or a megabyte of text behind "
// 3 ", do not spoil the slot.
INSTANTIATE_TEST_SUITE_P(
    SaveSlots, BadInput,
    ::testing::Values(
        Row{"save_wrong_type", both(story(kSaved), file("save3.dat", sourceBytes("data/001.jpg"))),
            kLoad3, Outcome::Reported, "セーブ3"},
        Row{"save_invalid_cp932", both(story(kSaved), file("save3.dat", kBadCp932)), kLoad3,
            Outcome::Reported, "セーブ3"},
        Row{"save_out_of_range", both(story(kSaved), file("save3.dat", " 40000 \r\n")), kLoad3,
            Outcome::Reported, "セーブ3"},
        Row{"save_lf_line_ends", both(story(kSaved), file("save3.dat", " 3 \n")),
            kLoad3 + "expect Label1 caption \"続き\\r\\n\"\n", Outcome::GoesOn, ""},
        Row{"save_megabyte_line", both(story(kSaved), file("save3.dat", " 3 " + kMegaLine)), kLoad3,
            Outcome::GoesOn, ""},
        Row{"save_million_lines",
            both(story(kSaved), file("save3.dat", repeat(" 3 \r\n", 1000000))),
            kLoad3 + "expect Label1 caption \"続き\\r\\n\"\n", Outcome::GoesOn, ""}),
    rowName);

// The scenario, on the road of a page read: what cannot be read ends in the file error box.
INSTANTIATE_TEST_SUITE_P(
    Datafile, BadInput,
    ::testing::Values(
        Row{"empty", story(""), test::kNewGame + "expect imgAhead visible 1\n", Outcome::GoesOn,
            ""},
        Row{"wrong_type", file("datafile", sourceBytes("data/001.jpg")),
            test::kNewGame + "click imgAhead\nclick imgAhead\n", Outcome::GoesOn, ""},
        Row{"invalid_cp932", file("datafile", kBadCp932 + "\r\n.\r\n"),
            test::kNewGame + "expect imgAhead visible 1\n", Outcome::GoesOn, ""},
        Row{"lf_line_ends", file("datafile", "one\n.c 1\ntwo\n.\n"),
            test::kNewGame + "expect Label1 caption \"one\\n.c 1\\ntwo\\n.\\n\\r\\n\"\n",
            Outcome::GoesOn, ""},
        Row{"save_point_out_of_range", story("一\n.p 40000\n"), test::kNewGame, Outcome::Ends,
            "40000"},
        Row{"scene_mark_not_a_number", story("一\n.f x\n"), test::kNewGame, Outcome::Ends, "x"},
        Row{"megabyte_line", file("datafile", kMegaLine + "\r\n.\r\n"),
            test::kNewGame + "expect imgAhead visible 1\n", Outcome::GoesOn, ""},
        Row{"million_lines", story(repeat("一\n", 1000000) + ".\n"),
            test::kNewGame + "expect imgAhead visible 1\n", Outcome::GoesOn, ""},
        Row{"jump_loop", story(".Top\n一\n.j Top\n"), test::kNewGame, Outcome::Ends, "Top"}),
    rowName);

// Pictures, waves, music and videos named by the scenario.
INSTANTIATE_TEST_SUITE_P(
    MediaFiles, BadInput,
    ::testing::Values(
        Row{"picture_empty", both(story(".c 2\n"), file("data/002.jpg", "")), test::kNewGame,
            Outcome::Ends, "002.jpg"},
        Row{"picture_truncated",
            both(story(".c 2\n一\n.\n"),
                 [](const TempGame& g) {
                     // Read before the write below, which replaces this same file.
                     const std::string jpg = g.read("data/002.jpg");
                     // Keeps the first half, rounded down, so the file still begins as a real JPEG
                     // and then breaks off. Unlike picture_empty and picture_wrong_type, this is
                     // expected to be shown without a message.
                     g.write("data/002.jpg", jpg.substr(0, jpg.size() / 2));
                 }),
            test::kNewGame + "expect Picture1 picture \"%GAME%\\data\\002.jpg\"\n", Outcome::GoesOn,
            ""},
        Row{"picture_wrong_type", both(story(".c 2\n"), file("data/002.jpg", "RIFF....WAVE")),
            test::kNewGame, Outcome::Ends, "002.jpg"},
        Row{"picture_huge_header", both(story(".c 2\n"), file("data/002.jpg", hugeBmpHeader())),
            test::kNewGame, Outcome::Ends, "002.jpg"},
        Row{"wave_missing", both(story(".n se\\none.wav\n一\n.\n"), gone("se")),
            test::kNewGame + "expect Label1 caption \"一\\r\\n\"\n", Outcome::GoesOn, ""},
        Row{"wave_wrong_type", both(story(".n se\\bad.wav\n一\n.\n"), file("se/bad.wav", "MThd")),
            test::kNewGame + "expect Label1 caption \"一\\r\\n\"\n", Outcome::GoesOn, ""},
        Row{"wave_truncated",
            both(story(".n se\\cut.wav\n一\n.\n"), file("se/cut.wav", "RIFF\x10\0\0\0WAVEfmt ")),
            test::kNewGame + "expect Label1 caption \"一\\r\\n\"\n", Outcome::GoesOn, ""},
        Row{"midi_wrong_type", both(story(".y midi\\bad.mid\n"), file("midi/bad.mid", "RIFF")),
            test::kNewGame, Outcome::Ends, "bad.mid"},
        Row{"midi_truncated", both(story(".y midi\\cut.mid\n"), file("midi/cut.mid", "MThd\0\0")),
            test::kNewGame, Outcome::Ends, "cut.mid"},
        Row{"midi_once_missing", story(".x midi\\none.mid\n一\n.\n"),
            test::kNewGame + "expect Label1 caption \"一\\r\\n\"\n", Outcome::GoesOn, ""},
        Row{"video_missing", story(".g avi\\none.mpg\n一\n.\n"),
            test::kNewGame + "expect Label1 caption \"一\\r\\n\"\n", Outcome::GoesOn, ""},
        Row{"video_wrong_type",
            both(story(".g avi\\bad.mpg\n一\n.\n"), file("avi/bad.mpg", "MThd")),
            test::kNewGame + "wait 2000\nexpect Label1 caption \"一\\r\\n\"\n", Outcome::GoesOn,
            ""},
        Row{"video_truncated",
            both(story(".g avi\\cut.mpg\n一\n.\n"),
                 [](const TempGame& g) {
                     // The intact video comes from a separate folder built from "media", not from
                     // the game under test. The string outlives that temporary TempGame, which is
                     // gone after this statement.
                     std::string mpg = test::TempGame("media").read("colors.mpg");
                     // Keeps the first third, so 3000 bytes would become 1000. The row then waits
                     // 2000 ms before it checks the caption, to show that the story goes on after
                     // a video that breaks off.
                     g.write("avi/cut.mpg", mpg.substr(0, mpg.size() / 3));
                 }),
            test::kNewGame + "wait 2000\nexpect Label1 caption \"一\\r\\n\"\n", Outcome::GoesOn,
            ""}),
    rowName);

} // namespace
