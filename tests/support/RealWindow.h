// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real window on a copy of the demo, its settings in a folder of its own, and the steps the
// window tests take in it, each waiting for what it waits for.
#include "comforts/GameMode.h"
#include "support/Harness.h"
#include "support/ScopedEnv.h"
#include "ui/MainWindow.h"

#include <QPointer>
#include <filesystem>
#include <memory>
#include <string>

class QDialog;

namespace teien {
class GameView;
}

namespace teien::test {

struct RealWindowOptions {
    std::string story; // the demo's own when empty
    int scale = 1;
    std::string textFeed;
    comforts::GameMode gameMode = comforts::GameMode::Off;
    comforts::Settings settings;
};

inline RealWindowOptions withStory(const std::string& story) {
    RealWindowOptions options;
    options.story = story;
    return options;
}

struct RealWindow {
    TempGame game{std::filesystem::path(TEIEN_DEMO_DIR), true};
    std::filesystem::path config = game.dir().string() + ".config";
    // Before the window, so that the window goes first.
    ScopedEnv configHome{"XDG_CONFIG_HOME", config.string()};
    std::unique_ptr<MainWindow> window;
    GameView* view = nullptr;

    explicit RealWindow(const RealWindowOptions& options = {});
    explicit RealWindow(const std::string& story) : RealWindow(withStory(story)) {}
    ~RealWindow();
    comforts::Comforts& reader() { return *window->session().reader; }
    std::string text() { return window->session().form.Label1.caption; }
    std::string conf() const;
    // The title, on real time after the opening; false if it never comes.
    bool toTitle();
    // A new game from the title, to its first page at rest.
    bool toFirstPage();
    // The settings dialog, opened from the menu and made the active window. It goes when it
    // closes: watched, not held.
    QPointer<QDialog> openSettings();
    // Makes the window the active one and gives the game view the keys.
    bool activate();
    // Closes whatever a menu entry or a dialog opened: popups, dialogs and boxes, as a player
    // would; false if something stays open.
    bool closeWhatOpened();
};

} // namespace teien::test
