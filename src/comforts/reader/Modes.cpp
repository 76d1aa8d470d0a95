// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/reader/Modes.h"

#include "comforts/reader/Context.h"
#include "game/Form.h"

namespace teien::comforts {

namespace {
// Keeps the skip and auto flags and the three timers behind them. Starting a mode sets its flag
// and dispatches an empty event; the timers that read on are armed separately, through armSkip and
// armAuto. A pressed Ctrl first runs the hold timer alone. Skip ends in stopSkip and auto in
// setAuto, which disarm the mode's timer and trace the reason.
constexpr int kSkipDelayMs = 30;
// Ctrl held this long is a hold, not the start of Ctrl+C.
constexpr int kHoldMs = 200;

const char* reasonName(StopReason r) {
    switch (r) {
    case StopReason::Choice:
        return "choice";
    case StopReason::Unread:
        return "unread";
    case StopReason::End:
        return "end";
    case StopReason::Box:
        return "box";
    case StopReason::Input:
        break;
    }
    return "input";
}
} // namespace

Modes::Modes(Context& c) : c_(c) {
    skipTimer_ = {"Skip", kSkipDelayMs, false, 0};
    autoTimer_ = {"Auto", c_.settings.autoWaitMs, false, 0};
    holdTimer_ = {"SkipHold", kHoldMs, false, 0};
}

SkipMode Modes::skipMode() const {
    if (!skip_) return SkipMode::Off;
    return c_.settings.skipUnread ? SkipMode::All : SkipMode::Read;
}

void Modes::startSkip(bool held) {
    // Auto is left as it is here, so both flags can be on at once.
    if (skip_ || !c_.inStory()) return;
    skip_ = true;
    skipHeld_ = held;
    c_.outputs.stopSpeaking();
    // What is on screen now has been seen.
    c_.story.seen();
    c_.w.trace("skip start");
    c_.story.applyGains();
    c_.w.dispatch([] {});
}

void Modes::stopSkip(StopReason why) {
    if (!skip_) return;
    skip_ = skipHeld_ = false;
    c_.w.enableTimer(skipTimer_, false);
    c_.w.trace(std::string("skip stop ") + reasonName(why));
    c_.story.applyGains();
    if (why == StopReason::Unread)
        c_.notice(Translated("Skipping stopped: this text has not been read yet"));
}

void Modes::toggleSkip() {
    if (skip_)
        stopSkip(StopReason::Input);
    else
        startSkip(false);
}

void Modes::setAuto(bool on, StopReason why) {
    if (on == auto_ || (on && !c_.inStory())) return;
    auto_ = on;
    if (on) {
        c_.w.trace("auto start");
        c_.w.dispatch([] {});
    } else {
        c_.w.enableTimer(autoTimer_, false);
        c_.w.trace(std::string("auto stop ") + reasonName(why));
    }
}

bool Modes::stopModes() {
    // Read before the stops below clear both flags, or the answer would be false each time.
    const bool running = skip_ || auto_;
    stopSkip(StopReason::Input);
    setAuto(false, StopReason::Input);
    return running;
}

void Modes::ctrlDown() {
    if (skip_ || !c_.inStory()) return;
    // Auto ends at the press itself, before it is known whether Ctrl will be held.
    setAuto(false, StopReason::Input);
    c_.w.enableTimer(holdTimer_, true);
}

void Modes::ctrlUp() {
    c_.w.enableTimer(holdTimer_, false);
    // A skip begun by toggleSkip has skipHeld_ false, so letting Ctrl go does not end it.
    if (skip_ && skipHeld_) stopSkip(StopReason::Input);
}

void Modes::chord() {
    c_.w.enableTimer(holdTimer_, false);
    if (skipHeld_) stopSkip(StopReason::Input);
}

void Modes::keysLost() {
    c_.w.enableTimer(holdTimer_, false);
    // Unlike ctrlUp and chord, this also ends a skip that was toggled on.
    stopSkip(StopReason::Input);
}

void Modes::armSkip() {
    c_.w.enableTimer(skipTimer_, true);
}

bool Modes::autoWaiting() const {
    return auto_ && !autoTimer_.enabled;
}

void Modes::armAuto(int intervalMs) {
    // Set before the timer is enabled, so that this wait already uses it.
    autoTimer_.interval = intervalMs;
    c_.w.enableTimer(autoTimer_, true);
}

} // namespace teien::comforts
