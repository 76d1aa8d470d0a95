// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A game on a disc or in a system folder: its records and saves go to the player's own folder.
#include "support/Command.h"
#include "support/Files.h"
#include "support/Harness.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace teien;

namespace {

// Up to the second choice, saved in slot 3.
const std::string kSave = test::kNewGame + "wait 2500\n" + test::readOn(30) +
                          "click lblSel(0)\nwait 2500\n" + test::readOn(30) +
                          "expect imgSel(0) visible 1\nmenu システム/セーブ/セーブ３\n";
// Slot 3 loaded from the load screen: back at the second choice.
const std::string kLoad =
    "wait 3000\nclick LoadGameImage\nclick CGImage\nwait 2500\nexpect lblSel(1) visible 1\n";

std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        out.push_back(e.path().string() + " " +
                      std::to_string(e.is_regular_file() ? e.file_size() : 0));
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

// Run as an unprivileged user, since root may write anywhere: a save, a quit, a restart, a load.
TEST(ReadOnlyGame, SavesGoToTheUsersFolderAndLoadFromThere) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the player as another user";
    test::TempGame base;
    const fs::path game = base.dir() / "disc";
    fs::copy(TEIEN_DEMO_DIR, game, fs::copy_options::recursive);
    const fs::path home = base.dir() / "home";
    fs::create_directories(home);
    std::ofstream(base.dir() / "save.script") << kSave;
    std::ofstream(base.dir() / "load.script") << kLoad;
    fs::permissions(base.dir(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    ASSERT_EQ(test::runCommand("chown -R nobody:nogroup " + test::shellQuoted(home)).status, 0);
    // The build may lie where that user cannot go.
    const fs::path program = base.dir() / "teien";
    fs::copy_file(TEIEN_BINARY, program);
    const auto before = listing(game);
    auto play = [&](const char* script) {
        return test::runCommand("setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=" +
                                test::shellQuoted(home) +
                                " XDG_DATA_HOME=" + test::shellQuoted(home / "data") +
                                " QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 " +
                                test::shellQuoted(program) + " --game " + test::shellQuoted(game) +
                                " --script " + test::shellQuoted(base.dir() / script) + " 2>&1");
    };
    const auto saved = play("save.script");
    ASSERT_EQ(saved.status, 0) << saved.output;
    std::vector<fs::path> keptSaves;
    for (const auto& e : fs::recursive_directory_iterator(home / "data" / "teien" / "saves"))
        if (e.path().filename() == "save3.dat") keptSaves.push_back(e.path());
    ASSERT_EQ(keptSaves.size(), 1u);
    EXPECT_EQ(test::readFile(keptSaves[0]), " 2 \r\n");
    const auto loaded = play("load.script");
    EXPECT_EQ(loaded.status, 0) << loaded.output;
    EXPECT_EQ(listing(game), before);
}

TEST(ReadOnlyGame, SavesOptionNamesTheFolder) {
    test::TempGame game(fs::path(TEIEN_DEMO_DIR), true);
    const fs::path saves = game.dir() / "my saves";
    std::ofstream(game.dir() / "save.script") << kSave;
    const auto r =
        test::runCommand(std::string(TEIEN_BINARY) + " --game " + test::shellQuoted(game.dir()) +
                         " --saves " + test::shellQuoted(saves) + " --script " +
                         test::shellQuoted(game.dir() / "save.script") + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(test::readFile(saves / "save3.dat"), " 2 \r\n");
    EXPECT_FALSE(game.exists("save3.dat"));
    EXPECT_TRUE(fs::exists(saves / "cgmode.dat"));
}
