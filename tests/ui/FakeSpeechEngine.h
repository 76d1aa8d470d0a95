// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Qt TextToSpeech engine built into the tests, "teien-fake": it speaks nothing, writes down
// what it is asked, and changes state when a test says so, as speech-dispatcher does from its
// own thread.
#include <QLocale>
#include <QString>
#include <QTextToSpeech>
#include <QVoice>
#include <string>
#include <utility>
#include <vector>

namespace teien::test {

struct FakeSpeechSetup {
    std::vector<std::pair<QString, QLocale>> voices; // the first is the engine's own
    QTextToSpeech::State startState = QTextToSpeech::Ready;
    QString startError;
    bool hold = false;         // the engine does not start until releaseFakeSpeech()
    bool silent = false;       // takes texts and never begins saying them
    bool cutsWhenTold = false; // a stop is reported only at finishFakeSpeech()
};

// What the next engine made is like; clears the record.
void setUpFakeSpeech(const FakeSpeechSetup& setup);
void releaseFakeSpeech();

// What the engine has been asked, a line each: "say TEXT", "stop".
std::vector<std::string> fakeSpeechCalls();
// Its locale, voice and rate now, as "ja_JP Kyoko 0.5"; empty while there is no engine.
std::string fakeSpeechSettings();

// The text being said ends, or the engine breaks down, on the engine's thread.
void finishFakeSpeech();
void breakFakeSpeech(const QString& error);

QVoice fakeVoice(const QString& name, const QLocale& locale);

} // namespace teien::test
