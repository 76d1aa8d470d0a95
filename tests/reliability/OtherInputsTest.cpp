// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs beside the game folder: the soundfont, the script of a scripted run and the small
// files of the player's own folders.
#include "comforts/ReadRecord.h"
#include "comforts/SaveFiles.h"
#include "library/ImportedGames.h"
#include "media/MediaTestSupport.h"
#include "support/Harness.h"
#include "support/Hostile.h"
#include "translation/Packs.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>

using namespace teien;
using namespace teien::testing;

namespace {

// A bad soundfont costs the music its sound, never its timing: one warning, then silence.
TEST(BadSoundfont, SongsKeepTimeInSilenceWithOneWarning) {
    std::ifstream real("/usr/share/sounds/sf2/TimGM6mb.sf2", std::ios::binary);
    std::string head(4096, '\0');
    real.read(head.data(), static_cast<std::streamsize>(head.size()));
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"wrong_type", "MThd\0\0\0\6"},
        {"truncated", head},
        {"invalid_text", "\x81\xff\xa0\x85\r\n\n\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("half.mid", noteSong(480));
        dir.write("bad.sf2", Bytes(c.bytes.begin(), c.bytes.end()));
        VirtualRig rig(dir, dir.path() / "bad.sf2");
        MciDevice& mci = rig.engine->mci();
        mci.send("Open \"%GAME%\\midi\\half.mid\" alias MIDI1");
        mci.send("Play MIDI1");
        rig.engine->advance(501);
        EXPECT_EQ(mci.send("Status MIDI1 mode"), "stopped") << c.name;
        EXPECT_EQ(rig.peak(0, 501), 0) << c.name;
        EXPECT_EQ(rig.warnings.size(), 1u) << c.name;
    }
}

std::string repeat(const std::string& s, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

// Scripts: a step that cannot be carried out is an error naming its line (status 2).
TEST(BadScript, EachStepIsCarriedOutOrNamedByItsLine) {
    const struct {
        const char* name;
        std::string script;
        int status;
        const char* error; // in the error output, when the status is 2
    } cases[] = {
        {"empty", "", 0, ""},
        {"lf_line_ends", "wait 3000\nexpect NewGameImage visible 1\n", 0, ""},
        {"crlf_line_ends", "wait 3000\r\nexpect NewGameImage visible 1\r\n", 0, ""},
        {"byte_order_mark_only", "\xEF\xBB\xBF\n", 0, ""},
        {"byte_order_mark_and_comment", "\xEF\xBB\xBF# start\nwait 1\n", 0, ""},
        {"invalid_utf8", "wait 3000\nclick \xff\xfe\n", 2, "script:2: no control"},
        {"wait_out_of_range", "wait 99999999999999999999\n", 2, "script:1: wait takes MS"},
        {"click_out_of_range", "click 1 99999999999\n", 2, "script:1: click takes X Y"},
        {"unknown_step", "wait 1\njump 3\n", 2, "script:2: unknown step"},
        {"megabyte_line", "click " + repeat("x", 1 << 20) + "\n", 2, "script:1: no control"},
        {"million_lines", repeat("wait 1\n", 1000000) + "expect NewGameImage visible 1\n", 0, ""},
    };
    for (const auto& c : cases) {
        test::TempGame game;
        auto r = test::runScript(game, c.script);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.errors;
        if (c.status == 2) {
            EXPECT_NE(r.errors.find(c.error), std::string::npos) << c.name << r.errors;
        }
    }
}

// The same through the program itself, where nothing catches for it.
TEST(BadScript, TheProgramExitsWithTwoAndNeverAborts) {
    test::TempGame game;
    const struct {
        const char* name;
        const char* script; // null: no script file
    } cases[] = {
        {"missing", nullptr},
        {"wait_out_of_range", "wait 99999999999999999999\n"},
        {"move_out_of_range", "move 99999999999 1\n"},
    };
    for (const auto& c : cases) {
        const auto file = game / "script.txt";
        std::filesystem::remove(file);
        if (c.script) game.write("script.txt", c.script);
        const std::string cmd = std::string("QT_QPA_PLATFORM=offscreen '") + TEIEN_BINARY +
                                "' --game '" + game.dir().string() + "' --script '" +
                                file.string() + "' 2>/dev/null";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.name;
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.name;
    }
}

// The player's own small files, each made a shape that would stall or swamp a reader: each is
// read at once as missing or damaged, and the program goes on.
TEST(PlayersFiles, NoShapeStallsOrSwampsTheirReaders) {
    namespace fs = std::filesystem;
    const std::string scenario = test::gameText("一頁\n.\n");
    const struct {
        const char* name;
        std::string file; // in the folder
        std::function<void(const fs::path& folder)> read;
    } readers[] = {
        {"languages.conf", "languages.conf",
         [](const fs::path& folder) {
             EXPECT_FALSE(translation::ChosenLanguage(folder / "languages.conf", "KEY"));
         }},
        {"read record", comforts::ReadRecord::keyOf(scenario) + ".dat",
         [&](const fs::path& folder) {
             int warnings = 0;
             comforts::ReadRecord::open(folder, scenario, [&](const std::string&) { ++warnings; });
             EXPECT_EQ(warnings, 1);
         }},
        {"imported game's source", std::string("game/") + library::kSourceMarker,
         [](const fs::path& folder) {
             library::ArchiveIdentity identity;
             EXPECT_TRUE(
                 library::findImported(folder, folder / "game/datafile", &identity).empty());
         }},
        {"save", "saves/quick.json",
         [](const fs::path& folder) {
             std::string why;
             EXPECT_FALSE(comforts::SaveFolder(folder / "saves").read("quick", "KEY", why));
         }},
    };
    for (const auto& r : readers)
        for (const test::Shape shape : test::kShapes) {
            test::TempGame folder;
            folder.write("game/datafile", scenario);
            const fs::path file = folder / r.file;
            test::makeShape(file, shape);
            EXPECT_TRUE(test::returnsInTime([&] { r.read(folder.dir()); }, file))
                << r.name << ", " << test::shapeName(shape);
        }
}

} // namespace
