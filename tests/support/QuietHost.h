// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A host that shows nothing. The last message box is kept, for callers that must know one came
// up; the time is whatever the caller sets.
#include "game/Form.h"

#include <cstdint>
#include <string>

namespace teien::test {

class QuietHost : public Host {
  public:
    void messageBox(const std::string& title, const std::string& text) override {
        lastBox = title + ": " + text;
    }
    void beep() override {}
    std::int64_t now() const override { return clock; }
    void trace(const std::string&) override {}
    void warn(const std::string&) override {}
    std::int64_t clock = 0;
    std::string lastBox; // empty while no box has come up
};

} // namespace teien::test
