// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the comforts ask of the window: speech, the text feed, the dialogs and the questions,
// fullscreen, the clipboard and the screenshot at the window's scale.
#include "ui/MainWindow.h"

#include "game/Design.h"
#include "platform/Render.h"
#include "translation/Packs.h"
#include "ui/AnkiConnect.h"
#include "ui/GameView.h"
#include "ui/QtSpeech.h"
#include "ui/SavesWindow.h"
#include "ui/SettingsDialog.h"
#include "ui/VolumeDialog.h"
#include "ui/WebSocketFeed.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>

namespace teien {

// Speech and the text feed are owned by the window and lent to session_->reader as plain pointers,
// so a new one is made only after the reader has been handed null and the old one dropped. The
// dialogs do not alter the window's state themselves: their callbacks go to the reader, and what
// the window has to redo is then done in settingsChanged and languageChosen. Questions stop the
// tick timer and raise inMessageBox_ while they wait for an answer. Here speech starts on first
// need; a start that gave no object leaves speech_ null, so the next call tries again.
void MainWindow::speechWanted() {
    if (!speech_) startSpeech();
}

// The command line's address wins over the one in the settings for as long as it is not empty.
void MainWindow::startFeed() {
    const comforts::Settings& s = session_->reader->settings();
    const std::string address = feedOverride_.empty() ? s.textFeed : feedOverride_;
    const std::string made = address + (s.textFeedJson ? " json" : "");
    // An unchanged address and JSON setting keep the running feed. An address whose feed could not
    // be made is tried again at the next call, because feed_ is still null then.
    if (made == feedMadeFrom_ && (feed_ || address.empty())) return;
    feedMadeFrom_ = made;
    // The reader must let go of its pointer before the feed behind it is destroyed. The early
    // returns below leave it with no feed.
    session_->reader->setFeed(nullptr);
    feed_.reset();
    const comforts::FeedTarget target = comforts::ParseFeedTarget(address);
    if (target.kind == comforts::FeedTarget::Kind::WebSocket) {
        std::string failure;
        // A failure to start comes back in failure with a null result; the callback is for faults
        // reported by the feed itself.
        feed_ = MakeWebSocketFeed(
            target.port, s.textFeedJson,
            [this](const std::string& why) {
                warn(why);
                notice(why);
            },
            failure);
        if (!feed_) {
            const std::string why = "the text feed cannot be started: " + failure;
            warn(why);
            notice(why);
            return;
        }
    } else if (target.kind == comforts::FeedTarget::Kind::Lines) {
        auto lines = std::make_unique<comforts::LinesFeed>(target.file);
        if (!lines->ok()) {
            warn("the text feed cannot be written: " + lines->fault());
            return;
        }
        feed_ = std::move(lines);
    }
    session_->reader->setFeed(feed_.get());
}

// Also the way to restart: voice, rate and language are noted first, and settingsChanged and
// languageChosen compare against them to see whether a running engine is out of date.
void MainWindow::startSpeech() {
    const comforts::Settings& s = session_->reader->settings();
    session_->reader->setSpeech(nullptr);
    speech_.reset();
    speechVoice_ = s.speechVoice;
    speechRate_ = s.speechRate;
    // A translation is read in its own language, the original in Japanese.
    const std::string& language = session_->reader->language();
    speechLanguage_ = language;
    std::string failure;
    speech_ = MakeQtSpeech(
        s.speechVoice, s.speechRate, [this](const std::string& message) { warn(message); },
        language.empty() ? QLocale::Japanese : QLocale(QString::fromStdString(language)).language(),
        failure);
    if (!speech_) {
        warn("reading aloud is not possible: " + failure);
        session_->reader->speechUnavailable();
        return;
    }
    // Told to the player too, in their language: stderr is not where a player looks.
    speech_->onFailed = [this] {
        // QtSpeech::fail calls onFailed before it has ended a text still waiting. Queuing lets it
        // finish before the reader reacts, and by then the session may be gone, hence the check.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!session_) return;
                session_->reader->speechUnavailable();
                afterEvent();
            },
            Qt::QueuedConnection);
    };
    session_->reader->setSpeech(speech_.get());
    // No engine at all is known at once, before onFailed could be heard.
    if (!speech_->available()) session_->reader->speechUnavailable();
}

