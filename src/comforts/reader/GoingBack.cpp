// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/reader/GoingBack.h"

#include "comforts/reader/Context.h"
#include "game/Form.h"

namespace teien::comforts {

namespace {
// With the page the story rests on, as many pages as the backlog holds.
constexpr std::size_t kRing = Backlog::kPages - 1;
} // namespace

bool GoingBack::atRest() const {
    return current_ && c_.inStory() && c_.w.st.Loading != True &&
           c_.w.scenario->position() == current_->position &&
           c_.backlog.log().newest() == current_->page && (c_.arrowReady() || c_.choiceShown());
}

Snapshot GoingBack::here() const {
    Snapshot s = TakeSnapshot(c_.w, c_.story.transitionShown());
    s.pageOffset = c_.story.pageOffset();
    s.choiceOffset = c_.story.choiceOffset();
    s.page = c_.backlog.log().newest();
    return s;
}

// The story has come to rest where it can be read on from: the page before goes in the ring.
void GoingBack::noteRest() {
    if (!c_.inStory() || c_.w.st.Loading == True || !(c_.arrowReady() || c_.choiceShown())) return;
    if (current_ && c_.w.scenario->position() == current_->position &&
        c_.backlog.log().newest() == current_->page)
        return;
    if (current_) {
        ring_.push_back(std::move(*current_));
        if (ring_.size() > kRing) ring_.pop_front();
    }
    current_ = here();
}

std::size_t GoingBack::backCount() const {
    return ring_.size() + (current_ && !atRest() ? 1 : 0);
}

void GoingBack::back() {
    if (c_.busy() || !c_.inStory() || !current_) return;
    c_.modes.stopModes();
    if (!atRest()) {
        restore(*current_);
        return;
    }
    if (ring_.empty()) {
        c_.notice(Translated("This is the first page you can go back to"));
        return;
    }
    const Snapshot s = std::move(ring_.back());
    ring_.pop_back();
    restore(s);
}

void GoingBack::backTo(std::size_t page) {
    if (c_.busy() || !c_.inStory() || !current_) return;
    c_.modes.stopModes();
    for (auto it = ring_.begin(); it != ring_.end(); ++it)
        if (it->page == page) {
            const Snapshot s = std::move(*it);
            ring_.erase(it, ring_.end());
            restore(s);
            return;
        }
    if (current_->page == page && !atRest())
        restore(*current_);
    else if (current_->page == page)
        c_.backlog.close();
}

void GoingBack::restore(const Snapshot& s) {
    c_.w.trace("back " + std::to_string(s.pageOffset));
    c_.w.dispatch([&] {
        RestoreSnapshot(c_.w, s);
        c_.backlog.log().truncate(s.page);
        adopt(s);
    });
}

// The comforts' own view of a page put back.
void GoingBack::adopt(const Snapshot& s) {
    current_ = s;
    c_.story.adopt(s);
    c_.overlay.setHidden(false);
    c_.overlay.setFocus(-1);
    restored_ = true;
}

} // namespace teien::comforts
