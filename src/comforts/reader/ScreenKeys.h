// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screens outside the story by keys and pads: a focus between the controls a click reaches
// there, the way back, the CG viewer's pictures in turn.
#include "comforts/ScreenFocus.h"

#include <string>

namespace teien::comforts {

struct Context;

class ScreenKeys {
  public:
    explicit ScreenKeys(Context& c) : c_(c) {}
    // The control focused ("NewGameImage"), or "".
    const std::string& focus() const { return focus_; }
    void clearFocus() { focus_.clear(); }
    // The screen shown may have changed: the focus starts afresh on a new one.
    void screenChanged();
    // A key on the screens outside the story; false for a key they do not take.
    bool key(const std::string& key);

  private:
    void moveFocus(Direction d);
    void activate(const FocusTarget& t);
    void clickControl(const Control& c);
    void stepViewer(int delta);

    Context& c_;
    std::string focus_, shownKey_;
    bool viewerFromFocus_ = false; // the CG viewer was opened from the focus
};

} // namespace teien::comforts