void MainWindow::showVolume() {
    // The dialog is made once and kept, unlike the settings and saves windows, which are deleted
    // on closing.
    if (!volume_) {
        const comforts::Settings& s = session_->reader->settings();
        volume_ = new VolumeDialog(
            {s.musicVolume, s.effectsVolume, s.voiceVolume, s.mute},
            [this](const Volumes& v) {
                // Starts from the settings as they are now, not as they were when the dialog was
                // made, so that moving a slider does not undo other changes made since.
                comforts::Settings changed = session_->reader->settings();
                changed.musicVolume = v.music;
                changed.effectsVolume = v.effects;
                changed.voiceVolume = v.voice;
                changed.mute = v.mute;
                session_->reader->changeSettings(changed);
            },
            this);
    }
    volume_->show();
    volume_->raise();
    volume_->activateWindow();
}

void MainWindow::showSettings() {
    if (settingsDialog_) {
        settingsDialog_->raise();
        settingsDialog_->activateWindow();
        return;
    }
    // The voice list is empty while no speech has been started.
    settingsDialog_ = new SettingsDialog(
        session_->reader->settings(), speech_ ? speech_->voices() : QStringList(),
        [this](const comforts::Settings& s) {
            session_->reader->changeSettings(s);
            afterEvent();
        },
        this);
    std::vector<std::pair<std::string, QString>> languages;
    // The languages are taken from the reader's own menu. The prefix "language:" has 9 characters,
    // so an id "language:en" gives "en"; the callback puts the prefix back to choose the same
    // entry.
    for (const comforts::MenuEntry& e : session_->reader->menu())
        if (e.id.rfind("language:", 0) == 0)
            languages.emplace_back(e.id.substr(9), QString::fromStdString(e.label));
    settingsDialog_->addLanguages(languages, session_->reader->language(),
                                  [this](const std::string& language) {
                                      session_->reader->choose("language:" + language);
                                      afterEvent();
                                  });
    settingsDialog_->setPadStyle(session_->reader->padStyle());
    settingsDialog_->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog deletes itself on closing. Clearing the pointer lets the next call make a new one
    // and keeps padButton from using a deleted dialog.
    connect(settingsDialog_, &QObject::destroyed, this, [this] { settingsDialog_ = nullptr; });
    settingsDialog_->show();
    settingsDialog_->raise();
    settingsDialog_->activateWindow();
}

