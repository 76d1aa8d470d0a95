// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The backlog as the player sees it: opened over the text window, paged, its page's voice
// played again, and its marks painted.
#include "comforts/Backlog.h"
#include "platform/Control.h"

#include <vector>

namespace teien::comforts {

struct Context;

class BacklogView {
  public:
    explicit BacklogView(Context& c);
    Backlog& log() { return backlog_; }
    const Backlog& log() const { return backlog_; }
    bool isOpen() const { return backlog_.isOpen(); }

    // Opens it, or goes a page back in it.
    void open();
    void forward();
    void close();
    void toggle();
    void replayVoice();
    // A click while it is open: on its "戻る", back to the page shown; elsewhere its voice.
    void click(int x, int y);

    // Its page and marks over the controls painted, the highest at zOrder top.
    void paint(std::vector<Control*>& out, int top);
    // Its page's text as the original draws it.
    const Control& page();

  private:
    void moved();

    Context& c_;
    Backlog backlog_;
    Control text_, mark_, backMark_;
};

} // namespace teien::comforts
