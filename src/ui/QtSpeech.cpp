// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtSpeech.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QTextToSpeech>
#include <QThread>
#include <QTimer>
#include <QVoice>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

namespace teien {

qsizetype ChooseVoice(const QList<QVoice>& voices, const QString& wanted,
                      QLocale::Language language) {
    if (!wanted.isEmpty()) {
        for (qsizetype i = 0; i < voices.size(); ++i)
            if (voices[i].name() == wanted) return i;
        for (qsizetype i = 0; i < voices.size(); ++i)
            if (voices[i].name().compare(wanted, Qt::CaseInsensitive) == 0) return i;
    }
    for (qsizetype i = 0; i < voices.size(); ++i)
        if (voices[i].locale().language() == language) return i;
    return -1;
}

double SpeechRate(int setting) {
    return std::clamp(setting, -10, 10) / 10.0;
}

// The engine's way back: news is queued to an object on the player's thread, unless the player
// has gone, which an engine that hung for a while may find.
struct SpeechLink {
    std::mutex mutex;
    QObject* here = nullptr;
    std::atomic<bool> off = false; // the player gave up on the engine: it says nothing more

    template <typename F> void post(F f) {
        std::lock_guard lock(mutex);
        if (here) QMetaObject::invokeMethod(here, std::move(f), Qt::QueuedConnection);
    }
};

// Everything that touches QTextToSpeech, on the speech thread. The engine tells only its state,
// not which text it is about, so a text that cuts another in waits for the engine to report the
// cut before it is said: the Ready that follows is then its own end.
class QtSpeech::Engine : public QObject {
  public:
    Engine(QtSpeech* owner, std::shared_ptr<SpeechLink> link)
        : owner_(owner), link_(std::move(link)) {}

    void start(const QString& name, const QString& wanted, double rate,
               QLocale::Language language) {
        language_ = language;
        tts_ = name.isEmpty() ? new QTextToSpeech(this) : new QTextToSpeech(name, this);
        if (tts_->state() == QTextToSpeech::Error ||
            tts_->errorReason() != QTextToSpeech::ErrorReason::NoError) {
            const QString fault = tts_->engine() + ": " + tts_->errorString();
            delete tts_;
            tts_ = nullptr;
            report([fault](QtSpeech* s) { s->started(fault, {}); });
            return;
        }
        seen_ = tts_->state();
        connect(tts_, &QTextToSpeech::stateChanged, this,
                [this](QTextToSpeech::State s) { changed(s); });
        tts_->setRate(rate);
        const QString voiceFault = chooseVoice(wanted);
        report([voiceFault, name = tts_->engine(), voices = voiceNames_](QtSpeech* s) {
            s->engineName_ = name;
            s->voices_ = voices;
            s->started({}, voiceFault);
        });
    }

    void say(quint64 id, const QString& text) {
        if (!tts_ || link_->off) return;
        if (busy()) {
            pending_ = {id, text};
            if (!stopping_) {
                stopping_ = true;
                current_ = 0;
                tts_->stop();
            }
            return;
        }
        if (current_) tts_->stop(); // asked for, not begun yet
        begin(id, text);
    }

    void stop() {
        if (!tts_) return;
        pending_.reset();
        if (busy()) {
            if (!stopping_) {
                stopping_ = true;
                tts_->stop();
            }
        } else if (current_) {
            tts_->stop();
        }
        current_ = 0;
    }

  private:
    bool busy() const {
        return stopping_ || seen_ == QTextToSpeech::Speaking || seen_ == QTextToSpeech::Paused;
    }

    void begin(quint64 id, const QString& text) {
        current_ = id;
        tts_->say(text);
    }

