// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Readings over kanji: the page drawn with small hiragana over each kanji word, from MeCab's
// reading. Only the view changes; the game's own text window is untouched.
#include "platform/Control.h"

#include <string>
#include <vector>

namespace teien::comforts {

struct Context;

class Readings {
  public:
    explicit Readings(Context& c) : c_(c) {}

    bool on() const;
    // The text window as drawn: a copy with its readings while they are on and it holds
    // Japanese that has them, else the window itself.
    Control* drawn(Control* label);
    // Each line of the text window as drawn, from the first: its readings in order, joined by
    // one space.
    std::vector<std::string> lineReadings();

  private:
    Context& c_;
    Control copy_;
    std::string readFrom_; // the caption the marks are of
    std::vector<RubyMark> marks_;
    bool failureTold_ = false;
};

} // namespace teien::comforts
