// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LastGame.h"
#include "platform/Sjis.h"
#include "support/Harness.h"
#include "support/Hostile.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace fs = std::filesystem;
using namespace teien;

namespace {
// Points XDG_DATA_HOME at a folder of the test's own for its lifetime.
class DataHome {
  public:
    // Keeps the former value so that it can be put back. An optional tells a variable that was
    // unset from one that was set but empty, and the destructor restores either case as it was.
    explicit DataHome(const fs::path& dir) {
        if (const char* v = std::getenv("XDG_DATA_HOME")) old_ = v;
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
    ~DataHome() {
        if (old_)
            setenv("XDG_DATA_HOME", old_->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

  private:
    std::optional<std::string> old_;
};
} // namespace

TEST(LastGame, RemembersTheFolderByItsBytesUntilItIsGone) {
    test::TempGame home;
    // Declared after the folder, so it is destroyed first and the environment is restored before
    // the folder goes.
    DataHome data(home.dir() / "data");
    EXPECT_TRUE(library::lastGame().empty());
    // The folder's name is made of CP932 bytes that are not valid UTF-8, so a path stored by way
    // of Unicode text might not come back equal.
    const fs::path game = home.dir() / sjis::fromUtf8("庭園表");
    fs::copy(TEIEN_DEMO_DIR, game, fs::copy_options::recursive);
    library::rememberGame(game);
    EXPECT_EQ(library::lastGame(), game);
    // Only the datafile goes and the folder stays, so the remembered path alone is not enough for
    // a game.
    fs::remove(game / "datafile");
    EXPECT_TRUE(library::lastGame().empty()); // no game there any more
}

TEST(LastGame, AFileOfAnyShapeIsNoGameAndNeverWaitedOn) {
    for (const test::Shape shape : test::kShapes) {
        test::TempGame home;
        DataHome data(home.dir() / "data");
        const fs::path file = home.dir() / "data" / "teien" / "last-game";
        test::makeShape(file, shape);
        // A value that is not empty to begin with, so the empty path expected below can only come
        // from lastGame() having returned.
        fs::path game = "unset";
        EXPECT_TRUE(test::returnsInTime([&] { game = library::lastGame(); }, file))
            << test::shapeName(shape);
        EXPECT_TRUE(game.empty()) << test::shapeName(shape);
    }
}

TEST(LastGame, FindsTheDemoInstalledBesideTheProgram) {
    test::TempGame prefix;
    EXPECT_TRUE(library::installedDemo(prefix.dir() / "games").empty());
    // The recursive copy makes the demo folder itself but not its parents, so these come first.
    fs::create_directories(prefix.dir() / "share" / "games" / "teien");
    fs::copy(TEIEN_DEMO_DIR, prefix.dir() / "share" / "games" / "teien" / "demo",
             fs::copy_options::recursive);
    // From the program's folder the search goes one level up and then down through share:
    // prefix/games leads to prefix/share/games/teien/demo.
    EXPECT_EQ(library::installedDemo(prefix.dir() / "games"),
              prefix.dir() / "share" / "games" / "teien" / "demo");
}
