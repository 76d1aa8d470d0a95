// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ExtrasSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace teien::test;

namespace {

// Common start of the scripts: wait for the title, then open the gallery on page 1.
const std::string kOpen = "wait 3000\nclick CGImage\n";

// Builds the trace line expected when a thumbnail is loaded. Cells count from 0 and CGs from 1, so
// a CG sits in the cell given by its number minus the page's first number: CG 2 on page 1 is cell
// 1.
std::string thumb(int cell, const std::string& file) {
    return "load CGPic(" + std::to_string(cell) + ") %GAME%\\data\\smallsize\\" + file;
}

std::string repeat(const std::string& step, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += step;
    return s;
}

} // namespace

TEST(Gallery, PagesBySixteenWithinTheCount) {
    TempGame game;
    unlockExtras(game);
    // The record holds 40 CGs, of which 2 and 17 are marked as seen.
    writeCGRecord(game, 40, {2, 17});
    // The caption gives the first CG of the page, so pages start at 1, 17 and 33. The next would
    // start at 49, past the count of 40, and the third CGGo leaves the caption alone. CGBack on
    // page 1 likewise stays there.
    auto r = runScript(game, kOpen + "expect Label2 caption 1枚目\nexpect Label2 visible 1\n"
                                     "expect Shape1 visible 1\nexpect Label1 visible 0\n"
                                     "expect CGImage visible 0\nexpect SystemBack enabled 1\n"
                                     "click CGBack\nexpect Label2 caption 1枚目\n"
                                     "click CGGo\nexpect Label2 caption 17枚目\n"
                                     "click CGGo\nexpect Label2 caption 33枚目\n"
                                     "click CGGo\nexpect Label2 caption 33枚目\n"
                                     "click CGBack\nexpect Label2 caption 17枚目\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // Open, back on page 1 (the same page again), two turns, none past 40, one back.
    EXPECT_EQ(count(r, "cls Picture1"), 5);
    // Page 1: CG 2 seen, CG 3 not.
    auto page1 = pageLoads(r, 1);
    ASSERT_EQ(page1.size(), 16u);
    EXPECT_EQ(page1[1], thumb(1, "002.jpg"));
    EXPECT_EQ(page1[2], thumb(2, "nothing.jpg"));
    // Page 33 reaches 48: the cells past the count hold the placeholder.
    auto page33 = pageLoads(r, 4);
    // This is the fourth painting, after the opening, the repeat of page 1 and page 17. Cell 7
    // holds CG 40 (33 + 7), so the placeholders must begin at cell 8.
    ASSERT_EQ(page33.size(), 16u);
    for (int cell = 8; cell < 16; ++cell)
        EXPECT_EQ(page33[cell], thumb(cell, "nothing.jpg"));
    // The title theme plays on in the gallery.
    EXPECT_TRUE(r.starting("mci Stop MIDI1").empty());
}

TEST(Gallery, TheCellUnderThePointerOpensItsCG) {
    struct Case {
        int x, y;
        const char* file;
    };
    // Points are relative to the picture area, on the page that starts at 17. Cells are 160 by
    // 120, four to a row: (639,479) is column 3, row 3, so cell 15 and CG 32. The points (159,119)
    // and (160,0) lie on either side of the border between cells 0 and 1.
    const Case cases[] = {
        {0, 0, "017.jpg"}, {639, 479, "032.jpg"}, {160, 0, "018.jpg"}, {159, 119, "017.jpg"}};
    for (const auto& c : cases) {
        TempGame game;
        unlockExtras(game);
        writeCGRecord(game, 40, {17, 18, 32});
        addPictures(game, {"017.jpg", "018.jpg", "032.jpg"});
        // The script takes positions on the form, where the picture area begins at (10,10).
        const std::string at = std::to_string(10 + c.x) + " " + std::to_string(10 + c.y);
        auto r = runScript(game, kOpen + "click CGGo\nmove " + at + "\nclick " + at +
                                     "\nexpect Shape1 visible 0\n"
                                     // Page buttons and further clicks do nothing meanwhile.
                                     "click CGGo\nexpect Label2 caption 17枚目\nclick " +
                                     at + "\n");
        ASSERT_EQ(r.status, 0) << c.x << "," << c.y << r.errors;
        // The prefix with the leading zero matches numbered pictures such as 017.jpg but not
        // nothing.jpg. Exactly one match shows that the second click at the same place loaded
        // nothing more.
        EXPECT_EQ(r.starting("load Picture1 %GAME%\\data\\0").size(), 1u) << c.x << "," << c.y;
        EXPECT_TRUE(r.has(std::string("load Picture1 %GAME%\\data\\") + c.file))
            << c.x << "," << c.y;
    }
}

TEST(Gallery, FrameFollowsThePointerAndClicksBeyondTheGridDoNothing) {
    TempGame game;
    unlockExtras(game);
    writeCGRecord(game, 3, {1});
    // The first move lands on cell 10, CG 11, which is past the count of 3, yet the frame still
    // shows there. The other two points are at x = 640 and y = 480 of the picture area, the first
    // pixels outside it.
    auto r = runScript(game, kOpen + "move 335 255\nexpect Shape1 visible 1\n"
                                     "move 650 100\nclick 650 100\nmove 100 490\nclick 100 490\n"
                                     "expect Shape1 visible 1\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // No file at all may be loaded, not even the placeholder, which would appear if the click were
    // taken as one on an unseen cell.
    EXPECT_TRUE(r.starting("load Picture1 %GAME%\\data\\").empty());
}

TEST(Gallery, UnseenCellShowsThePlaceholderAndBackReturnsToPageThenTitle) {
    TempGame game;
    unlockExtras(game);
    writeCGRecord(game, 40, {1});
    // The pointer is at (190,140) in the picture area: column 1, row 1, so cell 5 and the unseen
    // CG 22. The first SystemBack leaves the view for the page, the second leaves the page for the
    // title.
    auto r = runScript(game, kOpen + "click CGGo\nmove 200 150\nclick 200 150\n"
                                     "expect Picture1 picture \"%GAME%\\data\\nothing.jpg\"\n"
                                     "expect Shape1 visible 0\n"
                                     "click SystemBack\nexpect Shape1 visible 1\n"
                                     "expect Label2 caption 17枚目\nexpect CGGo visible 1\n"
                                     "click SystemBack\nexpect Label2 visible 0\n"
                                     "expect CGGo visible 0\nexpect SystemBack visible 0\n"
                                     "expect CGImage visible 1\nexpect Shape1 visible 0\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // Back from the view repaints page 17 over the picture, without clearing.
    auto back = after(r, "load Picture1 %GAME%\\data\\nothing.jpg");
    // Guards the count below, which would also be 0 on an empty list.
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(std::count(back.begin(), back.end(), "cls Picture1"), 0);
    // Cell 15 is the last of the page, so finding it shows that the repaint ran through to the
    // end.
    EXPECT_NE(std::find(back.begin(), back.end(), thumb(15, "nothing.jpg")), back.end());
    // The title theme is not stopped, only started again by the title.
    EXPECT_TRUE(r.starting("mci Stop MIDI1").empty());
    // One start comes from the first showing of the title, the other from the return to it.
    EXPECT_EQ(r.starting("mci Play MIDI1 from 0 notify").size(), 2u);
}

TEST(Gallery, MissingThumbnailShowsThePlaceholder) {
    TempGame game;
    unlockExtras(game);
    writeCGRecord(game, 5, {4, 5});
    // CG 4 is marked as seen, so its own thumbnail is tried first and the load fails.
    std::filesystem::remove(game / "data/smallsize/004.jpg");
    auto r = runScript(game, kOpen + "expect Label2 caption 1枚目\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const int missing = r.find(thumb(3, "004.jpg"));
    ASSERT_GE(missing, 0);
    // The placeholder must come directly after the failed load, in the same cell, before the next
    // cell is handled.
    EXPECT_EQ(r.trace[missing + 1], thumb(3, "nothing.jpg"));
    EXPECT_TRUE(r.has(thumb(4, "005.jpg")));
    // A missing thumbnail is replaced without a message, unlike a missing full picture.
    EXPECT_TRUE(r.starting("msgbox").empty());
}

TEST(Gallery, MissingPictureIsReportedAndTheGalleryStays) {
    struct Case {
        const char* removed;
        int x, y; // pointer inside the picture area on page 1
        const char* message;
    };
    // CG 2 is seen but its picture is gone; CG 3 is unseen and the placeholder is gone.
    const Case cases[] = {
        {"data/002.jpg", 200, 10,
         "msgbox ヴェルモラ庭園 | ファイルが見つかりません。(data\\002.jpg)"},
        {"data/nothing.jpg", 330, 10,
         "msgbox ヴェルモラ庭園 | ファイルが見つかりません。(data\\nothing.jpg)"}};
    for (const auto& c : cases) {
        TempGame game;
        unlockExtras(game);
        writeCGRecord(game, 40, {2});
        std::filesystem::remove(game / c.removed);
        const std::string at = std::to_string(10 + c.x) + " " + std::to_string(10 + c.y);
        // The frame still being visible and the page still turning show that the failed click did
        // not leave the gallery in its picture view, where CGGo does nothing.
        auto r = runScript(game, kOpen + "move " + at + "\nclick " + at +
                                     "\nexpect Shape1 visible 1\nclick CGGo\n"
                                     "expect Label2 caption 17枚目\n");
        ASSERT_EQ(r.status, 0) << c.removed << r.errors;
        EXPECT_TRUE(r.has(c.message)) << c.removed;
        // The error must not end the program, so the trace may not close with an exit.
        EXPECT_NE(r.trace.back(), "exit");
    }
}

TEST(Gallery, MissingThumbnailPlaceholderKeepsTheTitle) {
    TempGame game;
    unlockExtras(game);
    std::filesystem::remove(game / "data/smallsize/nothing.jpg");
    auto r = runScript(game, kOpen + "expect CGImage visible 1\nexpect Label2 visible 0\n"
                                     "expect CGGo visible 0\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(
        r.has("msgbox ヴェルモラ庭園 | ファイルが見つかりません。(data\\smallsize\\nothing.jpg)"));
    // No clearing of the picture means that the failure came before any page was painted, which
    // leaves the title intact.
    EXPECT_TRUE(r.starting("cls").empty());
}

TEST(Gallery, NeverReadsPastTheLastCG) {
    TempGame game;
    unlockExtras(game);
    writeCGRecord(game, 999, {993, 999});
    addPictures(game, {"999.jpg"});
    // Only the file names reach the trace, so copies of the first thumbnail will do for these two
    // CGs.
    for (const char* name : {"993.jpg", "999.jpg"})
        game.write(std::string("data/smallsize/") + name, game.read("data/smallsize/001.jpg"));
    // 62 turns reach the page of 993; the cells from the second row's last on are past 999.
    auto r = runScript(game, kOpen + repeat("click CGGo\n", 63) +
                                 "expect Label2 caption 993枚目\n"
                                 "move 500 139\nclick 500 139\nexpect Shape1 visible 1\n"
                                 "move 100 250\nclick 100 250\nexpect Shape1 visible 1\n"
                                 "move 419 139\nclick 419 139\nexpect Shape1 visible 0\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    auto last = pageLoads(r, 63);
    ASSERT_EQ(last.size(), 16u);
    EXPECT_EQ(last[0], thumb(0, "993.jpg"));
    EXPECT_EQ(last[6], thumb(6, "999.jpg"));
    for (int cell = 7; cell < 16; ++cell)
        EXPECT_EQ(last[cell], thumb(cell, "nothing.jpg"));
    // One clearing for the opening and one for each of the 62 turns. The extra click must not
    // repaint the page.
    EXPECT_EQ(count(r, "cls Picture1"), 63);
    // Only the click on CG 999 (cell 6) shows a picture.
    EXPECT_EQ(r.starting("load Picture1 %GAME%\\data\\").size(), 1u);
    EXPECT_TRUE(r.has("load Picture1 %GAME%\\data\\999.jpg"));
}
