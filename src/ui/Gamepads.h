// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Game controllers through SDL's game-controller API, reported as presses and releases of the
// buttons the comforts use, by name: A, B, X, Y, Start, Back, LeftShoulder, RightShoulder,
// DpadUp, DpadDown, DpadLeft, DpadRight (the left stick pushed past half way counts as the
// d-pad). A button held on two controllers is down once, until the last lets it go.
//
// With no controller nothing runs: the device folder is watched by inotify and SDL is asked
// for new devices only when it changes. SDL is read 60 times a second only while a controller
// is open.
#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QFileSystemWatcher;
class QTimer;

namespace teien {

class Gamepads : public QObject {
  public:
    using ButtonHandler = std::function<void(const std::string& button, bool down)>;
    using Warn = std::function<void(const std::string&)>;

    // warn hears once why there are no gamepads, if SDL cannot give any.
    Gamepads(ButtonHandler onButton, Warn warn, QObject* parent = nullptr);
    ~Gamepads() override;

    // Opens controllers that arrived and drops those that left, releasing what they held.
    void rescan();
    // Reports what the open controllers did since the last call; the timer calls it.
    void pump();

    int connected() const;
    // How the first pad connected names its face buttons: "playstation", "nintendo" or "xbox"
    // ("" with none).
    std::string style() const;
    // Whether any timer of ours runs.
    bool polling() const;

    static constexpr int kButtons = 12;

  private:
    struct Pad;

    // Reads SDL's controller events; true if a device came or went.
    bool readEvents();
    void sync();
    void hold(uint16_t& bits, int index, bool down);
    void stickMoved(Pad& pad, int axis, int value);
    void drop(Pad& pad);
    void deliver();
    void watch();
    void settle();

    ButtonHandler onButton_;
    Warn warn_;
    bool ready_ = false;
    std::vector<Pad> pads_;
    std::array<int, kButtons> holders_{};
    std::vector<std::pair<int, bool>> pending_;
    QTimer* pump_ = nullptr;
    QTimer* settle_ = nullptr;
    int settleLeft_ = 0;
    QFileSystemWatcher* watcher_ = nullptr;
};

} // namespace teien
