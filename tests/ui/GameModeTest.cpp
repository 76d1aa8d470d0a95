// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Steam's Game Mode: recognised from the environment, the window starts fullscreen with sharp
// fill, the pointer hidden and the pad's names shown, and the desktop's settings stay as they were.
#include "comforts/GameMode.h"
#include "platform/Render.h"
#include "support/RealWindow.h"
#include "ui/GameView.h"
#include "ui/MainWindow.h"

#include <QCursor>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace teien;
using comforts::GameMode;

namespace {

// Checks Game Mode first as plain functions over tables of cases, then on real windows. The tables
// cover how the mode follows from the environment, and how settings go from the file to the start
// of a session and back to what is kept. The window tests make a GameModeWindow in a given mode
// and compare what the window, its view and its reader say; the last one reads the settings file
// after each change, to see that the mode's own choices do not leak into it.
std::string keyOf(const comforts::Comforts& reader, const std::string& id) {
    for (const comforts::MenuEntry& e : reader.shownMenu())
        if (e.id == id) return e.key;
    // No key reads like this, so a missing entry fails the comparison with a message that says
    // why.
    return "(no entry)";
}

// A real window on the demo in a mode, its settings in a folder of its own.
struct GameModeWindow : test::RealWindow {
    GameModeWindow(GameMode mode, const comforts::Settings& settings = {})
        : RealWindow(test::RealWindowOptions{{}, 1, {}, mode, settings}) {}
    void moveTo(QPoint global) {
        // The event goes straight to the view and is handled before sendEvent() returns. The real
        // pointer stays where it is, so QCursor::pos() does not follow these moves.
        QMouseEvent move(QEvent::MouseMove, view->mapFromGlobal(QPointF(global)), QPointF(global),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    }
};

} // namespace

TEST(GameMode, RecognisedFromTheEnvironment) {
    using Env = std::map<std::string, std::string>;
    // SteamDeck counts when it is "1" and not when it is "0" or empty; the gamescope variable
    // counts when it is not empty, and either one is enough. Asking for a scale turns a recognised
    // Game Mode into Windowed, but does not make one on an ordinary desktop.
    struct Case {
        Env env;
        bool scaleAsked;
        GameMode mode;
    } cases[] = {
        {{}, false, GameMode::Off},
        {{{"SteamDeck", "1"}}, false, GameMode::Fullscreen},
        {{{"SteamDeck", "0"}}, false, GameMode::Off},
        {{{"SteamDeck", ""}}, false, GameMode::Off},
        {{{"GAMESCOPE_WAYLAND_DISPLAY", "gamescope-0"}}, false, GameMode::Fullscreen},
        {{{"GAMESCOPE_WAYLAND_DISPLAY", ""}}, false, GameMode::Off},
        {{{"SteamDeck", "0"}, {"GAMESCOPE_WAYLAND_DISPLAY", "gamescope-0"}},
         false,
         GameMode::Fullscreen},
        {{{"SteamDeck", "1"}, {"GAMESCOPE_WAYLAND_DISPLAY", "gamescope-0"}},
         false,
         GameMode::Fullscreen},
        {{{"SteamDeck", "1"}}, true, GameMode::Windowed},
        {{{"GAMESCOPE_WAYLAND_DISPLAY", "gamescope-0"}}, true, GameMode::Windowed},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, false, GameMode::Off},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true, GameMode::Off},
    };
    for (const Case& c : cases) {
        // Answers as getenv() does: nullptr for a variable that is not set, which differs from one
        // set to nothing. The pointer leads into c.env, which outlives the call.
        const auto lookup = [&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        std::string shown;
        for (const auto& [name, value] : c.env)
            shown += name + "=" + value + " ";
        EXPECT_EQ(comforts::gameModeFor(lookup, c.scaleAsked), c.mode)
            << shown << (c.scaleAsked ? "--scale" : "");
    }
}

TEST(GameMode, StartsFullscreenWithSharpFillAndKeepsOnlyWhatThePlayerChanged) {
    using comforts::Fit;
    // A row goes from the file to the start, to the settings now, to those kept. In the fifth the
    // file has fullscreen and Auto, the start is fullscreen and Sharp, and the player leaves
    // fullscreen: false is kept because it differs from the start, while the untouched Sharp goes
    // back to Auto.
    struct Case {
        bool fileFullscreen;
        Fit fileFit;
        Fit startFit; // what Game Mode starts with
        bool nowFullscreen;
        Fit nowFit;
        bool keptFullscreen;
        Fit keptFit;
    } cases[] = {
        // Untouched: the file as it was.
        {false, Fit::Auto, Fit::Sharp, true, Fit::Sharp, false, Fit::Auto},
        {true, Fit::Auto, Fit::Sharp, true, Fit::Sharp, true, Fit::Auto},
        // A fit the player chose wins over sharp.
        {false, Fit::Whole, Fit::Whole, true, Fit::Whole, false, Fit::Whole},
        {false, Fit::Smooth, Fit::Smooth, true, Fit::Smooth, false, Fit::Smooth},
        // Changed in Game Mode: kept.
        {true, Fit::Auto, Fit::Sharp, false, Fit::Sharp, false, Fit::Auto},
        {false, Fit::Auto, Fit::Sharp, true, Fit::Smooth, false, Fit::Smooth},
        {false, Fit::Sharp, Fit::Sharp, true, Fit::Auto, false, Fit::Auto},
    };
    for (const Case& c : cases) {
        comforts::Settings file;
        file.fullscreen = c.fileFullscreen;
        file.fullscreenFit = c.fileFit;
        file.musicVolume = 40;
        const comforts::Settings start = comforts::gameModeStart(file);
        EXPECT_TRUE(start.fullscreen);
        EXPECT_EQ(start.fullscreenFit, c.startFit) << comforts::fitName(c.fileFit);
        // Begins as a copy of the start, so that a difference from it is one the row made, as a
        // player would.
        comforts::Settings now = start;
        now.fullscreen = c.nowFullscreen;
        now.fullscreenFit = c.nowFit;
        // Game Mode has no say in the volume, so the 70 set during the session must win over the
        // file's 40.
        now.musicVolume = 70;
        const comforts::Settings kept = comforts::gameModeKept(now, file);
        const std::string at = std::string(comforts::fitName(c.fileFit)) + " → " +
                               comforts::fitName(c.nowFit) + " fullscreen " +
                               std::to_string(c.nowFullscreen);
        EXPECT_EQ(kept.fullscreen, c.keptFullscreen) << at;
        EXPECT_EQ(kept.fullscreenFit, c.keptFit) << at;
        EXPECT_EQ(kept.musicVolume, 70) << at;
    }
}

