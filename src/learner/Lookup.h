// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The learners' look-up: a line of Japanese split into the words a reader sees, each with its
// dictionary entries, and the readings of its kanji. MeCab and EDICT live in a module loaded at
// the first look-up; nothing here is paid for before.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace teien::learner {

// One word as MeCab splits a line.
struct Token {
    std::size_t begin = 0, end = 0; // bytes of the line
    std::string base;               // its dictionary form; "" when MeCab does not know it
    std::string reading;            // hiragana; "" when unknown, a name, or no kanji to read
    bool conjugates = false;        // verb, adjective, auxiliary, na-adjective stem
    bool inflection = false;        // auxiliary or suffix that may end a conjugating word
    bool symbol = false;            // punctuation or blank: never a word
};

// One EDICT entry: a headword with its reading and every sense.
struct Entry {
    std::string headword;            // kanji, or kana for words written in kana
    std::string reading;             // hiragana or katakana as EDICT has it; "" for kana words
    bool common = false;             // marked (P)
    std::vector<std::string> senses; // each with its part-of-speech tags: "(v5r,vi) to run"
};

// The word at a word start: the longest dictionary entry that starts there after deinflection.
struct Match {
    std::size_t begin = 0, end = 0; // bytes of the line the match covers on the page
    std::string lemma;              // dictionary form: 走る for 走った
    std::string reading;            // hiragana
    std::vector<Entry> entries;     // common first; empty when nothing matched
    std::size_t senseCount() const;
};

// A run of kanji and the hiragana over it.
struct Ruby {
    std::size_t begin = 0, end = 0; // bytes of the line
    std::string reading;
};

class Tokenizer {
  public:
    virtual ~Tokenizer() = default;
    virtual std::vector<Token> split(std::string_view line) = 0;
};

class Dictionary {
  public:
    virtual ~Dictionary() = default;
    // Entries whose headword or reading is exactly key (UTF-8), common first.
    virtual std::vector<Entry> find(std::string_view key) const = 0;
};

// A sense's first meaning, without its tags: "(v5r,vi) (1) to run/to hurry" gives "to run".
std::string firstMeaning(std::string_view sense);

// Where the module finds its data; empty members: the system's.
struct LookupPlaces {
    std::filesystem::path edict;       // EDICT, EUC-JP
    std::filesystem::path mecabDic;    // MeCab's dictionary folder
    std::filesystem::path cacheFolder; // where EDICT's index is kept
};

// The look-up as the reader uses it.
class Lookup {
  public:
    virtual ~Lookup() = default;
    // The line's words in order, one per word start (particles included, punctuation not);
    // a word without an entry has an empty entries list.
    virtual std::vector<Match> words(std::string_view line) = 0;
    // Each kanji run of the line with its reading, in order; runs MeCab cannot read are left out.
    virtual std::vector<Ruby> readings(std::string_view line) = 0;
    // Why nothing can be looked up (what to install), or "" when it can.
    virtual const std::string& failure() const = 0;
};

// The look-up, loading its module and opening the dictionary at the first call of words or
// readings.
std::unique_ptr<Lookup> makeLookup(LookupPlaces places);

} // namespace teien::learner
