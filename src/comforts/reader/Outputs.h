// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the comforts give out beyond the picture: speech, the clipboard, the text feed, the
// screenshot, and what a screen reader is shown.
#include "comforts/Readout.h"
#include "comforts/Speech.h"
#include "comforts/TextFeed.h"

#include <cstdint>
#include <string>

namespace teien::comforts {

struct Context;

class Outputs {
  public:
    explicit Outputs(Context& c) : c_(c) {}

    // The engine that reads aloud; null: what would be said goes to the trace only.
    void setSpeech(Speech* speech);
    Speech& speech() const;
    void setFeed(TextFeed* feed) { feed_ = feed; }
    bool readAloud() const;
    void speak(const std::string& text);
    void stopSpeaking();
    void toggleReadAloud();
    void speechUnavailable();
    // The page, the choice or the backlog page newly shown, said and fed as the settings want.
    void speakWhatChanged(bool choiceAppeared);
    void feed(const char* kind, const std::string& text, std::size_t offset);

    std::string shownText() const;
    void copyText();
    void screenshot();
    Readout readout() const;

  private:
    Context& c_;
    Speech* speech_ = nullptr;
    TextFeed* feed_ = nullptr;
    bool saying_ = false; // a text handed to speech has not ended or been stopped
    bool speechNoticed_ = false;
    std::uint64_t shownSerial_ = 0;
};

} // namespace teien::comforts