TEST(GameMode, WindowStartsFullscreenSharpWithThePointerHiddenAndThePadsNames) {
    // autoKey is what the menu shows for "auto": the keyboard's A on the desktop, the pad's X in
    // both forms of Game Mode. The Windowed row shows that the hidden pointer and the pad's names
    // do not hang on fullscreen.
    struct Case {
        GameMode mode;
        bool fullscreen, hidden;
        std::string autoKey;
    } cases[] = {
        {GameMode::Off, false, false, "A"}, // the desktop, as ever
        {GameMode::Fullscreen, true, true, "X"},
        {GameMode::Windowed, false, true, "X"},
    };
    for (const Case& c : cases) {
        GameModeWindow o(c.mode);
        // Fatal, since the checks below go through the view.
        ASSERT_NE(o.view, nullptr);
        const int mode = static_cast<int>(c.mode);
        EXPECT_EQ(o.window->isFullScreen(), c.fullscreen) << mode;
        EXPECT_EQ(o.reader().fullscreen(), c.fullscreen) << mode;
        if (c.fullscreen) {
            // The window system may take a moment to give a window shown fullscreen its size.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return o.window->size() == o.window->screen()->size(); }, 5000));
            // Auto would pick the whole scale here, as on a Deck.
            EXPECT_EQ(o.reader().fit(), comforts::Fit::Sharp);
            EXPECT_EQ(o.view->size(), o.window->size()); // no menu bar
        } else {
            EXPECT_EQ(o.view->size(), QSize(kClientWidth, kClientHeight)) << mode;
        }
        // The view's own flag and the cursor really set are checked apart, as one could change
        // without the other.
        EXPECT_EQ(o.view->pointerHidden(), c.hidden) << mode;
        EXPECT_EQ(o.view->cursor().shape() == Qt::BlankCursor, c.hidden) << mode;
        EXPECT_EQ(keyOf(o.reader(), "auto"), c.autoKey) << mode;
    }
}

TEST(GameMode, PointerShowsWhenMovedAndHidesAgainAtThePad) {
    GameModeWindow o(GameMode::Fullscreen);
    ASSERT_NE(o.view, nullptr);
    ASSERT_TRUE(o.view->pointerHidden());
    // A move where the pointer already was is the window appearing under it.
    const QPoint at = QCursor::pos();
    o.moveTo(at);
    EXPECT_TRUE(o.view->pointerHidden());
    EXPECT_EQ(o.view->cursor().shape(), Qt::BlankCursor);
    // Away from the last place, so this counts as the player's hand on the mouse.
    o.moveTo(at + QPoint(20, 10));
    EXPECT_FALSE(o.view->pointerHidden());
    EXPECT_NE(o.view->cursor().shape(), Qt::BlankCursor);
    // The button is handed to the window by name, so no controller is needed.
    o.window->padInput("DpadDown");
    EXPECT_TRUE(o.view->pointerHidden());
    EXPECT_EQ(o.view->cursor().shape(), Qt::BlankCursor);
}

TEST(GameMode, TheDesktopsSettingsStayAsTheyWere) {
    GameModeWindow o(GameMode::Fullscreen);
    ASSERT_TRUE(o.window->isFullScreen());
    // These are the running settings, with fullscreen and sharp fill in them. Handing them back
    // with only the volume changed must write the volume and still leave fullscreen=0 and fit auto
    // in the file.
    comforts::Settings s = o.reader().settings();
    s.musicVolume = 55;
    o.reader().changeSettings(s);
    std::string conf = o.conf();
    EXPECT_NE(conf.find("volume-music=55\n"), std::string::npos) << conf;
    EXPECT_NE(conf.find("fullscreen=0\n"), std::string::npos) << conf;
    EXPECT_NE(conf.find("fullscreen-fit=auto\n"), std::string::npos) << conf;
    // What the player changes in Game Mode is kept.
    QTest::keyClick(o.view, Qt::Key_F11);
    EXPECT_FALSE(o.window->isFullScreen());
    // Read afresh: the copy from before F11 would bring the earlier fullscreen back along with the
    // new fit.
    s = o.reader().settings();
    s.fullscreenFit = comforts::Fit::Smooth;
    o.reader().changeSettings(s);
    conf = o.conf();
    // The same line as before, but now it is the player's own choice, made with F11.
    EXPECT_NE(conf.find("fullscreen=0\n"), std::string::npos) << conf;
    EXPECT_NE(conf.find("fullscreen-fit=smooth\n"), std::string::npos) << conf;
}
