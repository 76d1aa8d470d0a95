// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waiting for a condition instead of for a time: a test goes on as soon as what it waits for
// holds, and the deadline only keeps a broken run from hanging.
#include <chrono>
#include <functional>

namespace teien::test {

inline constexpr std::chrono::milliseconds kDeadline{10000};

// Polls done() until it holds, running this thread's events between polls when the thread has an
// application's loop; false when the deadline passes first.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds deadline = kDeadline);

// Handles every event posted so far, and what it posts or starts at no delay, up to a marker
// posted last; deletions put off until later too. What was asked before has happened by then.
void settle();

} // namespace teien::test
