// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The front end's parts that live in modules, made through the modules' own exports.
#include "platform/Module.h"
#include "ui/AnkiConnect.h"
#include "ui/QtSpeech.h"
#include "ui/WebSocketFeed.h"

namespace teien {

// Looks up a module's exported function by name and calls it, receiving the new object through a
// reference to an empty pointer. A symbol that is not found gives a null result, with the reason
// left to moduleSymbol in failure, so callers test the pointer before use. The casts are
// unchecked: each function type must match its export exactly.
std::unique_ptr<ReadingAloud> MakeQtSpeech(const std::string& voice, int rate, QtSpeech::Warn warn,
                                           QLocale::Language language, std::string& failure) {
    std::unique_ptr<ReadingAloud> out;
    // teien_make_speech fills out even when no engine is installed, so a result here does not mean
    // that speech works; startSpeech asks available() for that.
    if (const auto make = reinterpret_cast<TeienMakeSpeech>(
            media::moduleSymbol(TEIEN_SPEECH_MODULE, "teien_make_speech", failure)))
        make(voice, rate, warn, language, out);
    return out;
}

std::unique_ptr<comforts::TextFeed> MakeWebSocketFeed(int port, bool json,
                                                      std::function<void(const std::string&)> fault,
                                                      std::string& failure) {
    std::unique_ptr<comforts::TextFeed> out;
    if (const auto make = reinterpret_cast<TeienMakeFeed>(
            media::moduleSymbol(TEIEN_FEED_MODULE, "teien_make_feed", failure)))
        make(port, json, fault, out);
    return out;
}

std::unique_ptr<learner::CardSink> MakeAnkiConnect(const AnkiConnect::Options& options,
                                                   std::string& failure) {
    std::unique_ptr<learner::CardSink> out;
    if (const auto make = reinterpret_cast<TeienMakeAnki>(
            media::moduleSymbol(TEIEN_ANKI_MODULE, "teien_make_anki", failure)))
        make(options, out);
    return out;
}

} // namespace teien
