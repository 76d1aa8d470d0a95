// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game to measure on: a copy of the demo in a temporary folder, a window on silent devices,
// and scenarios generated to a given length.
#include "game/Form.h"
#include "support/QuietHost.h"
#include "support/SilentMedia.h"

#include <filesystem>
#include <memory>
#include <string>

namespace teien::bench {

// A scenario of about `lines` lines in blocks of ten: a save point, pages of text, a label.
// The marks the benchmarks look for stand near its end.
struct Scenario {
    std::string bytes;
    std::string lastLabel;     // a label in the last blocks, defined once
    std::int16_t lastSave = 0; // the last save point
    std::size_t lastPage = 0;  // where a page of text starts, near the end
};
Scenario GenerateScenario(std::size_t lines);

class BenchGame {
  public:
    // A copy of the demo, with datafile replaced when scenario is not empty.
    explicit BenchGame(const std::string& scenario = {});
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    Form& window() { return *window_; }
    const std::filesystem::path& dir() const { return dir_; }
    // Non-empty when a message box came up or the program ended.
    std::string failure() const;

  private:
    std::filesystem::path dir_;
    // A message box means the run went wrong.
    test::QuietHost host_;
    std::unique_ptr<GameFolder> folder_;
    std::unique_ptr<SilentMedia> media_;
    std::unique_ptr<Form> window_;
};

} // namespace teien::bench
