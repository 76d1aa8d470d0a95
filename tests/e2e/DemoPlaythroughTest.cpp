#include "support/Harness.h"

#include <gtest/gtest.h>

using namespace teien;
using test::runScript;
using test::TempGame;

// Both endings, every extra, a save and a load: the demo as a player meets it.
TEST(DemoPlaythrough, BothEndingsEveryExtraSaveAndLoad) {
    TempGame game(std::filesystem::path(TEIEN_DEMO_DIR), true);
    const std::string script =
        // Ending A through the greenhouse, saving at the second choice.
        "wait 3000\nclick NewGameImage\nwait 2500\n" + test::readOn(30) +
        "click lblSel(0)\nwait 2500\n" + test::readOn(30) +
        "expect imgSel(0) visible 1\nmenu システム/セーブ/セーブ３\n"
        "click imgSel(0)\nwait 2500\n" +
        test::readOn(30) +
        "expect NewGameImage visible 1\nexpect CGImage picture \"%GAME%\\Data\\cgagain.bmp\"\n"
        "expect SceneImage picture \"%GAME%\\Data\\hatena.bmp\"\n"
        // Ending B from the save, through the load screen.
        "click LoadGameImage\nclick CGImage\nwait 2500\nexpect lblSel(1) visible 1\n"
        "click lblSel(1)\nwait 2500\n" +
        test::readOn(30) +
        "expect NewGameImage visible 1\nexpect AnimeImage picture \"%GAME%\\Data\\anime.bmp\"\n"
        // The gallery: a page, a full-size CG, back twice.
        "click CGImage\nexpect Label2 caption \"1枚目\"\nscreenshot gallery.png\n"
        "move 20 20\nclick 20 20\nexpect Picture1 picture \"%GAME%\\data\\001.jpg\"\n"
        "click SystemBack\nclick SystemBack\nexpect NewGameImage visible 1\n"
        // The scene replay of the first scene, to its end mark and back to the title.
        "click SceneImage\nexpect MusicPlay visible 1\nclick MusicPlay\nwait 2500\n" +
        test::readOn(12) +
        "expect NewGameImage visible 1\n"
        // The music room and the animation room.
        "click MusicImage\nclick MusicGo\nclick MusicPlay\nwait 1000\nclick MusicStop\n"
        "click SystemBack\n"
        "click AnimeImage\nclick MusicPlay\nwait 1000\nclick MusicStop\nclick SystemBack\n"
        "expect NewGameImage visible 1\n";
    auto r = runScript(game, script);
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(r.starting("msgbox").empty()) << r.starting("msgbox")[0];
    EXPECT_EQ(game.read("save3.dat"), " 2 \r\n");
    EXPECT_EQ(game.read("endlist.dat"), "4\r\n1\r\n1\r\n1\r\n1\r\n");
    // Every CG but the lantern path's (7) has been seen on these two routes.
    std::string cg = "11\r\n";
    for (int i = 1; i <= 11; ++i)
        cg += i == 7 ? "#FALSE#\r\n" : "#TRUE#\r\n";
    EXPECT_EQ(game.read("cgmode.dat"), cg);
    EXPECT_TRUE(r.has("mci Open \"%GAME%\\midi\\月の帰り道.mid\" alias MIDI1 => \"\""));
    EXPECT_TRUE(r.has("load CGPic(0) %GAME%\\data\\smallsize\\001.jpg"));
    EXPECT_TRUE(r.has("mmc FileName=%GAME%\\avi\\噴水.mpg"));
    EXPECT_EQ(r.starting("write %GAME%\\save").size(), 1u);
    // The demo folder itself is untouched: the test played a copy.
    EXPECT_EQ(TempGame(std::filesystem::path(TEIEN_DEMO_DIR), true).read("endlist.dat"),
              "4\r\n0\r\n0\r\n0\r\n0\r\n");
}
