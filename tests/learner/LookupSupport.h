// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the look-up's tests share: the real look-up over the system's MeCab and EDICT, a small
// EDICT written in EUC-JP, and a dictionary and tokens made by hand.
#include "learner/Lookup.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace teien::test {

// The look-up over the installed packages, its index kept in a folder of the test build, so
// that EDICT is indexed once, by the first test run to need it.
learner::Lookup& systemLookup();

// EDICT at file, from UTF-8 lines (the header line is added), in EUC-JP.
void writeEdict(const std::filesystem::path& file, const std::vector<std::string>& lines);

// Entries by headword and reading, as EDICT's index gives them.
class FakeDictionary : public learner::Dictionary {
  public:
    void add(std::string headword, std::string reading, bool common, std::string sense = "(n) x");
    std::vector<learner::Entry> find(std::string_view key) const override;

  private:
    std::vector<learner::Entry> entries_;
};

// A token as MeCab would make it.
struct TokenPiece {
    std::string surface, base, reading;
    bool conjugates = false, inflection = false, symbol = false;
};
// The line the pieces spell, and their tokens over it.
std::string lineOf(const std::vector<TokenPiece>& pieces);
std::vector<learner::Token> tokensOf(const std::vector<TokenPiece>& pieces);

// "surface:lemma" of each match, joined by " | ".
std::string describe(std::string_view line, const std::vector<learner::Match>& matches);
// "kanji=reading" of each ruby, joined by " ".
std::string describe(std::string_view line, const std::vector<learner::Ruby>& rubies);

} // namespace teien::test
