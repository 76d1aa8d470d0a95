// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/TimerBeat.h"

#include "support/Harness.h"
#include "support/QuietHost.h"
#include "support/SilentMedia.h"

#include <gtest/gtest.h>

using namespace teien;

namespace {

class TimerBeatTest : public ::testing::Test {
  protected:
    TimerBeatTest()
        : folder_(game_.dir()), media_([this](const std::string& p) { return folder_.find(p); }),
          w_(folder_, host_, media_), beat_(w_) {
        // Only the transition timer: idle while no transition is under way.
        w_.Timer2.enabled = w_.Timer3.enabled = false;
        w_.Timer1.enabled = true;
        w_.Timer1.due = 50;
        w_.st.EffectKind = 0;
    }

    test::TempGame game_;
    GameFolder folder_;
    test::QuietHost host_;
    SilentMedia media_;
    Form w_;
    TimerBeat beat_;
};

} // namespace

TEST_F(TimerBeatTest, ATransitionAfterALongIdleSpellStartsOnTheNextBeatAndNeverBursts) {
    EXPECT_EQ(beat_.plan(10), -1) << "nothing worth waking for";

    // A click a second later starts a transition; the timer slept through 19 beats.
    w_.st.EffectKind = 1;
    EXPECT_EQ(beat_.plan(1012), 1050) << "the next beat, not at once for the missed ones";
    EXPECT_FALSE(beat_.take(w_.Timer1, 1012));
    EXPECT_TRUE(beat_.take(w_.Timer1, 1050));
    EXPECT_EQ(beat_.plan(1051), 1100);

    // Slightly late: the beat is kept. Late by more than an interval: counted from now, once.
    EXPECT_TRUE(beat_.take(w_.Timer1, 1107));
    EXPECT_EQ(w_.Timer1.due, 1150);
    EXPECT_TRUE(beat_.take(w_.Timer1, 1290));
    EXPECT_EQ(w_.Timer1.due, 1340);
    EXPECT_FALSE(beat_.take(w_.Timer1, 1291));

    // Idle again, then busy without an event in between: only plan() wakes it, on its beat.
    w_.st.EffectKind = 0;
    EXPECT_EQ(beat_.plan(1400), -1);
    w_.st.EffectKind = 3;
    EXPECT_FALSE(beat_.take(w_.Timer1, 5000));
    EXPECT_EQ(beat_.plan(5000), 5040);
}

TEST_F(TimerBeatTest, TheEarliestBusyTimerIsWokenFor) {
    w_.st.EffectKind = 1;
    w_.Timer3.enabled = true; // the video timer is never idle
    w_.Timer3.due = 30;
    EXPECT_EQ(beat_.plan(0), 30);
    w_.Timer3.enabled = false;
    EXPECT_EQ(beat_.plan(0), 50);
}
