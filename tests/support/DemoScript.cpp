// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DemoScript.h"

#include "support/Harness.h"

namespace teien::test {

std::string demoPlaythroughScript() {
    return
        // Ending A through the greenhouse, saving at the second choice.
        kNewGame + "wait 2500\n" + readOn(30) + "click lblSel(0)\nwait 2500\n" + readOn(30) +
        "expect imgSel(0) visible 1\nmenu システム/セーブ/セーブ３\n"
        "click imgSel(0)\nwait 2500\n" +
        readOn(30) +
        "expect NewGameImage visible 1\nexpect CGImage picture \"%GAME%\\Data\\cgagain.bmp\"\n"
        "expect SceneImage picture \"%GAME%\\Data\\hatena.bmp\"\n"
        // Ending B from the save, through the load screen.
        "click LoadGameImage\nclick CGImage\nwait 2500\nexpect lblSel(1) visible 1\n"
        "click lblSel(1)\nwait 2500\n" +
        readOn(30) +
        "expect NewGameImage visible 1\nexpect AnimeImage picture \"%GAME%\\Data\\anime.bmp\"\n"
        // The gallery: a page, a full-size CG, back twice.
        "click CGImage\nexpect Label2 caption \"1枚目\"\nscreenshot gallery.png\n"
        "move 20 20\nclick 20 20\nexpect Picture1 picture \"%GAME%\\data\\001.jpg\"\n"
        "click SystemBack\nclick SystemBack\nexpect NewGameImage visible 1\n"
        // The scene replay of the first scene, to its end mark and back to the title.
        "click SceneImage\nexpect MusicPlay visible 1\nclick MusicPlay\nwait 2500\n" +
        readOn(12) +
        "expect NewGameImage visible 1\n"
        // The music room and the animation room.
        "click MusicImage\nclick MusicGo\nclick MusicPlay\nwait 1000\nclick MusicStop\n"
        "click SystemBack\n"
        "click AnimeImage\nclick MusicPlay\nwait 1000\nclick MusicStop\nclick SystemBack\n"
        "expect NewGameImage visible 1\n";
}

} // namespace teien::test
