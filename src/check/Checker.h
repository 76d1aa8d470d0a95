// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// teien --check: reads a game folder without playing it and reports every broken reference,
// malformed file and trap in its scenario, one line per problem, as a compiler would.
#include "learner/Lookup.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace teien::check {

// A note is no fault: something an author may want to look at.
enum class Severity { Error, Warning, Note };

struct Problem {
    std::string file; // as the game names it, UTF-8: "datafile", "Data\題字.jpg"
    int line = 0;     // 1-based; 0 when the problem is the whole file
    Severity severity = Severity::Error;
    std::string message; // UTF-8
};

// Every problem of the game in dir: the scenario first, then the record and list files, then
// the files the screens need, each file's problems in line order.
std::vector<Problem> CheckGame(const std::filesystem::path& dir);

// The pages drawn smaller with readings over kanji, as notes; none when there is no dictionary.
std::vector<Problem> ReadingNotes(const std::filesystem::path& dir,
                                  const learner::LookupPlaces& places);

// "FILE:LINE: error: message", or "FILE: error: message" for a whole file.
std::string FormatProblem(const Problem& p);
// "2 errors, 1 warning".
std::string Summary(const std::vector<Problem>& problems);

// Prints every problem, the reading notes and the summary; returns the exit status (0 without
// errors, else 1).
int RunCheck(const std::filesystem::path& dir, std::ostream& out,
             const learner::LookupPlaces& places = {});

// The translation pack in pack checked against the game in dir: its format, the pages and
// captions it leaves untranslated or fuzzy, its entries the scenario no longer has, the
// translations that do not fit where they are drawn, and its pictures.
std::vector<Problem> CheckTranslation(const std::filesystem::path& dir,
                                      const std::filesystem::path& pack);
int RunTranslationCheck(const std::filesystem::path& dir, const std::filesystem::path& pack,
                        std::ostream& out);

} // namespace teien::check
