// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Going back to a page before (GoingBack.cpp), and the saves (Saves.cpp): the player's own
// quick and automatic saves and the game's six slots. Both keep the page the story rests on.
#include "comforts/SaveFiles.h"
#include "comforts/Snapshot.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace teien::comforts {

struct Context;
struct SaveEntry;

class GoingBack {
  public:
    explicit GoingBack(Context& c) : c_(c) {}

    // The story has come to rest where it can be read on from: the page before is kept.
    void noteRest();
    bool atRest() const;
    std::size_t backCount() const;
    void back();
    void backTo(std::size_t page);
    // The event put a page back; asked once an event, which forgets it.
    bool takeRestored() { return std::exchange(restored_, false); }

    // The story began afresh, reached its end (nothing to save on leaving), or was left.
    void storyBegun() { storyEnded_ = false; }
    void storyEnded() { storyEnded_ = true; }
    void leaveStory();

    const std::string& gameKey() const;
    SaveFolder saveFolder() const;
    bool canQuickSave() const;
    void quickSave();
    void autoSave(bool withView);
    void loadSave(const std::string& name);
    void loadSlot(int slot);
    void continueStory();
    std::optional<SaveFile> readSave(const std::string& name, std::string& why) const;
    std::vector<SaveEntry> saveList();

  private:
    Snapshot here() const;
    void restore(const Snapshot& s);
    // The comforts' own view of a page put back.
    void adopt(const Snapshot& s);
    bool writeSave(const std::string& name, const Snapshot& s, bool withView, const char* word);
    bool askLoad();

    Context& c_;
    std::deque<Snapshot> ring_;       // the pages one can go back to, oldest first
    std::optional<Snapshot> current_; // the page the story last came to rest on
    bool storyEnded_ = false;         // the story reached its end: nothing to save on leaving
    bool restored_ = false;           // the event put a page back
    std::pair<std::size_t, std::size_t> lastAuto_{SIZE_MAX, SIZE_MAX}; // position, page
    mutable std::string gameKey_;
};

} // namespace teien::comforts
