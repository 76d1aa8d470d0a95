// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/RecordFolder.h"
#include "platform/GameFolder.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace teien;

namespace {
const auto writable = [](const fs::path&) { return true; };
const auto readOnly = [](const fs::path&) { return false; };
} // namespace

TEST(RecordFolder, GameFolderWhenWritableElseTheUsersFolderByGame) {
    test::TempGame game;
    test::TempGame moved;
    test::TempGame changed;
    for (const auto* g : {&game, &moved})
        g->write("datafile", test::gameText("庭の物語\n.\n"));
    changed.write("datafile", test::gameText("別の物語\n.\n"));
    const fs::path root = "/saves";
    EXPECT_TRUE(library::recordFolder(game.dir(), {}, root, writable).empty());
    EXPECT_EQ(library::recordFolder(game.dir(), "/chosen", root, writable), "/chosen");
    EXPECT_EQ(library::recordFolder(game.dir(), "/chosen", root, readOnly), "/chosen");

    const fs::path kept = library::recordFolder(game.dir(), {}, root, readOnly);
    EXPECT_EQ(kept.parent_path(), root);
    // The same game in another folder keeps its saves; another story has its own.
    EXPECT_EQ(library::recordFolder(moved.dir(), {}, root, readOnly), kept);
    EXPECT_NE(library::recordFolder(changed.dir(), {}, root, readOnly), kept);
    EXPECT_TRUE(library::canWriteFolder(game.dir()));
    EXPECT_FALSE(library::canWriteFolder(game.dir() / "no such folder"));
}

TEST(RecordFolder, RecordsAreReadThereFirstAndAlwaysWrittenThere) {
    test::TempGame game;
    game.write("datafile", test::gameText(".\n"));
    const fs::path records = game.dir() / "elsewhere" / "KEY";
    GameFolder folder(game.dir());
    folder.setRecordFolder(records, library::recordFileNames());
    // None kept yet: the game's own copy is read, and the first write makes the folder.
    EXPECT_EQ(folder.find("%GAME%\\state.dat"), game.dir() / "state.dat");
    const fs::path target = folder.forWriting("%GAME%\\STATE.DAT");
    EXPECT_EQ(target, records / "state.dat");
    writeFileAtomically(target, "1\r\n");
    EXPECT_EQ(folder.find("%GAME%\\state.dat"), records / "state.dat");
    EXPECT_EQ(folder.forWriting("%GAME%\\save4.dat"), records / "save4.dat");
    // Only the records at the top of the game folder move.
    EXPECT_EQ(folder.find("%GAME%\\datafile"), game.dir() / "datafile");
    EXPECT_TRUE(folder.forWriting("%GAME%\\Data\\state.dat").parent_path() != records);
    EXPECT_EQ(folder.forWriting("%GAME%\\notes.dat"), game.dir() / "notes.dat");
}
