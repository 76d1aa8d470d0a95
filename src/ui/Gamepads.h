// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Game controllers through SDL's game-controller API, reported as presses and releases of the
// buttons the comforts use, by name: A, B, X, Y, Start, Back, LeftShoulder, RightShoulder,
// DpadUp, DpadDown, DpadLeft, DpadRight (the left stick pushed past half way counts as the
// d-pad). A button held on two controllers is down once, until the last lets it go.
//
// Controllers SDL does not know are mapped by the lines of gamecontrollerdb.txt in the
// player's config folder ($XDG_CONFIG_HOME/teien/), in SDL's own format; SDL itself also reads
// SDL_GAMECONTROLLERCONFIG from the environment.
//
// With no controller nothing runs: the device folder is watched by inotify and SDL is asked
// for new devices only when it changes. SDL is read 60 times a second only while a controller
// is open. SDL lives in a module of its own (ui/sdl/).
#include <QObject>

#include <filesystem>
#include <functional>
#include <string>

namespace teien {

class Gamepads : public QObject {
  public:
    using ButtonHandler = std::function<void(const std::string& button, bool down)>;
    using Warn = std::function<void(const std::string&)>;

    // The gamepads, or null when SDL cannot give any; warn hears once why not, and of a mapping
    // file that cannot be read.
    static Gamepads* open(ButtonHandler onButton, Warn warn, QObject* parent = nullptr);
    // $XDG_CONFIG_HOME/teien/gamecontrollerdb.txt
    static std::filesystem::path mappingsFile();

    // Opens controllers that arrived and drops those that left, releasing what they held.
    virtual void rescan() = 0;
    // Reports what the open controllers did since the last call; the timer calls it.
    virtual void pump() = 0;

    virtual int connected() const = 0;
    // How the first pad connected names its face buttons: "playstation", "nintendo" or "xbox"
    // ("" with none).
    virtual std::string style() const = 0;
    // Whether any timer of ours runs.
    virtual bool polling() const = 0;

    static constexpr int kButtons = 14;

  protected:
    explicit Gamepads(QObject* parent) : QObject(parent) {}
};

// What the SDL module exports as "teien_open_gamepads": null, with why, if SDL has none.
// mappings: SDL's mapping lines for controllers it does not know ("" none); warn hears why they
// could not be taken.
using TeienOpenGamepads = Gamepads* (*)(Gamepads::ButtonHandler onButton, Gamepads::Warn warn,
                                        QObject* parent, const std::string& mappings,
                                        std::string& failure);

} // namespace teien
