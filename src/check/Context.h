// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the checks of one game share: the folder, the problems found so far and the facts the
// scenario gives the record files (save points, scene marks, unlocked extras).
#include "check/Checker.h"
#include "platform/GameFolder.h"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace teien::check {

struct SceneMark {
    int line = 0;
    double value = 0;
};

struct ScenarioFacts {
    std::vector<std::string> lines;    // as the page reader splits them
    std::vector<SceneMark> sceneMarks; // ".h" commands met in sequence
    std::set<int> unlocks;             // extras named by valid ".f" marks
};

class Context {
  public:
    explicit Context(const std::filesystem::path& dir) : folder(dir) {}

    GameFolder folder;
    ScenarioFacts scenario;
    std::vector<Problem> problems;
    // Every game path found, once, in the order first asked, with where it led.
    std::vector<std::pair<std::string, Lookup>> found;

    void error(const std::string& file, int line, const std::string& message) {
        problems.push_back({file, line, Severity::Error, message});
    }
    void warning(const std::string& file, int line, const std::string& message) {
        problems.push_back({file, line, Severity::Warning, message});
    }
    // The file behind a game path, when it is a regular file.
    std::filesystem::path file(const std::string& gamePath);
    // The bytes of a game file, or nothing when it is missing or unreadable.
    std::optional<std::string> read(const std::string& gamePath);

  private:
    std::set<std::string> asked_;
};

enum class Kind { Picture, Wave, Midi, Video };

// A file a command or list names: reports it at file:line when it is missing or is not of its
// kind. what names it in the message ("picture", "wave file"); returns whether it is usable.
bool CheckMedia(Context& cx, const std::string& file, int line, const std::string& gamePath,
                Kind kind, const std::string& what);

// A game path as messages show it: "data\012.jpg".
std::string Shown(const std::string& gamePath);

void CheckScenario(Context& cx);
void CheckRecords(Context& cx);
void CheckScreenFiles(Context& cx);
// The names on disk: files found only through a name another tool mangled, names the game
// cannot tell apart, names that hold a backslash.
void CheckNames(Context& cx);

} // namespace teien::check
