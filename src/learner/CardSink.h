// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a kept card goes besides its file: a flash-card program on this machine (Anki through
// AnkiConnect). The card stays in its file whatever the program answers.
#include "learner/Cards.h"

#include <functional>
#include <string>

namespace teien::learner {

class CardSink {
  public:
    // ok, or why the card was not taken: refused, or no answer in time.
    using Done = std::function<void(bool ok, const std::string& why)>;
    virtual ~CardSink() = default;
    // Hands the note on; done is called once, later, on this thread.
    virtual void add(const Note& note, Done done) = 0;
};

// AnkiConnect's request to add the note to deck as noteType (its fields Front and Back, the
// picture stored beside the collection and shown on the back), never as a duplicate.
std::string ankiAddNote(const Note& note, const std::string& deck, const std::string& noteType);
// Whether AnkiConnect's answer says the note was added; why not otherwise.
bool ankiAdded(const std::string& answer, std::string& why);

} // namespace teien::learner
