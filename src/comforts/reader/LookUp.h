// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The learners' look-up: the word under the pointer, or stepped to with keys or the pad, shown
// with its dictionary form, reading and meanings in a panel beside it; the game goes on
// untouched. It reads the page, the choice captions or the backlog page, as they are drawn.
#include "comforts/Comforts.h"
#include "learner/Lookup.h"
#include "platform/Control.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace teien::comforts {

struct Context;

class LookUp {
  public:
    explicit LookUp(Context& c);
    ~LookUp();

    void setPlaces(learner::LookupPlaces places) { places_ = std::move(places); }
    // The look-up itself, made at first use: its module is loaded at the first word.
    learner::Lookup& engine();
    // Whether keys step through the words (L pressed, not yet left).
    bool stepping() const { return stepping_; }
    // L: the first word of what is read (a choice's first caption, the backlog page, the page).
    void enter();
    // A key while the panel is open: true when the look-up took it. Stepping, it takes the
    // arrows, K and Escape; under the pointer, K and Escape.
    bool key(const std::string& key);
    // The pointer rested at a point of the client area: the word there, or nothing.
    void rest(int x, int y);
    void leave();
    // K: the word shown kept as a flash card.
    void keepCard();
    // What the panel shows now, if it is open on the text still drawn.
    std::optional<LookupShown> shown();
    // The underline and the panel over the controls painted, the highest at zOrder top.
    void paint(std::vector<Control*>& out, int top);

  private:
    struct Word {
        const Control* label; // where it is drawn
        std::string line;     // the line of its text holding it (UTF-8)
        int from = 0, to = 0; // its characters in the label's caption as drawn
        learner::Match match;
    };
    // The words of what is read now, in order.
    std::vector<Word> readWords();
    std::vector<const Control*> readLabels();
    void show(std::size_t index);
    bool stale();
    void layOutPanel();

    Context& c_;
    learner::LookupPlaces places_;
    std::unique_ptr<learner::Lookup> engine_;
    bool stepping_ = false;
    std::vector<Word> words_;
    std::vector<std::pair<const Control*, std::string>> drawn_; // what the words were read from
    std::optional<std::size_t> at_;
    int sense_ = 0;
    Control underline_, panel_, head_, meanings_;
};

} // namespace teien::comforts
