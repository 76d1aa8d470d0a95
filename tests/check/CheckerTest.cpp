// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/Checker.h"
#include "support/ArchiveWriter.h"
#include "support/Command.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using namespace teien;
using teien::check::Problem;
using teien::check::Severity;

namespace {

// Tests the game checker from outside and from inside. Two tests run the built program with
// --check and compare its printed lines and exit status, which also covers order and totals. Most
// others start from the small game in check/base, write over a file or add some, and compare the
// formatted problems of one named file. A comparison takes the whole list for that file, so a
// problem too many fails just like a missing one.
struct Output {
    // Starts at a value that neither test of the program expects, so an unset status cannot pass
    // for a result.
    int status = -1;
    std::vector<std::string> lines;
};

// The path goes to the shell between single quotes, so spaces and backslashes in it are kept, but
// it must not hold a single quote itself.
Output runCheck(const std::string& dir) {
    const test::CommandResult r =
        test::runCommand(std::string("'") + TEIEN_BINARY + "' --check '" + dir + "'");
    Output out;
    out.status = r.status;
    const std::string& text = r.output;
    // Cuts at line feeds and drops them: "a\n\nb\n" gives "a", "" and "b". Text after the last
    // line feed is not kept, so a final line has to be ended to be seen.
    for (std::size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
        out.lines.push_back(text.substr(at, nl - at));
    return out;
}

// The problems of one file of a game, as printed.
std::vector<std::string> problemsOf(const test::TempGame& game, const std::string& file) {
    std::vector<std::string> out;
    // Runs the whole check on each call and keeps its order. The file name has to match exactly as
    // the checker spells it, with backslashes between folders and the same letter case.
    for (const Problem& p : check::CheckGame(game.dir()))
        if (p.file == file) out.push_back(check::FormatProblem(p));
    return out;
}

} // namespace

TEST(Check, FixtureWithOneOfEachFault) {
    const Output out = runCheck(std::string(TEIEN_TEST_DATA) + "/check/broken");
    // Order counts here: datafile comes first with its problems by line, then the other files,
    // then the note, then the totals. The note is in neither total: 28 and 7 make the 35 lines
    // above it. Picture 999 shows how a limit can depend on the command: a transition also needs
    // the following picture, so its upper bound is 998.
    const std::vector<std::string> expected = {
        R"(datafile:3: error: picture number "1000" is outside 1 to 999)",
        R"(datafile:4: error: picture "data\002.jpg" not found)",
        R"(datafile:4: warning: thumbnail "data\smallsize\002.jpg" not found: the gallery shows the placeholder)",
        R"(datafile:5: error: picture number "999" is outside 1 to 998 (the transition also shows the next picture))",
        R"(datafile:6: error: wave file "se\none.wav" not found)",
        R"(datafile:7: error: ".n" names no wave file)",
        R"(datafile:8: error: wave file "se\bad.wav" is not a RIFF WAVE file)",
        R"(datafile:10: error: MIDI file "midi\none.mid" not found)",
        R"(datafile:11: error: video "avi\none.mpg" not found)",
        R"(datafile:12: warning: the character after ".c" is skipped, not read: the argument is "1")",
        R"(datafile:13: error: jump target "nowhere" has no label line ".nowhere")",
        R"(datafile:16: warning: label ".*twice" is defined again (first on line 15): jumps land after the first)",
        R"(datafile:17: warning: label ".camp" starts with the command letter "c": read in sequence it runs as that command)",
        R"(datafile:19: error: save point 1 is defined again (first on line 18): a load resumes after the first)",
        R"(datafile:20: error: save point "07" is not plain decimal: a load looks for ".p 7" and misses this line)",
        R"(datafile:21: error: ending mark "5" is outside 1 to 4)",
        R"(datafile:23: error: scene mark "x" is not a number)",
        R"(datafile:24: error: line is not valid CP932 text)",
        R"(datafile:25: warning: a line feed without a carriage return does not end the line)",
        R"(datafile:29: error: choice 2 target "skip" has no label line ".skip" (only "Skip" reads on))",
        R"(datafile:33: error: choice block cut short by the end of the file: ".s" needs 5 lines after it, 2 follow)",
        R"(state.dat:2: warning: the voice switch is 7: neither on (1) nor off (0))",
        R"(state.dat:3: error: the music switch "x" is not a number)",
        R"(cgmode.dat:3: error: CG 2 "#YES#" is not #TRUE# or #FALSE#)",
        R"(endlist.dat:1: error: the extras count "5" is outside 0 to 4)",
        R"(Scenelist.dat:2: error: scene 1 "門" has no end mark ".h 2" after its start on datafile line 22)",
        R"(Scenelist.dat:3: error: scene 2 "庭" has no start mark ".h 3" in datafile)",
        R"(Scenelist.dat:4: error: the file ends before the title of scene 3)",
        R"(list.dat:2: error: track "midi\星.mid" not found)",
        R"(animelist.dat:1: error: the video count "101" is outside 0 to 100)",
        R"(save1.dat:1: warning: save point 9 has no line ".p 9" in datafile: loading this slot shows nothing)",
        R"(save2.dat:1: error: the save point "x" is not a number)",
        R"(Data\お断り.bmp: error: disclaimer picture not found)",
        R"(Data\back.bmp: error: load screen back button is not a JPEG or BMP picture)",
        R"(midi\ソウマのテーマ.mid: error: title theme not found)",
        // Not a fault: the three lines of this page no longer fit at full size with readings.
        "datafile:24: note: with readings over kanji, the page is drawn at 89% to fit the text "
        "window",
        "28 errors, 7 warnings",
    };
    EXPECT_EQ(out.lines, expected);
    // Errors turn the exit status to 1, which lets a script act on the result without reading the
    // text.
    EXPECT_EQ(out.status, 1);
}

TEST(Check, DemoGameIsClean) {
    const Output out = runCheck(TEIEN_DEMO_DIR);
    // Has to stop the test when nothing was printed, because back() on an empty vector is
    // undefined.
    ASSERT_FALSE(out.lines.empty());
    EXPECT_EQ(out.lines.back(), "0 errors, 0 warnings");
    // Only notes besides: its longer pages are drawn smaller with readings over kanji.
    for (std::size_t i = 0; i + 1 < out.lines.size(); ++i)
        EXPECT_NE(out.lines[i].find(": note: with readings over kanji, the page is drawn at "),
                  std::string::npos)
            << out.lines[i];
    // Notes alone leave the status at 0.
    EXPECT_EQ(out.status, 0);
}

// Each case is a full scenario with all the problems it may cause; an empty list means the lines
// must pass without remark. Limits are tried on both sides: ending mark 4.5 rounds to 4 and
// passes, while 4.6 rounds to 5 and is reported with its text as written. Save point 32768 is one
// too high, and -32768 is the lowest allowed.
TEST(Check, ScenarioRules) {
    struct Case {
        const char* scenario; // UTF-8, "\n" for CR LF
        std::vector<std::string> problems;
    } cases[] = {
        // Text lines and labels that are not commands.
        {"．c 9\n .c 9\n.ｃ 9\n.e\n.\n.c 1\n", {}},
        // The picture text is used as written, and a transition also names N + 1.
        {".c 1.0\n", {R"(datafile:1: error: picture "data\001.0.jpg" not found)"}},
        {".d 9\n",
         {R"(datafile:1: error: picture "data\009.jpg" not found)",
          R"(datafile:1: warning: thumbnail "data\smallsize\009.jpg" not found: the gallery shows the placeholder)",
          R"(datafile:1: error: picture "data\010.jpg" not found)",
          R"(datafile:1: warning: thumbnail "data\smallsize\010.jpg" not found: the gallery shows the placeholder)"}},
        // Numbers round half to even before their range is checked.
        {".f 2.5\n.f 4.5\n.f 4.6\n", {R"(datafile:3: error: ending mark "4.6" is outside 1 to 4)"}},
        {".p 32768\n.p -32768\n",
         {R"(datafile:1: error: save point "32768" is outside -32768 to 32767)"}},
        {".c x\n", {R"(datafile:1: error: picture number "x" is not a number)"}},
        // Choice targets resolve like jumps; the block's lines are not commands.
        {".s\nA\n.c x\nSkip\n.j nowhere\n-\n.A\n", {}},
        {".j e\n.j e\n",
         {R"(datafile:1: error: jump target "e" has no label line ".e")",
          R"(datafile:2: error: jump target "e" has no label line ".e")"}},
        // A label-like line that no jump names runs as its command.
        {".start\nSkip\nB\nSkip\nD\n-\n.Exit\n",
         {R"(datafile:1: warning: ".start" runs as the command ".s")",
          R"(datafile:7: warning: ".Exit" runs as the command ".E")"}},
        // Commands met twice are not labels defined twice; labels are.
        {".c 1\n.c 1\n.Top\n.Top\n",
         {R"(datafile:4: warning: label ".Top" is defined again (first on line 3): jumps land after the first)"}},
    };
    for (const Case& c : cases) {
        // A new copy of the game for each case keeps one scenario's files out of the next.
        // Problems that the changed datafile causes in other files are left out by the filter.
        test::TempGame game("check/base");
        game.write("datafile", test::gameText(c.scenario));
        EXPECT_EQ(problemsOf(game, "datafile"), c.problems) << c.scenario;
    }
}

// For track names, quotes decide the reading: 007 becomes the number 7 and looks for 7.mid, while
// "007" stays text and looks for 007.mid.
TEST(Check, ListNamesAndSceneMarks) {
    struct Case {
        const char* file;
        const char* content; // UTF-8, "\n" for CR LF
        std::vector<std::string> problems;
    } cases[] = {
        // An unquoted name that reads as a number is used in its plain form.
        {"list.dat",
         "2\n007\n\"007\"\n",
         {R"(list.dat:2: error: track "midi\7.mid" not found)",
          R"(list.dat:3: error: track "midi\007.mid" not found)"}},
        {"list.dat", "11\n", {R"(list.dat:1: error: the track count "11" is outside 0 to 10)"}},
        // Starts are found by their text, ends by their value after the start.
        {"Scenelist.dat",
         "2\n\"a, b\"\nc\n",
         {R"(Scenelist.dat:3: error: scene 2 "c" has no end mark ".h 4" after its start on datafile line 4)"}},
        {"Scenelist.dat",
         "0\n",
         {R"(Scenelist.dat:1: error: the scene count "0" is outside 1 to 100)"}},
    };
    for (const Case& c : cases) {
        test::TempGame game("check/base");
        game.write("datafile", test::gameText(".h 1\n.h 2.0\n.h 4\n.h 3\n.h 03\n"));
        game.write(c.file, test::gameText(c.content));
        EXPECT_EQ(problemsOf(game, c.file), c.problems) << c.content;
    }
}

TEST(Check, MissingListFilesMatterOnlyWhenTheirExtraCanOpen) {
    test::TempGame game("check/base");
    // This ending mark and the extras list below leave the music room and the animation room
    // within reach but not the scene replay. The same kind of missing file is therefore an error
    // for the first two and a warning for the third.
    game.write("datafile", test::gameText(".f 3\n"));
    game.write("endlist.dat", test::gameText("4\n0\n0\n0\n1\n"));
    EXPECT_EQ(problemsOf(game, "list.dat"),
              std::vector<std::string>{"list.dat: error: not found: the music room cannot open"});
    EXPECT_EQ(problemsOf(game, "animelist.dat"),
              std::vector<std::string>{
                  "animelist.dat: error: not found: the animation room cannot open"});
    EXPECT_EQ(problemsOf(game, "Scenelist.dat"),
              std::vector<std::string>{"Scenelist.dat: warning: not found: the scene replay "
                                       "cannot open (no ending unlocks it)"});
}

// The singular is used for exactly one, so zero takes the plural like two does.
TEST(Check, Summary) {
    const Problem e{"datafile", 2, Severity::Error, "x"};
    const Problem w{"state.dat", 0, Severity::Warning, "y"};
    EXPECT_EQ(check::Summary({}), "0 errors, 0 warnings");
    EXPECT_EQ(check::Summary({e, w}), "1 error, 1 warning");
    EXPECT_EQ(check::Summary({e, e, w, w}), "2 errors, 2 warnings");
    EXPECT_EQ(check::FormatProblem(e), "datafile:2: error: x");
    EXPECT_EQ(check::FormatProblem(w), "state.dat: warning: y");
}

TEST(Check, NamesLeftByOtherTools) {
    test::TempGame game("check/base");
    // unzip on a ZIP made on Windows: 題名 lands as E6 DE FB 2B; ｱ and ｲ both as A6.
    const test::ArchiveEntries entries = {
        {cp("Data/題名.jpg"), "\xFF\xD8\xFF\xE0"},
        {cp("midi/ｱ.mid"), "MThd"},
        {cp("midi/表.mid"), "MThd"},
    };
    // The archive is unpacked by the real unzip program, because the wrong names on disk are its
    // doing; the test needs that program to be installed.
    test::writeBytes(game.dir() / "game.zip", test::zipArchive(entries));
    const auto r = test::runCommand("cd '" + game.dir().string() + "' && unzip -q game.zip");
    ASSERT_EQ(r.status, 0);
    // The archive holds no file for ｲ, yet its name mangles to the same byte A6 as ｱ, so looking
    // for it finds the file of ｱ. That is why ｲ is reported as ambiguous and not as missing. In 表
    // the second byte is 5C, the code of a backslash, but there it is half of a character and does
    // not part folders.
    game.write("list.dat", test::gameText("3\nｱ\nｲ\n表\n"));
    // Names made on disk: one in two cases, one with a backslash inside.
    game.write("data/abc.jpg", "\xFF\xD8\xFF\xE0");
    // Differs from the file above in the case of its folder as well as its name, so both can exist
    // only where the file system tells cases apart.
    game.write("Data/ABC.jpg", "\xFF\xD8\xFF\xE0");
    // On disk this is one file in se whose name holds a backslash. The checker prints that one as
    // \x5C, which sets it apart from the backslashes it puts between folders.
    game.write("se/a\\b.wav", "RIFF");
    // Ends the messages about names that unpacking can spoil. The two names that differ in case go
    // without it, since importing the archive again is no answer to them.
    const std::string advice =
        " (names mangled by an unzip tool: import the original archive with teien --import)";
    const struct {
        const char* file;
        std::vector<std::string> problems;
    } cases[] = {
        {"Data\\題名.jpg",
         {R"(Data\題名.jpg: warning: stored as "\xE6\xDE\xFB+.jpg", read as 題名.jpg)" + advice}},
        {"midi\\ｱ.mid", {R"(midi\ｱ.mid: warning: stored as "\xA6.mid", read as ｱ.mid)" + advice}},
        {"midi\\ｲ.mid",
         {R"(midi\ｲ.mid: warning: ambiguous: the name mangles like midi\ｱ.mid and reads the same file)" +
          advice}},
        {"midi\\表.mid",
         {R"(midi\表.mid: warning: stored as "\xF2\x5C.mid", read as 表.mid)" + advice}},
        {"Data\\ABC.jpg",
         {R"(Data\ABC.jpg: warning: "data\abc.jpg" is the same name in another case: the game opens only one of them)"}},
        {"se\\a\\x5Cb.wav",
         {R"(se\a\x5Cb.wav: warning: the name holds a backslash, which the game reads between folders)" +
          advice}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(problemsOf(game, c.file), c.problems) << c.file;
}
