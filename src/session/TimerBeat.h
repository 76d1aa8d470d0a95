// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When the real window wakes for its timers. A tick that would change nothing is slept through
// but keeps its beat, so a transition that starts after a long idle spell begins on the timer's
// own rhythm instead of firing at once for the beats it slept through.
#include "game/Form.h"

#include <cstdint>
#include <set>

namespace teien {

class TimerBeat {
  public:
    explicit TimerBeat(Form& w) : w_(w) {}
    // Whether timer ticks now; if so, its next beat is set. A tick late by more than a whole
    // interval is not made up: the next one counts from now, as a window timer does.
    bool take(Timer& timer, std::int64_t now);
    // After each event: the time of the next tick worth waking for, or -1 when there is none.
    std::int64_t plan(std::int64_t now);

  private:
    Form& w_;
    std::set<const Timer*> sleeping_;
};

} // namespace teien