    void changed(QTextToSpeech::State s) {
        const QTextToSpeech::State was = seen_;
        seen_ = s;
        if (s == QTextToSpeech::Speaking && current_)
            report([id = current_](QtSpeech* q) { q->begun(id); });
        if (s == QTextToSpeech::Error) {
            const quint64 id = pending_ ? pending_->first : current_;
            const QString fault = tts_->engine() + ": " + tts_->errorString();
            pending_.reset();
            current_ = 0;
            stopping_ = false;
            report([id, fault](QtSpeech* q) { q->ended(id, fault); });
            return;
        }
        if (s != QTextToSpeech::Ready) return;
        if (stopping_) {
            stopping_ = false;
            if (pending_) {
                const auto [id, text] = *std::exchange(pending_, std::nullopt);
                begin(id, text);
            }
        } else if (current_ && (was == QTextToSpeech::Speaking || was == QTextToSpeech::Paused)) {
            report([id = current_](QtSpeech* q) { q->ended(id, {}); });
            current_ = 0;
        }
    }

    // Sets the voice and its locale; what to tell the player when the named one is missing.
    QString chooseVoice(const QString& wanted) {
        // The engine lists the voices of its current locale only.
        const QLocale startLocale = tts_->locale();
        const QVoice startVoice = tts_->voice();
        QList<QVoice> voices;
        bool moved = false;
        for (const QLocale& locale : tts_->availableLocales()) {
            if (wanted.isEmpty() && locale.language() != language_) continue;
            tts_->setLocale(locale);
            moved = true;
            if (tts_->locale() == locale) voices += tts_->availableVoices();
        }
        for (const QVoice& v : voices)
            voiceNames_ << v.name();
        const qsizetype chosen = ChooseVoice(voices, wanted, language_);
        if (chosen >= 0) {
            tts_->setLocale(voices[chosen].locale());
            tts_->setVoice(voices[chosen]);
        } else if (moved) {
            tts_->setLocale(startLocale);
            tts_->setVoice(startVoice);
        }
        if (wanted.isEmpty() ||
            (chosen >= 0 && voices[chosen].name().compare(wanted, Qt::CaseInsensitive) == 0))
            return {};
        return "speech voice \"" + wanted + "\" not found; reading with " +
               (chosen >= 0 ? "\"" + voices[chosen].name() + "\"" : "the engine's own voice");
    }

    template <typename F> void report(F f) {
        link_->post([owner = owner_, f = std::move(f)] { f(owner); });
    }

    QtSpeech* owner_;                                // only called on its own thread, through link_
    QLocale::Language language_ = QLocale::Japanese; // of the text, for the first voice
    QStringList voiceNames_;
    std::shared_ptr<SpeechLink> link_;
    QTextToSpeech* tts_ = nullptr;
    QTextToSpeech::State seen_ = QTextToSpeech::Ready;   // as last reported, in order
    quint64 current_ = 0;                                // the text being said
    bool stopping_ = false;                              // a stop not yet reported
    std::optional<std::pair<quint64, QString>> pending_; // said while another was cut off
};

QtSpeech::QtSpeech(const std::string& voice, int rate, Warn warn, const QString& engine,
                   SpeechLimits limits, QLocale::Language language)
    : warn_(std::move(warn)), limits_(limits) {
    // Asking for an engine that is not there makes Qt log a line of its own: look first.
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.isEmpty()) {
        fail("no speech engine (no Qt TextToSpeech plug-in is installed); reading aloud is off");
        return;
    }
    if (!engine.isEmpty() && !engines.contains(engine)) {
        fail("no speech engine (no \"" + engine + "\" among " + engines.join(", ") +
             "); reading aloud is off");
        return;
    }
    here_ = std::make_unique<QObject>();
    link_ = std::make_shared<SpeechLink>();
    link_->here = here_.get();
    thread_ = new QThread;
    thread_->setObjectName("speech");
    engine_ = new Engine(this, link_);
    engine_->moveToThread(thread_);
    QObject::connect(thread_, &QThread::finished, engine_, &QObject::deleteLater);
    thread_->start();
    QMetaObject::invokeMethod(
        engine_,
        [e = engine_, engine, wanted = QString::fromStdString(voice), r = SpeechRate(rate),
         language] { e->start(engine, wanted, r, language); },
        Qt::QueuedConnection);
    // The engine's thread may be stuck in a call: it is watched from here.
    watch_ = new QTimer(here_.get());
    watch_->setSingleShot(true);
    QObject::connect(watch_, &QTimer::timeout, [this] {
        const QString after = QString::number(watch_->interval() / 1000.0) + " s";
        fail("the speech engine failed (" + engineName_ + ": " +
             (begun_ ? "still saying a text of " + QString::number(waitingChars_) +
                           " characters after " + after
                     : "nothing said " + after + " after being asked") +
             "); reading aloud is off");
    });
    QTimer::singleShot(limits.startMs, here_.get(), [this, engine, ms = limits.startMs] {
        if (state_ != State::Starting) return;
        fail("no speech engine (" + (engine.isEmpty() ? QString("the engine") : engine) +
             " gave no answer in " + QString::number(ms / 1000.0) + " s); reading aloud is off");
    });
}

