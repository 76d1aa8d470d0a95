// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/TimerBeat.h"

namespace teien {

namespace {

void keepInStep(Timer& t, std::int64_t now) {
    if (t.interval > 0 && t.due <= now) t.due += ((now - t.due) / t.interval + 1) * t.interval;
}

} // namespace

bool TimerBeat::take(Timer& timer, std::int64_t now) {
    // A sleeping timer is woken only by plan(), which first puts it back on its beat.
    if (!timer.enabled || timer.due > now || sleeping_.count(&timer) || w_.tickIsIdle(timer))
        return false;
    timer.due += timer.interval;
    if (timer.due <= now) timer.due = now + timer.interval;
    return true;
}

std::int64_t TimerBeat::plan(std::int64_t now) {
    std::int64_t next = -1;
    for (Timer* t : w_.timers()) {
        if (!t->enabled) continue;
        const bool idle = w_.tickIsIdle(*t);
        // A timer that slept until this event has a stale beat: due now only means it would
        // have ticked while nothing was to be done.
        if (idle || sleeping_.count(t)) keepInStep(*t, now);
        if (idle) {
            sleeping_.insert(t);
            continue;
        }
        sleeping_.erase(t);
        if (next < 0 || t->due < next) next = t->due;
    }
    return next;
}

} // namespace teien
