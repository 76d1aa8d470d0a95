// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/Backlog.h"

#include <algorithm>

namespace teien::comforts {

void Backlog::clear() {
    pages_.clear();
    open_ = false;
    started_ = 0;
}

void Backlog::startPage(std::string voice, std::size_t offset) {
    // The count goes up before it is stored, so the first page is number 1 and started_ is the
    // newest page's number.
    pages_.push_back({{}, std::move(voice), offset, ++started_});
    if (pages_.size() > kPages) {
        pages_.pop_front();
        // Positions shift when the front page goes: index_ 5 and last_ 198 become 4 and 197.
        if (open_) {
            // The page shown keeps its place; the oldest may go from under it.
            if (index_ > 0) --index_;
            if (last_ > 0) --last_;
        }
    }
}

void Backlog::truncate(std::size_t number) {
    while (!pages_.empty() && pages_.back().number > number)
        pages_.pop_back();
    // The next page gets number + 1 again; min keeps a number beyond the newest from raising the
    // count. The backlog closes because its positions may point at dropped pages.
    started_ = std::min(started_, number);
    open_ = false;
}

void Backlog::appendText(const std::string& text) {
    if (pages_.empty()) startPage({});
    pages_.back().text += text;
}

void Backlog::setVoice(const std::string& voice) {
    if (!pages_.empty()) pages_.back().voice = voice;
}

bool Backlog::open(bool includeNewest) {
    const std::size_t shownNow = includeNewest ? 0 : 1;
    // Keeps the unsigned subtraction below from wrapping. With 3 pages and includeNewest false,
    // last_ becomes 1.
    if (pages_.size() <= shownNow) return false;
    last_ = pages_.size() - 1 - shownNow;
    index_ = last_;
    open_ = true;
    return true;
}

void Backlog::back() {
    if (open_ && index_ > 0) --index_;
}

void Backlog::forward() {
    if (!open_) return;
    if (index_ >= last_)
        open_ = false;
    else
        ++index_;
}

} // namespace teien::comforts
