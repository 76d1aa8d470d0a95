// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the comforts draw over the game: the text window hidden, the frame of the focus, the
// backlog in place of the text window, and the mark of skip or auto.
#include "platform/Control.h"

#include <vector>

namespace teien::comforts {

struct Context;

class Overlay {
  public:
    explicit Overlay(Context& c);

    // The text window hidden; it hides only in the story.
    bool hidden() const { return hidden_; }
    void setHidden(bool on);
    // The choice caption focused; -1: none.
    int focus() const { return focus_; }
    void setFocus(int index) { focus_ = index; }
    // The focus on the first caption, else on the caption delta away.
    void moveFocus(int delta);

    // The controls as they are painted: the window's, with the comforts' own drawn over them.
    std::vector<Control*> painted();

  private:
    Context& c_;
    bool hidden_ = false;
    int focus_ = -1;
    Control focusFrame_, modeMark_;
};

} // namespace teien::comforts
