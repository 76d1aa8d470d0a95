// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Flash cards of the words a learner looks up: each kept in a file per game that Anki imports as
// it is, $XDG_DATA_HOME/teien/cards/KEY.tsv, with the screen's picture beside it.
#include <QImage>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace teien::learner {

struct Card {
    std::string sentence;               // the page's line holding the word, UTF-8
    std::string word;                   // as on the page
    std::size_t at = std::string::npos; // where word starts in sentence, in bytes; npos: first seen
    std::string lemma;                  // dictionary form
    std::string reading;                // hiragana
    std::vector<std::string> meanings;  // one sense each
    std::string title;                  // the game's
    std::string place;                  // where in the story: "SCENARIO.TXT 120"
    QImage picture;                     // the screen at half size; null: none
};

// A card as the two sides of a note, in HTML.
struct Note {
    std::string front;       // the sentence with the word in bold
    std::string back;        // the word, its reading, the meanings and where it was met
    std::string pictureName; // "KEY-0123456789abcdef.png"; empty when the card has no picture
    std::string png;         // the picture's bytes
};

// Text made safe for one field of an Anki note: HTML escaped, line breaks as <br>, a tab a
// blank, other control characters gone.
std::string fieldText(const std::string& utf8);
Note makeNote(const Card& card, const std::string& key);

// The largest card file read: some thousands of cards, far more than a game gives.
inline constexpr std::size_t kCardFileBytes = 32 * 1024 * 1024;

// The cards of one game. The file is only ever appended to, one write per card, under a lock
// on the file itself: two players keeping cards at once lose none and never keep one twice.
class CardFile {
  public:
    // folder: where the cards are kept (defaultFolder()); key: the game's, as its saves' folder
    // is named.
    CardFile(std::filesystem::path folder, std::string key);
    // $XDG_DATA_HOME/teien/cards
    static std::filesystem::path defaultFolder();
    std::filesystem::path file() const;

    struct Kept {
        enum class Outcome { Kept, AlreadyKept, Refused } outcome = Outcome::Refused;
        std::filesystem::path file; // the file written to or holding the card
        std::string why;            // Refused: what is wrong, naming the file
        Note note;                  // Kept: as written, the picture under the name it got
    };
    // Appends the card unless the file already holds the same word in the same sentence. A file
    // that is not ours (a link, not a regular file, larger than kCardFileBytes, or with lines
    // we did not write) is refused and left as it is.
    Kept keep(const Card& card) const;

    // The file's header, then the line a card is kept as (without its newline).
    static std::string header();
    static std::string line(const Card& card, const Note& note);

  private:
    std::filesystem::path folder_;
    std::string key_;
};

} // namespace teien::learner
