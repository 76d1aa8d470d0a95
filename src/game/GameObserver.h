// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the parts beside the game (the reading comforts) see of it without taking part. The
// window tells every observer added, in the order they were added, and each event reaches all
// of them before the game goes on; an observer added or removed while an event is told takes
// effect at the next event.
#include <cstddef>
#include <filesystem>
#include <string>

namespace teien {

class GameObserver {
  public:
    virtual ~GameObserver() = default;
    // A text line shown: its offset in the scenario and its text. The page starts afresh when
    // the window's txtTell is still empty.
    virtual void textLine(std::size_t /*offset*/, const std::string& /*utf8*/) {}
    // Each command, before it runs.
    virtual void command(char /*letter*/, const std::string& /*arg*/) {}
    // The scenario opened afresh: a new game, a load or a replay.
    virtual void scenarioOpened() {}
    // A message box, before it is shown.
    virtual void messageBox() {}
    // The end of every event the window ran, unless it ended the program.
    virtual void afterEvent() {}
    // The program is about to end: nothing of the game may run in it.
    virtual void beforeEnd() {}
};

// Not an observation but a substitution: the file to show instead of a game picture (a
// translation's). The window asks one source, the last set; an empty answer keeps the game's.
class PictureSource {
  public:
    virtual ~PictureSource() = default;
    virtual std::filesystem::path pictureFor(const std::string& gamePath) const = 0;
};

} // namespace teien
