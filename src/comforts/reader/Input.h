// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's input: keys, the pointer, the wheel and gamepads. What a key does is the action
// table's (Actions.h); a pad button stands for a key (PadActions.h).
#include "comforts/PadActions.h"

#include <set>
#include <string>
#include <vector>

namespace teien::comforts {

struct Context;
struct MenuEntry;

class Input {
  public:
    explicit Input(Context& c) : c_(c) {}

    void key(const std::string& name);
    void keyDown(const std::string& name);
    void keyUp(const std::string& name);
    void keysLost();
    void pad(const std::string& button, bool down);
    void wheel(int notches);
    void click(int x, int y);
    void rightClick(int x, int y);
    void middleClick(int x, int y);

    void setPadStyle(PadStyle style) { padStyle_ = style; }
    PadStyle padStyle() const { return padStyle_; }
    void expectPad() { padInput_ = true; }
    // The menu as shown: after pad input, with the pad's buttons for its keys.
    std::vector<MenuEntry> shownMenu() const;

  private:
    void padButton(const std::string& button, bool down);
    // A key while the backlog is open.
    void backlogKey(const std::string& key);

    Context& c_;
    bool padInput_ = false; // the last input came from a pad
    bool padKeys_ = false;  // the keys come from a pad's button
    PadStyle padStyle_ = PadStyle::Xbox;
    std::set<std::string> padHeld_; // the pad's buttons held down
};

} // namespace teien::comforts