// The box runs an event loop of its own, so the game must be held: ticks stop, and padButton sends
// nothing to the reader while inMessageBox_ is set. No is the default button, so a stray Return
// does not quit.
bool MainWindow::askQuit() {
    inMessageBox_ = true;
    tickTimer_.stop();
    const auto answer = QMessageBox::question(
        isVisible() ? this : nullptr, QString::fromUtf8(kWindowCaption),
        QCoreApplication::translate("Comforts",
                                    "Quit the game? What has not been saved will be lost."),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    inMessageBox_ = false;
    return answer == QMessageBox::Yes;
}

// Holds the game in the same way as askQuit; anything but a clear Yes leaves the present story
// running.
bool MainWindow::askLoad() {
    inMessageBox_ = true;
    tickTimer_.stop();
    const auto answer = QMessageBox::question(
        isVisible() ? this : nullptr, QString::fromUtf8(kWindowCaption),
        QCoreApplication::translate(
            "Comforts", "Load this save? The story under way is kept in an automatic save: "
                        "Continue takes you back to it."),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    inMessageBox_ = false;
    return answer == QMessageBox::Yes;
}

void MainWindow::showSaves() {
    if (saves_) {
        saves_->raise();
        saves_->activateWindow();
        return;
    }
    comforts::Comforts& reader = *session_->reader;
    saves_ = new SavesWindow(
        reader.saveList(), reader.canQuickSave(),
        [this](const std::string& action) {
            comforts::Comforts& r = *session_->reader;
            if (action == "quicksave")
                r.quickSave();
            else if (action.rfind("load:slot", 0) == 0)
                r.loadSlot(std::stoi(action.substr(9)));
            else if (action.rfind("load:", 0) == 0)
                r.loadSave(action.substr(5));
            afterEvent();
        },
        this);
    saves_->setAttribute(Qt::WA_DeleteOnClose);
    connect(saves_, &QObject::destroyed, this, [this] { saves_ = nullptr; });
    saves_->show();
    saves_->raise();
    saves_->activateWindow();
}

void MainWindow::notice(const std::string& utf8) {
    view_->showNotice(QString::fromStdString(utf8));
}

void MainWindow::cardKept(const learner::Note& note) {
    const comforts::Settings& s = session_->reader->settings();
    // The line break keeps the two names apart: deck "ab" with type "c" would otherwise equal deck
    // "a" with type "bc".
    const std::string wanted = s.ankiDeck + '\n' + s.ankiNoteType;
    // The sink is made again when the deck or note type has changed, and also after a failed
    // attempt, which leaves anki_ null.
    if (!anki_ || ankiFor_ != wanted) {
        AnkiConnect::Options options;
        options.deck = s.ankiDeck;
        options.noteType = s.ankiNoteType;
        std::string failure;
        anki_ = MakeAnkiConnect(options, failure);
        ankiFor_ = wanted;
        if (!anki_) {
            notice(failure);
            return;
        }
    }
    // The card is in its file already. Anki not running is told once a run, a refusal always.
    anki_->add(note, [this](bool ok, const std::string& why) {
        // Absence is recognised by the words "not running" in the message, so that wording must
        // stay in step. The exchange below returns the old flag: false the first time, which shows
        // the notice, and true from then on.
        const bool absent = why.find("not running") != std::string::npos;
        if (ok)
            notice(comforts::Translated("The card went to Anki too"));
        else if (!absent || !std::exchange(ankiAbsentTold_, true))
            notice(why);
    });
}

// Gives 0 when the window has no screen.
int MainWindow::screenWidth() const {
    const QScreen* s = screen();
    return s ? s->size().width() : 0;
}

int MainWindow::screenHeight() const {
    const QScreen* s = screen();
    return s ? s->size().height() : 0;
}

void MainWindow::applyFullscreen(bool on) {
    if (on) {
        // Noted only on the way in, so a second call in fullscreen does not replace the windowed
        // place with the fullscreen one.
        if (!isFullScreen()) windowed_ = isVisible() ? geometry() : QRect();
        // The fixed size the layout gave the window would keep it from filling the screen.
        layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        view_->setFilling(true, session_->reader->fit());
        menuBar()->hide();
        showFullScreen();
        return;
    }
    // Asked before showNormal(), after which the answer would be lost.
    const bool was = isFullScreen();
    view_->setFilling(false);
    menuBar()->show();
    // The layout again holds the window to the size its contents ask for.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    showNormal();
    adjustSize();
    // A window that was not in fullscreen stays where it is. Centring subtracts half the frame
    // from the screen's centre: on a free area of 1920 by 1080 at the origin, an 800 by 600 frame
    // goes to 959 - 399 = 560 and 539 - 299 = 240.
    if (!was) return;
    // Where and as it was; centred when it never was windowed.
    if (windowed_.isValid())
        move(windowed_.topLeft());
    else if (const QScreen* s = screen())
        move(s->availableGeometry().center() - QRect(QPoint(), frameGeometry().size()).center());
}

// Without a game key there is nothing to file the choice under, so it holds for this session only
// and no warning is given.
void MainWindow::languageChosen(const std::string& language) {
    view_->update();
    if (speech_ && language != speechLanguage_) startSpeech();
    if (session_->gameKey.empty() ||
        translation::KeepLanguage(translation::languagesFile(), session_->gameKey, language))
        return;
    warn("cannot write " + translation::languagesFile().string());
}

void MainWindow::settingsChanged(const comforts::Settings& s) {
    if (isFullScreen()) {
        view_->setFilling(true, session_->reader->fit());
        view_->update();
    }
    // The engine takes its voice and pace when it starts.
    if (speech_ && (s.speechVoice != speechVoice_ || s.speechRate != speechRate_)) startSpeech();
    // Cheap to call at every change, as it returns at once when the feed's own settings are the
    // same.
    startFeed();
    const comforts::Settings kept =
        gameMode_ == comforts::GameMode::Fullscreen ? comforts::gameModeKept(s, fileSettings_) : s;
    // Saving comes first in the condition, so it is tried at every change; settingsWarned_
    // silences only the repeated warning.
    if (comforts::saveSettings(comforts::settingsFile(), kept) || settingsWarned_) return;
    settingsWarned_ = true;
    warn("cannot write the settings " + comforts::settingsFile().string());
}

void MainWindow::copyText(const std::string& utf8) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
}

void MainWindow::screenshotSaved(const std::filesystem::path& file) {
    std::filesystem::path shown = file;
    const int scale = view_->drawnScale();
    if (scale > 1) {
        std::filesystem::path large = file;
        large.replace_filename(file.stem().string() + "@" + std::to_string(scale) + "x.png");
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Written by the path's bytes: the game's name in it need not be UTF-8.
        if (ScaledImage(renderClient(session_->reader->painted()), scale, 1.0)
                .save(&buffer, "PNG")) {
            try {
                writeFileAtomically(large, std::string(png.constData(), std::size_t(png.size())));
                shown = large;
            } catch (const std::exception& e) {
                warn("cannot save the screenshot " + large.string() + " (" + e.what() + ")");
            }
        }
    }
    lastShot_ = shown;
}

} // namespace teien
