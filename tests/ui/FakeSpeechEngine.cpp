// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A static plug-in, so that Qt finds it beside the installed ones.
#define QT_STATICPLUGIN
#include "ui/FakeSpeechEngine.h"

#include <QMetaObject>
#include <QTextToSpeechEngine>
#include <QTextToSpeechPlugin>
#include <QtPlugin>
#include <condition_variable>
#include <mutex>

namespace teien::test {

// Plays the part of a speech engine behind QTextToSpeech: the plug-in makes a FakeEngine from the
// setup left in the shared World, and the engine adds each text and each stop it is given to the
// record there. A test sets up first, starts the speech object, reads record and settings from its
// own thread, and ends or breaks a text by queuing a change of state onto the engine's thread. The
// state signal goes out with the mutex released, since whoever hears it may ask the engine
// something that locks again.
class FakeEngine;

namespace {
// Shared by the tests' thread and the engine's; every field under the mutex.
struct World {
    std::mutex mutex;
    std::condition_variable released;
    FakeSpeechSetup setup;
    std::vector<std::string> calls;
    // Not owned. The engine's destructor clears it under the mutex, so whoever holds the mutex and
    // finds it set may use it.
    FakeEngine* engine = nullptr;
};

World& world() {
    static World w;
    return w;
}
} // namespace

class FakeEngine : public QTextToSpeechEngine {
  public:
    // Runs while createTextToSpeechEngine() holds the mutex, so it must not lock: std::mutex is
    // not recursive and the thread would wait for itself.
    FakeEngine(const FakeSpeechSetup& setup, QObject* parent)
        : QTextToSpeechEngine(parent), silent_(setup.silent), cutsWhenTold_(setup.cutsWhenTold),
          state_(setup.startState), error_(setup.startError) {
        for (const auto& [name, locale] : setup.voices)
            voices_ += make(name, locale);
        if (!voices_.isEmpty()) {
            locale_ = voices_.front().locale();
            voice_ = voices_.front();
        }
    }
    ~FakeEngine() override {
        std::lock_guard lock(world().mutex);
        // An older engine may die after a newer one has been entered here; the test keeps it from
        // clearing the newer one's pointer.
        if (world().engine == this) world().engine = nullptr;
    }

    static QVoice make(const QString& name, const QLocale& locale) {
        // createVoice() is protected in QTextToSpeechEngine, which is why fakeVoice() has to come
        // through this class.
        return createVoice(name, locale, QVoice::Unknown, QVoice::Other, {});
    }

    QList<QLocale> availableLocales() const override {
        QList<QLocale> out;
        // No lock: voices_ is filled in the constructor and not changed afterwards. Alan in en_US
        // with Kyoko and Otoya in ja_JP give two locales.
        for (const QVoice& v : voices_)
            if (!out.contains(v.locale())) out += v.locale();
        return out;
    }
    // As the engines of Qt 6.4: the voices of the current locale only.
    QList<QVoice> availableVoices() const override {
        std::lock_guard lock(world().mutex);
        QList<QVoice> out;
        for (const QVoice& v : voices_)
            if (v.locale() == locale_) out += v;
        return out;
    }

    void say(const QString& text) override {
        record("say " + text.toStdString());
        if (!silent_) set(QTextToSpeech::Speaking);
    }
    // The cut is reported later, as speech-dispatcher does.
    void stop(QTextToSpeech::BoundaryHint) override {
        record("stop");
        // A stop while nothing is being said is recorded but changes no state. With cutsWhenTold_
        // the engine stays Speaking until finishFakeSpeech() queues the Ready.
        if (!cutsWhenTold_ && state() == QTextToSpeech::Speaking) later(QTextToSpeech::Ready, {});
    }
    void pause(QTextToSpeech::BoundaryHint) override {}
    void resume() override {}

