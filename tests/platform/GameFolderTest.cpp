// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/GameFolder.h"
#include "platform/Sjis.h"
#include "support/Harness.h"

#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace teien;

// Checks how game paths, with backslashes and Shift-JIS names, turn into real files, and how
// records are written. find() looks up what exists and forWriting() also accepts a name still to
// be created; both answer with an empty path when they refuse. writeFileAtomically() takes a
// finished path and reports failure by throwing instead.
TEST(GameFolder, FindsNamesByCaseAndByEitherEncoding) {
    test::TempGame game;
    const std::string sjisName = sjis::fromUtf8("題名.jpg");
    // A name kept on disk in Shift-JIS bytes, as an old archive unpacks it.
    fs::create_directories(game.dir() / "sj");
    // The stream is a temporary, so the file is closed before the folder is opened on it.
    std::ofstream(game.dir() / "sj" / sjisName) << "x";
    GameFolder folder(game.dir());
    struct Case {
        std::string path;
        bool found;
    } cases[] = {
        {"%GAME%\\Data\\" + sjis::fromUtf8("題字.jpg"), true},
        {"%GAME%\\DATA\\" + sjis::fromUtf8("題字.JPG"), true},
        {"%GAME%\\data\\nothing.jpg", true},
        {"%GAME%\\sj\\" + sjisName, true},
        {"%GAME%\\state.dat", true},
        {"state.dat", true},
        {"%GAME%\\Data\\..\\state.dat", true},
        {"%GAME%\\missing.jpg", false},
        {"%GAME%\\..\\game\\state.dat", false},
        {"%GAME%\\Data\\..\\..\\etc\\passwd", false},
        {"\\etc\\passwd", false},
        {"C:\\state.dat", false},
        {"%GAME%/../state.dat", false},
    };
    // Going up is allowed while the path stays inside: Data\..\state.dat is found, but one more
    // ".." leaves the game folder and is refused.
    for (const auto& c : cases)
        EXPECT_EQ(!folder.find(c.path).empty(), c.found) << c.path;
    // The answer carries the name as the disk spells it, here UTF-8, though it was asked for in
    // Shift-JIS.
    EXPECT_EQ(folder.find("%GAME%\\Data\\" + sjis::fromUtf8("題字.jpg")),
              game.dir() / "Data" / fs::u8path("題字.jpg"));
}

TEST(GameFolder, WritesNewFilesInsideExistingFoldersOnly) {
    test::TempGame game;
    GameFolder folder(game.dir());
    EXPECT_EQ(folder.forWriting("%GAME%\\save1.dat"), game.dir() / "save1.dat");
    // A file that differs only in case is reused, so no second one appears beside it.
    EXPECT_EQ(folder.forWriting("%GAME%\\STATE.DAT"), game.dir() / "state.dat");
    EXPECT_TRUE(folder.forWriting("%GAME%\\nofolder\\x.dat").empty());
    EXPECT_TRUE(folder.forWriting("%GAME%\\..\\x.dat").empty());
}

TEST(RecordWriter, ReplacesTheFileWholeAndLeavesNoTemporary) {
    test::TempGame game;
    const fs::path file = game.dir() / "save1.dat";
    writeFileAtomically(file, "old");
    writeFileAtomically(file, " 12 \r\n");
    EXPECT_EQ(game.read("save1.dat"), " 12 \r\n");
    for (const auto& e : fs::directory_iterator(game.dir()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    EXPECT_THROW(writeFileAtomically(game.dir() / "nofolder" / "x.dat", "x"), std::system_error);
}
