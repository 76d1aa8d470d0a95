// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/Snapshot.h"
#include "library/RecordFolder.h"
#include "platform/GameFolder.h"
#include "platform/Render.h"
#include "support/Harness.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace teien;
using test::RunResult;
using test::runScript;
using test::TempGame;

namespace {
// A page with music, a looping sound and a transition before a choice; one way skips on, the
// other jumps.
const std::string kStory = ".c 1\n一頁\n.y midi\\track.mid\n二頁\n.\n.r none.wav\n.a 2\n三頁\n.\n"
                           ".c 4\n問い\n.s\nB\nべつの道\nSkip\nこの道\n-\n四頁\n.\n五頁\n.\n"
                           ".B\n六頁\n.\n";
// From the first page to the choice, the transition left to finish.
const std::string kToChoice = "key Return\nkey Return\nwait 2500\nkey Return\n";

// Each test keeps its saves to itself: the player's folders point inside its game copy.
struct Game {
    explicit Game(const std::string& story = kStory) {
        game.write("datafile", test::gameText(story));
        setenv("XDG_DATA_HOME", (game.dir().string() + ".data").c_str(), 1);
    }
    ~Game() {
        std::error_code ec;
        std::filesystem::remove_all(game.dir().string() + ".data", ec);
    }
    std::filesystem::path saves() const {
        return std::filesystem::path(game.dir().string() + ".data") / "teien" / "saves" /
               library::gameKey(game.dir());
    }
    RunResult run(const std::string& steps) const { return runScript(game, steps); }
    TempGame game;
};

// The trace cut at each dump's reader line: chunk i runs up to and with the i-th dump.
std::vector<std::vector<std::string>> chunks(const RunResult& r) {
    std::vector<std::vector<std::string>> out(1);
    for (const std::string& line : r.trace) {
        out.back().push_back(line);
        if (line.rfind("reader ", 0) == 0) out.emplace_back();
    }
    return out;
}

// What a dump shows of the game and the comforts.
std::vector<std::string> dumped(const std::vector<std::string>& chunk) {
    std::vector<std::string> out;
    for (const std::string& line : chunk)
        if (line.rfind("control ", 0) == 0 || line.rfind("menu ", 0) == 0 ||
            line.rfind("reader ", 0) == 0)
            out.push_back(line);
    return out;
}

std::string readerLine(const std::vector<std::string>& chunk) {
    return chunk.empty() ? "" : chunk.back();
}
} // namespace