    double rate() const override {
        std::lock_guard lock(world().mutex);
        return rate_;
    }
    bool setRate(double rate) override {
        std::lock_guard lock(world().mutex);
        rate_ = rate;
        return true;
    }
    double pitch() const override { return 0; }
    bool setPitch(double) override { return true; }
    double volume() const override { return 1; }
    bool setVolume(double) override { return true; }
    QLocale locale() const override {
        std::lock_guard lock(world().mutex);
        return locale_;
    }
    bool setLocale(const QLocale& locale) override {
        std::lock_guard lock(world().mutex);
        // Takes the first voice of the locale, whichever was set before: ja_JP gives Kyoko even
        // after Otoya. So a caller sets the locale first and the voice second. An unknown locale
        // changes nothing.
        for (const QVoice& v : voices_)
            if (v.locale() == locale) {
                locale_ = locale;
                voice_ = v;
                return true;
            }
        return false;
    }
    QVoice voice() const override {
        std::lock_guard lock(world().mutex);
        return voice_;
    }
    bool setVoice(const QVoice& voice) override {
        std::lock_guard lock(world().mutex);
        voice_ = voice;
        return true;
    }
    QTextToSpeech::State state() const override {
        std::lock_guard lock(world().mutex);
        return state_;
    }
    QTextToSpeech::ErrorReason errorReason() const override {
        std::lock_guard lock(world().mutex);
        return error_.isEmpty() ? QTextToSpeech::ErrorReason::NoError
                                : QTextToSpeech::ErrorReason::Initialization;
    }
    QString errorString() const override {
        std::lock_guard lock(world().mutex);
        return error_;
    }

    // Takes no lock, because fakeSpeechSettings() calls it with the mutex already held.
    std::string settings() const {
        return (locale_.name() + " " + voice_.name() + " " + QString::number(rate_)).toStdString();
    }

    // A change of state on the engine's thread, after what is queued there.
    void later(QTextToSpeech::State s, const QString& error) {
        // Queued, so that the callers below may hold the mutex: the lambda locks only when the
        // engine's event loop runs it. It also comes after a say() still in progress there, so a
        // finish cannot overtake the Speaking it is to end.
        QMetaObject::invokeMethod(
            this,
            [this, s, error] {
                {
                    // The error is stored before the state changes, so that errorString() already
                    // answers when stateChanged arrives.
                    std::lock_guard lock(world().mutex);
                    if (!error.isEmpty()) error_ = error;
                }
                set(s);
            },
            Qt::QueuedConnection);
    }

  private:
    void set(QTextToSpeech::State s) {
        {
            std::lock_guard lock(world().mutex);
            // Staying in the same state sends no signal: a finish while the engine is Ready goes
            // unnoticed.
            if (state_ == s) return;
            state_ = s;
        }
        emit stateChanged(s);
    }
    static void record(const std::string& call) {
        std::lock_guard lock(world().mutex);
        world().calls.push_back(call);
    }

    QList<QVoice> voices_;
    const bool silent_;
    const bool cutsWhenTold_;
    QLocale locale_;
    QVoice voice_;
    double rate_ = 0;
    QTextToSpeech::State state_;
    QString error_;
};

class FakeSpeechPlugin : public QObject, public QTextToSpeechPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.qt.speech.tts.plugin/6.0" FILE "FakeSpeechEngine.json")
    Q_INTERFACES(QTextToSpeechPlugin)

  public:
    QTextToSpeechEngine* createTextToSpeechEngine(const QVariantMap&, QObject* parent,
                                                  QString*) const override {
        std::unique_lock lock(world().mutex);
        // Waiting gives the mutex up, so releaseFakeSpeech() can get in to clear hold; without
        // hold this passes at once.
        world().released.wait(lock, [] { return !world().setup.hold; });
        auto* engine = new FakeEngine(world().setup, parent);
        world().engine = engine;
        return engine;
    }
};

void setUpFakeSpeech(const FakeSpeechSetup& setup) {
    std::lock_guard lock(world().mutex);
    // An engine already made keeps the flags and voices it copied; only the next one sees this
    // setup.
    world().setup = setup;
    world().calls.clear();
}

void releaseFakeSpeech() {
    {
        std::lock_guard lock(world().mutex);
        world().setup.hold = false;
    }
    world().released.notify_all();
}

std::vector<std::string> fakeSpeechCalls() {
    std::lock_guard lock(world().mutex);
    return world().calls;
}

std::string fakeSpeechSettings() {
    std::lock_guard lock(world().mutex);
    return world().engine ? world().engine->settings() : std::string();
}

void finishFakeSpeech() {
    std::lock_guard lock(world().mutex);
    // The mutex is held across the call, so the engine cannot get through its destructor
    // meanwhile.
    if (world().engine) world().engine->later(QTextToSpeech::Ready, {});
}

void breakFakeSpeech(const QString& error) {
    std::lock_guard lock(world().mutex);
    if (world().engine) world().engine->later(QTextToSpeech::Error, error);
}

QVoice fakeVoice(const QString& name, const QLocale& locale) {
    return FakeEngine::make(name, locale);
}

} // namespace teien::test

// Stands outside the namespaces with the bare class name, as the static plug-in's instance is
// generated at global scope under that name.
Q_IMPORT_PLUGIN(FakeSpeechPlugin)

#include "FakeSpeechEngine.moc"
