// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the reader's parts share: the game, the front end, the settings, and one another. Each
// part keeps its own state; the others reach it only through its methods.
#include "comforts/Comforts.h"
#include "comforts/reader/Actions.h"
#include "comforts/reader/BacklogView.h"
#include "comforts/reader/GoingBack.h"
#include "comforts/reader/Input.h"
#include "comforts/reader/Language.h"
#include "comforts/reader/LookUp.h"
#include "comforts/reader/Modes.h"
#include "comforts/reader/Outputs.h"
#include "comforts/reader/Overlay.h"
#include "comforts/reader/Readings.h"
#include "comforts/reader/ScreenKeys.h"
#include "comforts/reader/StoryWatch.h"

#include <filesystem>

namespace teien::comforts {

struct Context {
    Context(Form& w, Settings settings, ComfortsHost& host, std::filesystem::path readFolder);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Form& w;
    Settings settings;
    ComfortsHost& host;
    std::filesystem::path readFolder;

    // The parts, each built knowing the others are there but using none of them until the
    // first event.
    StoryWatch story{*this};
    Modes modes{*this};
    BacklogView backlog{*this};
    GoingBack going{*this};
    Language language{*this};
    Outputs outputs{*this};
    ScreenKeys screens{*this};
    Overlay overlay{*this};
    LookUp lookUp{*this};
    Readings readings{*this};
    Input input{*this};
    Actions actions{*this};

    // What the game shows.
    bool inStory() const;
    bool arrowReady() const;
    bool choiceShown() const;
    bool busy() const;
    bool titleShown() const;

    // A short message for the player, traced.
    void notice(const std::string& utf8);
    // The settings changed here: the volumes follow, and keep tells the host to keep them.
    void settingsUpdated(bool keep);
    void changeSettings(const Settings& s);
    void toggleFullscreen();
    bool mayQuit();
};

} // namespace teien::comforts
