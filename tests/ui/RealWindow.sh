#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Teien developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the tests of the real window in an X server with a window manager (openbox), where faults
# that the offscreen platform hides come out: dialogs opened twice, fullscreen and back, boxes,
# where the keys go, Game Mode's start on a screen of a Steam Deck's size.
set -euo pipefail
tests="$1"
fifo="$(mktemp -d)"
trap 'kill ${wm:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$fifo"' EXIT
mkfifo "$fifo/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo/display" 2>/dev/null &
xvfb=$!
read -r number <"$fifo/display"
export DISPLAY=":$number" QT_QPA_PLATFORM=xcb
openbox >/dev/null 2>&1 &
wm=$!
# The tests want the window manager in charge: it says so on the root window (10 s at most).
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
"$tests" --gtest_filter='WindowComforts.EveryDialogAndMenuEntryOpensTwice:WindowComforts.LeavingFullscreen*:WindowComforts.QuittingMidStory*:WindowComforts.TheFocusFrame*:WindowComforts.APadWorksTheSettingsDialog:WindowComforts.CtrlComma*:WindowComforts.ADialog*:WindowComforts.TheMenuBarByKeys*:GameMode.WindowStarts*:GameMode.PointerShows*'