TEST(GoingBack, ReadingOnAfterGoingBackRepeatsTheFirstReading) {
    Game g;
    const auto r = g.run(test::kNewGame + kToChoice + "dump\nkey 2\ndump\nkey Return\ndump\n" +
                         "key BackSpace\nkey BackSpace\ndump\nkey 2\ndump\nkey Return\ndump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto c = chunks(r);
    ASSERT_EQ(c.size(), 7u);
    // Back at the choice, everything dumped is as it was when the choice first came up.
    EXPECT_EQ(dumped(c[3]), dumped(c[0]));
    EXPECT_NE(readerLine(c[0]).find(" back=3"), std::string::npos) << readerLine(c[0]);
    // The choice was saved when it first came up, not again when gone back to.
    EXPECT_EQ(r.starting("autosave ").size(), 1u);
    // And reading on makes the same calls and leaves the same dumps.
    EXPECT_EQ(c[4], c[1]);
    EXPECT_EQ(c[5], c[2]);
    // Going back writes no record, and the looping sound and the song that go on are left.
    for (const std::string& line : c[3]) {
        EXPECT_NE(line.rfind("write ", 0), 0u) << line;
        EXPECT_NE(line.rfind("snd ", 0), 0u) << line;
        EXPECT_NE(line.rfind("mci ", 0), 0u) << line;
    }
    const std::string beforeChoice =
        ".c 1\n一頁\n.y midi\\track.mid\n二頁\n.\n.r none.wav\n.a 2\n三頁\n.\n.c 4\n";
    EXPECT_TRUE(r.has("back " + std::to_string(test::gameText(beforeChoice).size())));
}

TEST(GoingBack, AChoiceGoneBackOverIsPickedTheOtherWay) {
    Game g;
    const auto r =
        g.run(test::kNewGame + kToChoice + "key 2\nexpect Label1 caption \"四頁\\r\\n\"\n" +
              "key BackSpace\nexpect lblSel(0) visible 1\nkey 1\n"
              "expect Label1 caption \"六頁\\r\\n\"\n");
    ASSERT_EQ(r.status, 0) << r.errors;
}

TEST(GoingBack, PicturesMusicAndSoundAreThoseOfThePage) {
    Game g;
    // The transition's end picture, the looping sound and the song, from the choice back to
    // the page after the transition and then to the first page.
    const auto r = g.run(
        test::kNewGame + "key Return\nkey Return\nwait 2500\nscreenshot first.png\nkey Return\n" +
        "key BackSpace\nscreenshot again.png\ndump\nkey BackSpace\nkey BackSpace\ndump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const QImage first((g.game / "first.png").string().c_str()),
        again((g.game / "again.png").string().c_str());
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first, again);
    const auto c = chunks(r);
    ASSERT_EQ(c.size(), 3u);
    // On the first page the looping sound is stopped and the song goes on; the page's picture
    // is loaded at once.
    const auto& toFirst = c[1];
    EXPECT_NE(std::find(toFirst.begin(), toFirst.end(), "snd NULL 1"), toFirst.end());
    EXPECT_NE(std::find(toFirst.begin(), toFirst.end(), "load Picture1 %GAME%\\data\\001.jpg"),
              toFirst.end());
    for (const std::string& line : toFirst)
        EXPECT_NE(line.rfind("mci ", 0), 0u) << line;
    EXPECT_NE(readerLine(toFirst).find(" back=0"), std::string::npos) << readerLine(toFirst);
    // Nothing before the first page: the player is told.
    const auto more = g.run(test::kNewGame + "key BackSpace\n");
    EXPECT_TRUE(more.has("notice \"This is the first page you can go back to\""));
}

TEST(GoingBack, TheBacklogAndThePadGoBackToAPage) {
    Game g;
    struct Case {
        const char* how;
        const char* page;
    };
    const Case cases[] = {
        {"key PageUp\nkey PageUp\nkey Enter\n", "三頁"},
        {"key PageUp\nkey PageUp\nkey PageUp\npad A\n", "二頁"},
        {"key PageUp\nkey PageUp\nclick 498 587\n", "三頁"}, // the "戻る" mark
        {"paddown LeftShoulder\npad DpadLeft\npadup LeftShoulder\n", "三頁"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const auto r = g.run(test::kNewGame + kToChoice + c.how + "expect Label1 caption \"" +
                             c.page + "\\r\\n\"\nexpect imgAhead visible 1\ndump\n");
        ASSERT_EQ(r.status, 0) << r.errors;
        EXPECT_NE(r.starting("reader ").back().find("backlog=0"), std::string::npos);
    }
}

// A looping video goes on while the pages go back over it, and comes back looping to a page it
// was looping on; a page before it has none.
TEST(GoingBack, ALoopingVideoIsThatOfThePage) {
    Game g(".c 1\n一頁\n.\n.l avi\\colors.mpg\n二頁\n.\n三頁\n.\n.c 2\n四頁\n.\n");
    g.game.write("state.dat", " 1 \r\n 1 \r\n 1 \r\n");
    std::filesystem::create_directories(g.game / "avi");
    std::filesystem::copy_file(std::filesystem::path(TEIEN_TEST_DATA) / "media/colors.mpg",
                               g.game / "avi/colors.mpg");
    // To the fourth page, where a picture closed the video; back to the third, a while there,
    // back to the second, a while there, and back to the first.
    const auto r = g.run(test::kNewGame +
                         "key Return\nwait 500\nkey Return\nwait 500\nkey Return\nwait 2500\n"
                         "expect Label1 caption \"四頁\\r\\n\"\ndump\n"
                         "key BackSpace\nexpect Label1 caption \"三頁\\r\\n\"\nwait 3000\ndump\n"
                         "key BackSpace\nexpect Label1 caption \"二頁\\r\\n\"\nwait 3000\ndump\n"
                         "key BackSpace\nexpect Label1 caption \"一頁\\r\\n\"\nwait 3000\ndump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto c = chunks(r);
    ASSERT_EQ(c.size(), 5u);
    const auto count = [](const std::vector<std::string>& chunk, const std::string& line) {
        return std::count(chunk.begin(), chunk.end(), line);
    };
    EXPECT_EQ(count(c[0], "mmc Command=Open"), 1);
    // Back on the third page the video is opened again and loops: played more than once.
    EXPECT_EQ(count(c[1], "mmc Command=Open"), 1);
    EXPECT_GE(count(c[1], "mmc Command=play"), 2);
    // On the second the same video goes on looping, not opened again.
    EXPECT_EQ(count(c[2], "mmc Command=Open"), 0);
    EXPECT_EQ(count(c[2], "mmc Command=Close"), 0);
    EXPECT_GE(count(c[2], "mmc Command=play"), 2);
    // Before it, none: closed, and nothing plays it again.
    EXPECT_EQ(count(c[3], "mmc Command=Close"), 1);
    EXPECT_EQ(count(c[3], "mmc Command=play"), 0);
}

TEST(GoingBack, AsManyPagesAsTheBacklogHolds) {
    std::string story;
    for (int i = 1; i <= 230; ++i)
        story += "頁" + std::to_string(i) + "\n.\n";
    Game g(story);
    std::string steps = test::kNewGame;
    for (int i = 1; i < 230; ++i)
        steps += "key Return\n";
    steps += "dump\n";
    for (int i = 0; i < 199; ++i)
        steps += "key BackSpace\n";
    steps += "expect Label1 caption \"頁31\\r\\n\"\nkey BackSpace\nexpect Label1 caption "
             "\"頁31\\r\\n\"\n";
    const auto r = g.run(steps);
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(r.starting("reader ")[0].find(" back=199"), std::string::npos);
}

TEST(GoingBack, QuickSaveAndLoadPutThePageBack) {
    Game g;
    const auto r = g.run(test::kNewGame + "key Return\nkey Return\nwait 2500\nkey F5\ndump\n" +
                         "key Return\nkey 2\nkey F9\ndump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(r.has("quicksave quick.json"));
    EXPECT_TRUE(r.has("ask load"));
    EXPECT_TRUE(r.has("quickload quick.json"));
    const auto c = chunks(r);
    ASSERT_EQ(c.size(), 3u);
    // The page as saved; the backlog starts again at it.
    auto saved = dumped(c[0]), loaded = dumped(c[1]);
    ASSERT_EQ(saved.size(), loaded.size());
    EXPECT_NE(saved.back().find(" back=2"), std::string::npos);
    EXPECT_NE(loaded.back().find(" back=0"), std::string::npos);
    saved.pop_back();
    loaded.pop_back();
    EXPECT_EQ(saved, loaded);

    // The file names the scenario and the page; its picture is the view at half each side.
    const std::string json = readFileBytes(g.saves() / "quick.json");
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    EXPECT_EQ(o["format"].toInt(), comforts::Snapshot::kFormat);
    EXPECT_EQ(o["scenario"].toString().toStdString(), library::gameKey(g.game.dir()));
    EXPECT_EQ(o["line"].toString().toStdString(), "三頁");
    const QImage picture((g.saves() / "quick.png").string().c_str());
    EXPECT_EQ(picture.width(), kClientWidth / 2);
    EXPECT_FALSE(g.game.exists("quick.json"));

    // Saved while a transition is under way: the page it leads to, drawn whole.
    const auto during = g.run(test::kNewGame + "key Return\nkey Return\nkey F5\n");
    ASSERT_EQ(during.status, 0) << during.errors;
    EXPECT_EQ(
        QJsonDocument::fromJson(QByteArray::fromStdString(readFileBytes(g.saves() / "quick.json")))
            .object()["line"]
            .toString()
            .toStdString(),
        "三頁");
    ASSERT_EQ(g.run(test::kNewGame + "key Return\nkey Return\nwait 2500\nkey F5\n").status, 0);

    // From the title of a later run, with nothing to ask.
    const auto later = g.run("wait 3000\nkey F9\nexpect Label1 caption \"三頁\\r\\n\"\n"
                             "expect NewGameImage visible 0\nexpect imgAhead visible 1\n"
                             "key Return\nexpect lblSel(0) caption \"べつの道\"\n");
    ASSERT_EQ(later.status, 0) << later.errors;
    EXPECT_FALSE(later.has("ask load"));
}

TEST(GoingBack, ASaveThatCannotBeTrustedIsRefusedWhole) {
    Game g;
    ASSERT_EQ(g.run(test::kNewGame + "key Return\nkey F5\n").status, 0);
    const std::string good = readFileBytes(g.saves() / "quick.json");
    const auto edited = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"not JSON", "{\"format\": 1, \"snap", "This save is damaged and cannot be loaded."},
        {"another scenario", edited("\"scenario\": \"", "\"scenario\": \"0"),
         "This save was made for another version of the story and cannot be loaded."},
        {"a newer format", edited("\"format\": 1", "\"format\": 99"),
         "This save was made by a newer version of Teien."},
        {"a picture outside the game",
         edited("\"shown\": \"%GAME%\\\\data\\\\001.jpg\"",
                "\"shown\": \"%GAME%\\\\..\\\\..\\\\etc\\\\passwd\""),
         "This save names a picture the game does not have."},
        {"a song that would change the command",
         edited("\"music\": \"%GAME%\\\\midi\\\\track.mid\"",
                "\"music\": \"%GAME%\\\\x\\\" alias MIDI2\""),
         "This save is damaged and cannot be loaded."},
        {"a position past the end", edited("\"position\": ", "\"position\": 9999"),
         "This save is damaged and cannot be loaded."},
        {"a song outside the game",
         edited("\"music\": \"%GAME%\\\\midi\\\\track.mid\"",
                "\"music\": \"%GAME%\\\\midi\\\\..\\\\..\\\\etc\\\\hostname\""),
         "This save is damaged and cannot be loaded."},
        {"a video that is a folder", edited("\"video\": \"\"", "\"video\": \"%GAME%\\\\data\""),
         "This save is damaged and cannot be loaded."},
        {"too few controls", edited("\"controls\": [", "\"controls\": [3],\"x\": ["),
         "This save is damaged and cannot be loaded."},
        {"menus that are numbers", edited("\"menus\": [", "\"menus\": [0,"),
         "This save is damaged and cannot be loaded."},
        {"no modes", edited("\"modes\": {", "\"nomodes\": {"),
         "This save is damaged and cannot be loaded."},
        {"no Label1", edited("\"Label1\":", "\"NoLabel\":"),
         "This save is damaged and cannot be loaded."},
        {"no txtTell", edited("\"txtTell\":", "\"NoTell\":"),
         "This save is damaged and cannot be loaded."},
        {"no musicLoops", edited("\"musicLoops\":", "\"NoLoops\":"),
         "This save is damaged and cannot be loaded."},
    };
    // Asked for on page 1 of a story under way; refused, the story reads on to page 2.
    const std::string kMidStory =
        test::kNewGame + "wait 2000\nkey F9\nkey Return\nexpect Label1 caption \"二頁\\r\\n\"\n";
    ASSERT_TRUE(g.run(kMidStory).has("ask load")) << "the good save is not asked for mid-story";
    const auto told = [](const RunResult& r, const char* message) {
        for (const std::string& line : r.trace)
            if (line.rfind("msgbox ", 0) == 0 && line.find(message) != line.npos) return true;
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileAtomically(g.saves() / "quick.json", c.bytes);
        const auto r = g.run("wait 3000\nkey F9\ndump\n");
        ASSERT_EQ(r.status, 0) << r.errors;
        // Nothing of it is loaded: the title stays.
        const std::string title = "control NewGameImage visible=1";
        bool onTitle = false;
        for (const std::string& line : r.trace)
            onTitle = onTitle || line.rfind(title, 0) == 0;
        EXPECT_TRUE(onTitle);
        EXPECT_TRUE(told(r, c.message)) << c.message;
        // Mid-story it is refused before the question and the automatic save, and the story
        // reads on from where it was.
        const auto mid = g.run(kMidStory);
        ASSERT_EQ(mid.status, 0) << mid.errors;
        EXPECT_TRUE(told(mid, c.message)) << c.message;
        EXPECT_FALSE(mid.has("ask load"));
        EXPECT_TRUE(mid.starting("autosave ").empty());
    }
}

TEST(GoingBack, AutomaticSavesComeBeforeChoicesAndOnLeaving) {
    Game g;
    // The choice, then a new game from the menu mid-way, then the choice again and the end of
    // the program: four saves in three files, the oldest replaced.
    const auto r = g.run(test::kNewGame + kToChoice + "key 2\nmenu システム/ニューゲーム\n" +
                         kToChoice + "key 1\nclose\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.starting("autosave "),
              (std::vector<std::string>{"autosave auto1.json", "autosave auto2.json",
                                        "autosave auto3.json", "autosave auto1.json"}));
    // Continue, on the title by C or the pad's Y, goes on from the newest: the page left last.
    for (const char* how : {"key C\n", "pad Y\n"}) {
        const auto c = g.run(std::string("wait 3000\n") + how +
                             "expect Label1 caption \"六頁\\r\\n\"\nexpect imgAhead visible 1\n");
        ASSERT_EQ(c.status, 0) << how << c.errors;
    }
    // Going on from a save at a choice does not save that choice again over an older save.
    Game atChoice;
    ASSERT_EQ(atChoice.run(test::kNewGame + kToChoice).starting("autosave ").size(), 1u);
    const auto again = atChoice.run("wait 3000\nkey C\nexpect lblSel(0) visible 1\n");
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_TRUE(again.has("quickload auto1.json"));
    EXPECT_TRUE(again.starting("autosave ").empty());
    // A story that reached its end leaves nothing to go on from.
    Game ended(".c 1\n一頁\n.\n.E\n");
    const auto e = ended.run(test::kNewGame + "key Return\nwait 100\nkey C\n");
    ASSERT_EQ(e.status, 0) << e.errors;
    EXPECT_TRUE(e.starting("autosave ").empty());
    EXPECT_TRUE(e.has("notice \"There is no automatic save yet\""));
}

TEST(GoingBack, TheSavesListShowsWhereEachSlotResumes) {
    Game g(".c 1\n一頁\n.\n.p 1\n.c 2\n二頁　から\n.\n");
    g.game.write("save1.dat", " 1 \r\n");
    g.game.write("save2.dat", " 0 \r\n");
    g.game.write("save3.dat", " 7 \r\n");
    ScriptRunner::Options options;
    options.session.game = g.game.dir();
    options.session.readFolder = g.game.readFolder();
    ScriptRunner runner(options);
    ASSERT_EQ(runner.run(parseScript(test::kNewGame + "key F5\n")), 0);
    const auto saves = runner.reader().saveList();
    ASSERT_EQ(saves.size(), 10u);
    EXPECT_EQ(saves[0].name, "quick");
    EXPECT_TRUE(saves[0].loadable);
    EXPECT_EQ(saves[0].line, "一頁");
    EXPECT_FALSE(saves[0].picture.empty());
    EXPECT_FALSE(saves[1].present);
    struct Slot {
        std::size_t index;
        bool present;
        const char* line;
        bool problem;
    };
    for (const Slot& s : {Slot{4, true, "二頁　から", false}, Slot{5, true, "一頁", false},
                          Slot{6, true, "", true}, Slot{7, false, "", false}}) {
        SCOPED_TRACE(saves[s.index].name);
        EXPECT_EQ(saves[s.index].present, s.present);
        EXPECT_EQ(saves[s.index].line, s.line);
        EXPECT_EQ(!saves[s.index].problem.empty(), s.problem);
    }
    EXPECT_TRUE(saves[4].date.isValid());
}

TEST(GoingBack, ASnapshotIsSmallAndReadsBackAsWritten) {
    Game g;
    ScriptRunner::Options options;
    options.session.game = g.game.dir();
    options.session.readFolder = g.game.readFolder();
    ScriptRunner runner(options);
    ASSERT_EQ(runner.run(parseScript(test::kNewGame + kToChoice)), 0);
    const comforts::Snapshot s = comforts::TakeSnapshot(runner.window(), true);
    EXPECT_LT(s.bytes(), 2048u);
    const QJsonObject o = comforts::ToJson(s);
    std::string why;
    const auto back = comforts::SnapshotFromJson(o, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(comforts::ToJson(*back), o);
    EXPECT_EQ(back->lblSel[0], "べつの道");
    EXPECT_EQ(back->music, "%GAME%\\midi\\track.mid");
    EXPECT_TRUE(back->musicLoops);
    // A later version's fields are ignored; a missing one is not guessed.
    QJsonObject later = o;
    later["fromTheFuture"] = 1;
    EXPECT_TRUE(comforts::SnapshotFromJson(later, why));
    later.remove("position");
    EXPECT_FALSE(comforts::SnapshotFromJson(later, why));
}
