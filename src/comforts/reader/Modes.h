// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Skip and auto: reading on by themselves until something stops them, each stop traced with
// its reason.
#include "platform/Control.h"

#include <string>

namespace teien::comforts {

struct Context;
enum class SkipMode;
enum class StopReason;

class Modes {
  public:
    explicit Modes(Context& c);
    // Its timers, in the order the window runs them beside the game's: skip and auto, and the
    // one that makes a held Ctrl a skip.
    Timer& skipTimer() { return skipTimer_; }
    Timer& autoTimer() { return autoTimer_; }
    Timer& holdTimer() { return holdTimer_; }

    void startSkip(bool held);
    void stopSkip(StopReason why);
    void toggleSkip();
    void setAuto(bool on, StopReason why);
    // Stops skip and auto because of input; true when one was running.
    bool stopModes();

    bool skipping() const { return skip_; }
    bool autoOn() const { return auto_; }
    SkipMode skipMode() const;

    // Ctrl held, let go, joined by another key (a chord, not a skip), or its release lost.
    void ctrlDown();
    void ctrlUp();
    void chord();
    void keysLost();

    // A page can be read on from: skipping goes on to the next soon.
    void armSkip();
    // Auto mode is on and not yet waiting to read on; it waits intervalMs.
    bool autoWaiting() const;
    void armAuto(int intervalMs);

  private:
    Context& c_;
    bool skip_ = false, skipHeld_ = false, auto_ = false;
    Timer skipTimer_, autoTimer_, holdTimer_;
};

} // namespace teien::comforts
