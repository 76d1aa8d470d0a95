// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pages shown in this story, newest last, and the one the backlog shows while it is open.
#include <cstddef>
#include <deque>
#include <string>

namespace teien::comforts {

struct BacklogPage {
    std::string text;       // UTF-8, as the text window showed it
    std::string voice;      // the game path of the page's voice, or ""
    std::size_t offset = 0; // where its first line starts in the scenario
    std::size_t number = 0; // counted from 1 since the story started; kept when older pages go
};

class Backlog {
  public:
    static constexpr std::size_t kPages = 200;

    void clear();
    // A new page starts; the oldest goes when there are more than kPages.
    void startPage(std::string voice, std::size_t offset = 0);
    void appendText(const std::string& text);
    void setVoice(const std::string& voice);
    // Drops the pages after the one numbered number, as when the story goes back to it.
    void truncate(std::size_t number);
    bool empty() const { return pages_.empty(); }
    // The newest page's number; 0 when there is none.
    std::size_t newest() const { return started_; }
    std::size_t size() const { return pages_.size(); }

    // Opens on the newest page before the one on screen (the newest itself when includeNewest,
    // as at a choice, where no page is on screen); false when there is none.
    bool open(bool includeNewest);
    bool isOpen() const { return open_; }
    void close() { open_ = false; }
    // One page back (stays on the oldest) or forward (closes past the newest it may show).
    void back();
    void forward();
    const BacklogPage& shown() const { return pages_[index_]; }
    // 1-based position of the page shown.
    std::size_t position() const { return index_ + 1; }

  private:
    std::deque<BacklogPage> pages_;
    std::size_t index_ = 0;
    std::size_t last_ = 0; // the newest page the open backlog may show
    std::size_t started_ = 0;
    bool open_ = false;
};

} // namespace teien::comforts
