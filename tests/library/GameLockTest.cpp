// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Two players on one game: the second is refused while the first plays, and two writers of one
// record never take each other's temporary file.
#include "library/GameLock.h"
#include "platform/GameFolder.h"
#include "support/Command.h"
#include "support/Files.h"
#include "support/Harness.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace teien;

// Both locks are tried within one process, so a lock held by the caller itself still refuses a
// second one, and the holder reported is this process's own id. The first lock lives on the heap
// so that reset() can release it in mid-test, after which the folder is free again.
TEST(GameLock, RefusesASecondPlayerOfTheSameRecordsUntilTheFirstEnds) {
    test::TempGame game, other;
    auto first = std::make_unique<library::GameLock>(game.dir());
    ASSERT_TRUE(first->held());
    // The path takes a detour through Data and back, so the lock has to go by the folder meant and
    // not by the spelling of its path.
    const library::GameLock second(game.dir() / "Data" / "..");
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.takenByAnother());
    EXPECT_EQ(second.holder(), ::getpid());
    // A lock on an unrelated folder is granted while the first is still held.
    EXPECT_TRUE(library::GameLock(other.dir()).held());
    first.reset();
    EXPECT_TRUE(library::GameLock(game.dir()).held());
}

TEST(GameLock, ALockWhoseProcessEndedIsTakenOver) {
    test::TempGame game;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which runs no destructors, so its lock object never gets to
    // release anything. The exit code is its only word to the parent: 0 if it had the lock, 1 if
    // not.
    if (child == 0) {
        // Killed as it plays: the lock is left behind.
        const library::GameLock held(game.dir());
        ::_exit(held.held() ? 0 : 1);
    }
    int status = 0;
    // The child must have ended before the lock is tried again, or the parent could meet a holder
    // that is still alive.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(library::GameLock(game.dir()).held());
}

TEST(GameLock, TheProgramTellsWhoPlaysTheGameAlready) {
    test::TempGame game;
    // The suffix is appended to the folder's own path, so the script lies beside the game folder
    // and not in it, and is removed by hand at the end.
    const fs::path script = game.dir().string() + ".script";
    // The unnamed stream closes at the end of this statement, so the script is fully written
    // before the program reads it.
    std::ofstream(script) << test::kNewGame;
    const std::string run = std::string("'") + TEIEN_BINARY + "' --script '" + script.string() +
                            "' '" + game.dir().string() + "' 2>&1";
    {
        // The inner block bounds the lock's life: the same command is refused inside it and plays
        // after it.
        const library::GameLock held(game.dir());
        ASSERT_TRUE(held.held());
        const auto refused = test::runCommand(run);
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.output.find("(process " + std::to_string(::getpid()) + ")"),
                  std::string::npos)
            << refused.output;
    }
    const auto played = test::runCommand(run);
    EXPECT_EQ(played.status, 0) << played.output;
    fs::remove(script);
}

TEST(RecordWriter, TwoWritersOfOneRecordBothSucceedAndLeaveItWhole) {
    test::TempGame game;
    const fs::path file = game.dir() / "save1.dat";
    // The two contents differ in letter and length, so a mixed or cut-off record equals neither of
    // them.
    const std::string a(4096, 'a'), b(8192, 'b');
    pid_t children[2];
    for (int n = 0; n < 2; ++n) {
        children[n] = ::fork();
        ASSERT_GE(children[n], 0);
        if (children[n] == 0) {
            int failures = 0;
            // Many rounds in both processes make overlapping writes likely. Exceptions are counted
            // rather than let out, so that the child reaches its _exit and does not run on through
            // the parent's test.
            for (int i = 0; i < 300; ++i)
                try {
                    writeFileAtomically(file, n ? b : a);
                } catch (const std::exception&) {
                    ++failures;
                }
            ::_exit(failures ? 1 : 0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    const std::string now = game.read("save1.dat");
    // Which process writes last is not fixed, so either content will do as long as it is whole.
    EXPECT_TRUE(now == a || now == b);
    for (const auto& e : fs::directory_iterator(game.dir()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}
