// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text read aloud. The engine behind it belongs to the front end; scripted runs and tests put
// a recorder in its place.
#include <functional>
#include <string>

namespace teien::comforts {

class Speech {
  public:
    virtual ~Speech() = default;
    // False when no speech engine could be started: reading aloud is then not offered.
    virtual bool available() const = 0;
    // Says the text (UTF-8), cutting off whatever is being said.
    virtual void say(const std::string& utf8) = 0;
    virtual void stop() = 0;
    virtual bool speaking() const = 0;
    // Called on the game thread when a text has been said to its end (not when cut off).
    std::function<void()> onDone;
};

} // namespace teien::comforts
