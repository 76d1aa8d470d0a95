// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs scripts against a copy of a fixture game, in process, and reads back what happened.
#include "session/ScriptRunner.h"

#include <filesystem>
#include <string>
#include <vector>

namespace teien::test {

// Makes the application the tests share, offscreen, if there is none yet; widgets work in it.
void ensureApp();

// A fresh copy of tests/data/<fixture> in a temporary folder, removed at the end.
class TempGame {
  public:
    explicit TempGame(const std::string& fixture = "game");
    explicit TempGame(const std::filesystem::path& source, bool);
    ~TempGame();
    const std::filesystem::path& dir() const { return dir_; }
    // Where runs of this game keep their read records: beside the copy, removed with it.
    std::filesystem::path readFolder() const { return dir_.string() + ".read"; }
    std::filesystem::path operator/(const std::string& rel) const;
    void write(const std::string& rel, const std::string& bytes) const;
    std::string read(const std::string& rel) const;
    bool exists(const std::string& rel) const;

  private:
    std::filesystem::path dir_;
};

struct RunResult {
    int status = 0;
    std::vector<std::string> trace; // lines without their time
    std::vector<std::string> timed; // lines as written
    std::string errors;
    bool has(const std::string& line) const;
    // Index of the first line equal to line at or after from, or -1.
    int find(const std::string& line, int from = 0) const;
    // Lines that start with prefix.
    std::vector<std::string> starting(const std::string& prefix) const;
};

// Runs the script (steps separated by newlines) on the game.
RunResult runScript(const TempGame& game, const std::string& script);

// From the start to a new game: the opening and the title on the virtual clock, then the title's
// first button.
inline const std::string kNewGame = "wait 3000\nclick NewGameImage\n";
// Three pages, a choice between two ways that both go on, and a fourth page.
inline const std::string kPagesAndAChoice =
    "一頁\n.\n二頁\n.\n三頁\n.\n問い\n.s\nSkip\nはい\nSkip\nいいえ\n-\n四頁\n.\n";
// Writes the story as the game's scenario, starts a new game on it and runs the steps from its
// first page.
RunResult playStory(const TempGame& game, const std::string& story, const std::string& steps = {});

// A caption as `expect` writes it: in quotes, line breaks as \r\n.
std::string quoted(const std::string& utf8);

// Clicks the advance arrow n times, leaving each transition time to finish; a click while a
// choice is up finds the arrow hidden and does nothing.
std::string readOn(int n);

// Encodes UTF-8 text as the CP932 bytes of a game file, with CR LF line ends for "\n".
std::string gameText(const std::string& utf8);

} // namespace teien::test