QtSpeech::~QtSpeech() {
    if (!thread_) return;
    {
        std::lock_guard lock(link_->mutex);
        link_->here = nullptr;
    }
    here_.reset();
    thread_->quit();
    // An engine stuck in a call keeps its thread: it is left to end with the program.
    if (thread_->wait(QDeadlineTimer(2000))) delete thread_;
}

bool QtSpeech::available() const {
    return state_ != State::Off;
}

void QtSpeech::say(const std::string& utf8) {
    if (state_ == State::Off) return;
    const quint64 id = waiting_ = ++lastId_;
    watch_->stop();
    if (utf8.empty()) {
        // Nothing to say is said at once, after whatever was being said is cut off.
        QMetaObject::invokeMethod(
            engine_, [e = engine_] { e->stop(); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            here_.get(), [this, id] { ended(id, {}); }, Qt::QueuedConnection);
        return;
    }
    const QString text = QString::fromStdString(utf8);
    waitingChars_ = text.size();
    QMetaObject::invokeMethod(
        engine_, [e = engine_, id, text] { e->say(id, text); }, Qt::QueuedConnection);
    if (state_ == State::Running) watchBeginning();
}

void QtSpeech::watchBeginning() {
    begun_ = false;
    watch_->start(limits_.beginMs);
}

void QtSpeech::stop() {
    waiting_ = 0;
    if (state_ == State::Off) return;
    watch_->stop();
    QMetaObject::invokeMethod(
        engine_, [e = engine_] { e->stop(); }, Qt::QueuedConnection);
}

bool QtSpeech::speaking() const {
    return waiting_ != 0;
}

void QtSpeech::started(const QString& fault, const QString& voiceFault) {
    if (state_ != State::Starting) return; // given up on already
    if (!fault.isEmpty()) {
        fail("no speech engine (" + fault + "); reading aloud is off");
        return;
    }
    state_ = State::Running;
    if (waiting_) watchBeginning(); // said while the engine started
    if (!voiceFault.isEmpty()) warn_(voiceFault.toStdString());
}

void QtSpeech::begun(quint64 id) {
    if (id != waiting_) return;
    begun_ = true;
    watch_->start(limits_.beginMs +
                  int(std::min<qsizetype>(waitingChars_, 100000)) * limits_.msPerChar);
}

void QtSpeech::ended(quint64 id, const QString& fault) {
    if (!fault.isEmpty() && state_ != State::Off) {
        fail("the speech engine failed (" + fault + "); reading aloud is off");
        return;
    }
    if (id && id == waiting_) {
        waiting_ = 0;
        watch_->stop();
        if (onDone) onDone();
    }
}

// Reading aloud is off for good; a text still waiting ends, so that nothing waits on it.
void QtSpeech::fail(const QString& line) {
    state_ = State::Off;
    if (engine_) {
        link_->off = true;
        watch_->stop();
        QMetaObject::invokeMethod(
            engine_, [e = engine_] { e->stop(); }, Qt::QueuedConnection);
    }
    if (!warned_) {
        warned_ = true;
        warn_(line.toStdString());
        if (onFailed) onFailed();
    }
    if (waiting_) {
        waiting_ = 0;
        if (onDone) onDone();
    }
}

} // namespace teien

extern "C" __attribute__((visibility("default"))) void
teien_make_speech(const std::string& voice, int rate, const teien::QtSpeech::Warn& warn,
                  QLocale::Language language, std::unique_ptr<teien::ReadingAloud>& out) {
    out = std::make_unique<teien::QtSpeech>(voice, rate, warn, QString(), teien::SpeechLimits{},
                                            language);
}
