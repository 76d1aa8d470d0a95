// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading aloud through Qt TextToSpeech, which lives in a module with this class, loaded at the
// first text read aloud. The engine lives on a thread of its own: the
// speech-dispatcher engine starts its daemon and waits for it in its constructor (13 s on a busy
// machine), and a daemon that has lost its sound device answers no call at all, so nothing here
// ever waits for the engine.
#include "comforts/Speech.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

class QObject;
class QThread;
class QTimer;
class QVoice;

namespace teien {

// The voice to read with: the one named wanted (exactly, else ignoring case), else the first
// Japanese one, else -1 for the engine's own.
qsizetype ChooseVoice(const QList<QVoice>& voices, const QString& wanted,
                      QLocale::Language language = QLocale::Japanese);
// The setting's -10..10 as the engine's -1..1.
double SpeechRate(int setting);

// How long an engine may take before it counts as broken: to start, to begin saying a text, and
// to say it to its end (speech-dispatcher without a sound device begins and never ends): as long
// as beginning and this much per character, several times the slowest pace.
struct SpeechLimits {
    int startMs = 20000;
    int beginMs = 10000;
    int msPerChar = 1000;
};

// What the window asks of reading aloud beyond the comforts' own: defined here alone, so that
// the program needs nothing of the speech module's class.
class ReadingAloud : public comforts::Speech {
  public:
    // The voices the engine offers for Japanese (and the one asked for), once it has started.
    virtual const QStringList& voices() const = 0;
    // Called once when reading aloud turns out impossible (no engine, no voice, a failure).
    std::function<void()> onFailed;
};

class QtSpeech : public ReadingAloud {
  public:
    using Warn = std::function<void(const std::string&)>;
    // voice and rate are the settings speech-voice and speech-rate. engine names a Qt
    // TextToSpeech plug-in; empty for the one Qt prefers. warn gets one line when there is no
    // engine or it fails, and one when the voice named is not there.
    // language: of the text read, for the first voice when none is named.
    QtSpeech(const std::string& voice, int rate, Warn warn, const QString& engine = {},
             SpeechLimits limits = {}, QLocale::Language language = QLocale::Japanese);
    ~QtSpeech() override;

    // True while the engine starts, and after if it did.
    bool available() const override;
    void say(const std::string& utf8) override;
    void stop() override;
    // From say() until the text is said to its end or cut off.
    bool speaking() const override;
    const QStringList& voices() const override { return voices_; }

  private:
    class Engine;
    enum class State { Starting, Running, Off };
    void started(const QString& fault, const QString& voiceFault);
    void watchBeginning();
    void begun(quint64 id);
    void ended(quint64 id, const QString& fault);
    void fail(const QString& line);

    Warn warn_;
    QStringList voices_;
    State state_ = State::Starting;
    bool warned_ = false;
    quint64 lastId_ = 0, waiting_ = 0; // waiting_: the text said last, until it ends; 0 for none
    SpeechLimits limits_;
    qsizetype waitingChars_ = 0;
    bool begun_ = false; // the engine has begun the text waited for
    QString engineName_;
    std::unique_ptr<QObject> here_; // on this thread: what the engine's news is queued to
    QTimer* watch_ = nullptr;       // the text waited for, from asking to beginning to its end
    std::shared_ptr<struct SpeechLink> link_;
    QThread* thread_ = nullptr;
    Engine* engine_ = nullptr; // on thread_
};

// A QtSpeech made by the speech module, with the engine Qt prefers; null with the loader's
// reasons in failure.
std::unique_ptr<ReadingAloud> MakeQtSpeech(const std::string& voice, int rate, QtSpeech::Warn warn,
                                           QLocale::Language language, std::string& failure);

} // namespace teien

extern "C" {
using TeienMakeSpeech = void (*)(const std::string& voice, int rate,
                                 const teien::QtSpeech::Warn& warn, QLocale::Language language,
                                 std::unique_ptr<teien::ReadingAloud>& out);
}
