// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The story as the comforts follow it: the page and the choice on screen, what has been read,
// the sound the wave channel plays; and the player's clicks the comforts make on the game.
#include "comforts/ReadRecord.h"
#include "game/GameObserver.h"
#include "platform/Control.h"

#include <cstdint>
#include <memory>
#include <string>

namespace teien::comforts {

struct Context;
struct Snapshot;

class StoryWatch : public GameObserver {
  public:
    explicit StoryWatch(Context& c);
    // Its timer, which writes the read record a moment after it changed.
    Timer& recordTimer() { return recordTimer_; }

    void textLine(std::size_t offset, const std::string& utf8) override;
    void command(char letter, const std::string& arg) override;
    void scenarioOpened() override;
    void messageBox() override;
    void beforeEnd() override;
    void afterEvent() override;

    // As the player would: a click on the arrow, on a choice caption.
    void readOn();
    // Reads on; false when that showed nothing and the story has nothing more.
    bool readOnShowsMore();
    void pick(int index);
    // Runs a transition under way to its end.
    void finishTransitions();
    // Writes the read record now if anything is new.
    void flush();
    // The volumes as the settings, the wave channel's use and skipping want them.
    void applyGains();
    // What is on screen now has been seen: no page to stop a skip at.
    void seen() { unreadPending_ = false; }
    // The wave channel plays a voice again, once.
    void replayingVoice();
    // A page put back: the story goes on from it as from a page shown afresh.
    void adopt(const Snapshot& s);

    bool wasInStory() const { return inStory_; }
    bool transitionShown() const { return transitionShown_; }
    std::size_t pageOffset() const { return pageOffset_; }
    std::size_t choiceOffset() const { return choiceOffset_; }
    std::uint64_t pageSerial() const { return pageSerial_; }
    const std::string& scenarioKey() const { return scenarioKey_; }
    const std::shared_ptr<const std::string>& scenarioBytes() const { return scenarioBytes_; }

  private:
    enum class WaveUse { Effects, Voice };
    void armRecordTimer();

    Context& c_;
    ReadRecord record_;
    ScenarioLines lines_;
    std::shared_ptr<const std::string> scenarioBytes_;
    std::string scenarioKey_;
    Timer recordTimer_;
    bool recordWarned_ = false;
    bool unreadPending_ = false;
    bool inAfterEvent_ = false;
    bool inStory_ = false;
    bool choiceSeen_ = false;
    bool transitionShown_ = false; // Picture1 shows a transition's end picture
    std::string pendingVoice_;
    WaveUse waveUse_ = WaveUse::Effects;
    bool waveLoops_ = false; // the wave channel's sound, if any, was started looping
    std::size_t pageOffset_ = 0, choiceOffset_ = 0;
    std::uint64_t pageSerial_ = 0;
};

} // namespace teien::comforts
