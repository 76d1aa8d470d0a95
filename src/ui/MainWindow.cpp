// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MainWindow.h"

#include "game/Design.h"
#include "game/screens/Startup.h"
#include "platform/DesignArt.h"
#include "platform/Render.h"
#include "platform/Timeline.h"
#include "ui/AboutWindow.h"
#include "ui/AccessibleView.h"
#include "ui/GameView.h"
#include "ui/Gamepads.h"
#include "ui/QtSpeech.h"
#include "ui/SavesWindow.h"
#include "ui/SettingsDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <iostream>

namespace teien {

MainWindow::MainWindow(const SessionOptions& options, const std::filesystem::path& tracePath,
                       int scale, comforts::GameMode gameMode)
    : gameMode_(gameMode), fileSettings_(options.settings) {
    clock_.start();
    if (!tracePath.empty()) trace_.open(tracePath, std::ios::binary | std::ios::trunc);
    SessionOptions started = options;
    if (gameMode == comforts::GameMode::Fullscreen)
        started.settings = comforts::gameModeStart(options.settings);
    session_.emplace(started, *this, this);
    if (gameMode != comforts::GameMode::Off) session_->reader->expectPad();
    TimelineMark("session");
    beat_.emplace(session_->form);
    Form& w = session_->form;
    // The menus, boxes and dialogs speak Japanese: they take the game's own face rather than
    // a Latin default patched with a second Japanese font.
    QFont menus = QApplication::font();
    menus.setFamilies({QString::fromUtf8(designFontFamily())});
    QApplication::setFont(menus);
    setWindowTitle(QString::fromUtf8(kWindowCaption));
    setWindowIcon(QIcon(QPixmap::fromImage(art::icon(art::Icon::Program))));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    view_ = new GameView(w, *session_->reader, std::max(scale, 1), this);
    setCentralWidget(view_);
    TimelineMark("view");
    // The speech engine starts only for a player who reads aloud.
    if (options.settings.readAloud) speechWanted();
    feedOverride_ = options.textFeed;
    startFeed();
    buildMenuBar();
    TimelineMark("menu bar");
    // The frame is not known before the window is shown: allow for a usual title bar.
    if (const QScreen* s = screen()) {
        const QSize available = s->availableGeometry().size();
        const int fits = FittingScale(available, 16, menuBar()->sizeHint().height() + 48);
        if (scale == 0) {
            view_->setScale(fits);
        } else if (scale > fits) {
            // A window larger than the screen would put the text window out of reach.
            warn("the window at scale " + std::to_string(scale) + " does not fit the screen (" +
                 std::to_string(available.width()) + " × " + std::to_string(available.height()) +
                 " available): drawn at scale " + std::to_string(fits));
            view_->setScale(fits);
        }
    }
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    view_->atTopEdge = [this] {
        if (isFullScreen()) menuBar()->show();
    };
    // Ctrl's release may never come back from where the keys went.
    view_->keysLost = [this] {
        if (session_->form.ended()) return;
        session_->reader->keysLost();
        // A box is up inside a handler: the window is brought up to date when it closes.
        if (!inMessageBox_) afterEvent();
    };
    menuBar()->installEventFilter(this);
    // Seen before the menu bar's own handling of Alt, which would only half open it.
    qApp->installEventFilter(this);
    // Looking for controllers goes through every input device, and music is rendered ahead:
    // not before the first picture.
    view_->afterFirstPaint = [this] {
        // What the first frame does not show waits for it: the entries under the bar's titles,
        // and what screen readers are told (the page, the choices and the modes, not a picture).
        QTimer::singleShot(0, this, [this] {
            fillMenus();
            SetReadoutSource(view_, [this] { return session_->reader->readout(); });
        });
        if (session_) session_->media->startBackgroundWork();
        pads_ = Gamepads::open(
            [this](const std::string& button, bool down) {
                const std::string style = pads_ ? pads_->style() : std::string();
                session_->reader->setPadStyle(style == "playstation"
                                                  ? comforts::PadStyle::PlayStation
                                              : style == "nintendo" ? comforts::PadStyle::Nintendo
                                                                    : comforts::PadStyle::Xbox);
                padButton(button, down);
            },
            [this](const std::string& message) { warn(message); }, this);
    };

    tickTimer_.setSingleShot(true);
    tickTimer_.setTimerType(Qt::PreciseTimer);
    connect(&tickTimer_, &QTimer::timeout, this, [this] { fireTimers(); });
    session_->media->wakeUp = [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!session_) return;
                // A message box is up inside a handler: its device events wait for it.
                if (inMessageBox_) {
                    wakeDeferred_ = true;
                    return;
                }
                session_->media->dispatchPending();
                afterEvent();
            },
            Qt::QueuedConnection);
    };
}

MainWindow::~MainWindow() {
    // A dialog still open goes while this window is whole: its end reaches back into it.
    delete settingsDialog_;
    delete saves_;
    // Closing the window takes the focus from the view after the session is gone.
    view_->keysLost = nullptr;
    session_->reader->setFeed(nullptr);
    // The engine's threads stop with it, before anything they would wake is gone.
    session_.reset();
}

bool MainWindow::start() {
    Form& w = session_->form;
    w.dispatch([&] { Form_Load(w); });
    if (w.ended()) return false;
    afterEvent();
    adjustSize();
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    return true;
}

void MainWindow::showAsSet() {
    if (session_->reader->fullscreen())
        applyFullscreen(true);
    else
        show();
    view_->setFocus();
    if (gameMode_ != comforts::GameMode::Off) view_->hidePointer();
}

void MainWindow::fireTimers() {
    Form& w = session_->form;
    const std::int64_t t = now();
    for (Timer* timer : w.timers()) {
        if (w.ended()) break;
        if (beat_->take(*timer, t)) w.tick(*timer);
    }
    afterEvent();
}

void MainWindow::afterEvent() {
    Form& w = session_->form;
    if (w.ended()) {
        tickTimer_.stop();
        QApplication::exit(0);
        return;
    }
    mirrorMenus();
    if (wakeDeferred_ && !inMessageBox_) {
        wakeDeferred_ = false;
        session_->media->dispatchPending();
    }
    view_->refresh();
    if (const comforts::Readout shown = session_->reader->readout(); !(shown == readout_)) {
        NotifyReadout(view_, readout_, shown);
        readout_ = shown;
    }
    SyncAboutWindow(this, w, [this] { afterEvent(); });
    if (inMessageBox_) return;
    const std::int64_t next = beat_->plan(now());
    if (next >= 0)
        tickTimer_.start(static_cast<int>(std::max<std::int64_t>(0, next - now())));
    else
        tickTimer_.stop();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    Form& w = session_->form;
    if (!w.ended() && !inMessageBox_ && !session_->reader->mayQuit()) {
        event->ignore();
        afterEvent();
        return;
    }
    if (!w.ended()) w.closeBox();
    event->accept();
    afterEvent();
}

void MainWindow::messageBox(const std::string& title, const std::string& text) {
    // Timers wait while the box is up, as the old window's did.
    inMessageBox_ = true;
    tickTimer_.stop();
    QMessageBox::warning(isVisible() ? this : nullptr, QString::fromStdString(title),
                         QString::fromStdString(text));
    inMessageBox_ = false;
}

void MainWindow::beep() {
    QApplication::beep();
}

void MainWindow::trace(const std::string& line) {
    if (trace_.is_open()) trace_ << now() << ' ' << line << '\n' << std::flush;
}

void MainWindow::warn(const std::string& message) {
    std::cerr << "teien: " << message << '\n';
}

} // namespace teien
