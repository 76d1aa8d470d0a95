// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MainWindow.h"

#include "translation/Packs.h"

#include "app/Startup.h"
#include "platform/DesignArt.h"
#include "platform/Render.h"
#include "platform/Timeline.h"
#include "ui/AboutWindow.h"
#include "ui/AccessibleView.h"
#include "ui/ComfortMenu.h"
#include "ui/GameView.h"
#include "ui/Gamepads.h"
#include "ui/QtSpeech.h"
#include "ui/SavesWindow.h"
#include "ui/SettingsDialog.h"
#include "ui/VolumeDialog.h"
#include "ui/WebSocketFeed.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <iostream>
#include <utility>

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
    beat_.emplace(session_->window);
    Window& w = session_->window;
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
    // Screen readers see the page, the choices and the modes, not a picture.
    SetReadoutSource(view_, [this] { return session_->reader->readout(); });
    // The speech engine starts only for a player who reads aloud.
    if (options.settings.readAloud) speechWanted();
    feedOverride_ = options.textFeed;
    startFeed();
    buildMenuBar();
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
        if (session_->window.ended()) return;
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

void MainWindow::speechWanted() {
    if (!speech_) startSpeech();
}

void MainWindow::startFeed() {
    const comforts::Settings& s = session_->reader->settings();
    const std::string address = feedOverride_.empty() ? s.textFeed : feedOverride_;
    const std::string made = address + (s.textFeedJson ? " json" : "");
    if (made == feedMadeFrom_ && (feed_ || address.empty())) return;
    feedMadeFrom_ = made;
    session_->reader->setFeed(nullptr);
    feed_.reset();
    const comforts::FeedTarget target = comforts::ParseFeedTarget(address);
    if (target.kind == comforts::FeedTarget::Kind::WebSocket) {
        std::string failure;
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
    Window& w = session_->window;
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

void MainWindow::showComfortMenu() {
    comforts::Reader& reader = *session_->reader;
    std::vector<ComfortItem> items;
    for (const comforts::MenuEntry& e : reader.shownMenu())
        items.push_back({e.id, e.caption, QString::fromUtf8(e.key), e.checkable, e.checked,
                         e.enabled, QString::fromStdString(e.label), e.group});
    QMenu* menu = BuildComfortMenu(
        items,
        [this](const std::string& id) {
            session_->reader->choose(id);
            afterEvent();
        },
        this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Not exec(): the game's timers and devices go on while the menu is open.
    menu->popup(QCursor::pos());
}

void MainWindow::showVolume() {
    if (!volume_) {
        const comforts::Settings& s = session_->reader->settings();
        volume_ = new VolumeDialog(
            {s.musicVolume, s.effectsVolume, s.voiceVolume, s.mute},
            [this](const Volumes& v) {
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
    settingsDialog_ = new SettingsDialog(
        session_->reader->settings(), speech_ ? speech_->voices() : QStringList(),
        [this](const comforts::Settings& s) {
            session_->reader->changeSettings(s);
            afterEvent();
        },
        this);
    std::vector<std::pair<std::string, QString>> languages;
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
    connect(settingsDialog_, &QObject::destroyed, this, [this] { settingsDialog_ = nullptr; });
    settingsDialog_->show();
    settingsDialog_->raise();
    settingsDialog_->activateWindow();
}

void MainWindow::showMenuBar() {
    QMenuBar* bar = menuBar();
    bar->show();
    for (QAction* a : bar->actions())
        if (a->isEnabled() && a->isVisible()) {
            bar->setActiveAction(a);
            return;
        }
}

void MainWindow::hideMenuBarInFullscreen() {
    if (isFullScreen() && !menuBar()->activeAction()) menuBar()->hide();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The pointer leaving the shown bar, or a menu closing, hides it again in fullscreen.
    if (watched == menuBar() && event->type() == QEvent::Leave)
        QTimer::singleShot(0, this, [this] { hideMenuBarInFullscreen(); });
    const bool press = event->type() == QEvent::KeyPress;
    // Escape in one of the bar's own menus closes the bar whole, not back to a highlighted
    // entry that would keep the keys from the game.
    if (press && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !closingBar_)
        for (const auto& [item, menu] : menus_)
            if (!item->parent && watched == menu) {
                closeMenuBar();
                return true;
            }
    const auto* widget = qobject_cast<QWidget*>(watched);
    const bool mine = widget && widget->window() == this;
    const bool barShown = menuBar()->activeAction() && !QApplication::activePopupWidget();
    if (mine && barShown && !closingBar_ && event->type() == QEvent::MouseButtonPress &&
        watched != menuBar())
        closeMenuBar();
    if ((press || event->type() == QEvent::KeyRelease) && QApplication::activeWindow() == this &&
        !QApplication::activePopupWidget()) {
        // Alt pressed and let go with nothing between opens the menu bar, as F10 does.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Alt) {
            if (press) altAlone_ = false;
        } else if (!key->isAutoRepeat()) {
            if (press) {
                altAlone_ = true;
                // Asked now: Qt's own handling of the release highlights an entry first.
                altClosesBar_ = barShown;
            } else if (std::exchange(altAlone_, false) && session_ && !inMessageBox_) {
                if (altClosesBar_) {
                    closeMenuBar();
                } else {
                    session_->reader->key("F10");
                    afterEvent();
                }
            }
            return true;
        }
        if (press && mine && barShown && !closingBar_) return menuBarKey(*key);
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::menuBarKey(const QKeyEvent& key) {
    QMenuBar* bar = menuBar();
    QAction* at = bar->activeAction();
    const int k = key.key();
    const bool choose = k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space;
    if (k == Qt::Key_Left || k == Qt::Key_Right) {
        const QList<QAction*> all = bar->actions();
        const qsizetype n = all.size(), from = all.indexOf(at);
        for (qsizetype step = 1; step < n; ++step) {
            QAction* next = all[((from + (k == Qt::Key_Right ? step : -step)) % n + n) % n];
            if (next->isEnabled() && next->isVisible() && !next->isSeparator()) {
                bar->setActiveAction(next); // a menu opens under it
                break;
            }
        }
    } else if (choose || k == Qt::Key_Up || k == Qt::Key_Down) {
        if (at->menu()) {
            bar->setActiveAction(at);
        } else if (choose) {
            closeMenuBar();
            at->trigger();
        }
    } else if (k == Qt::Key_Escape || k == Qt::Key_F10) {
        closeMenuBar();
    }
    return true;
}

void MainWindow::closeMenuBar() {
    // Cancel is the one public way to leave the bar with no entry current and no keyboard mode.
    closingBar_ = true;
    QKeyEvent cancel(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(menuBar(), &cancel);
    closingBar_ = false;
    if (view_ && isActiveWindow()) view_->setFocus(Qt::OtherFocusReason);
    hideMenuBarInFullscreen();
}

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
    comforts::Reader& reader = *session_->reader;
    saves_ = new SavesWindow(
        reader.saveList(), reader.canQuickSave(),
        [this](const std::string& action) {
            comforts::Reader& r = *session_->reader;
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
    const bool was = isFullScreen();
    view_->setFilling(false);
    menuBar()->show();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    showNormal();
    adjustSize();
    if (!was) return;
    // Where and as it was; centred when it never was windowed.
    if (windowed_.isValid())
        move(windowed_.topLeft());
    else if (const QScreen* s = screen())
        move(s->availableGeometry().center() - QRect(QPoint(), frameGeometry().size()).center());
}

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
    startFeed();
    const comforts::Settings kept =
        gameMode_ == comforts::GameMode::Fullscreen ? comforts::gameModeKept(s, fileSettings_) : s;
    if (comforts::saveSettings(comforts::settingsFile(), kept) || settingsWarned_) return;
    settingsWarned_ = true;
    warn("cannot write the settings " + comforts::settingsFile().string());
}

void MainWindow::padButton(const std::string& button, bool down) {
    if (down && gameMode_ != comforts::GameMode::Off) view_->hidePointer();
    // The settings' pad page waiting for a button takes it as it is.
    if (settingsDialog_ && QApplication::activeWindow() == settingsDialog_ &&
        !QApplication::activePopupWidget()) {
        settingsDialog_->setPadStyle(session_->reader->padStyle());
        if (settingsDialog_->padButton(button, down)) return;
    }
    // An open menu or box is worked by the d-pad, A and B as by the arrow keys, Enter and
    // Escape; a dialog of ours (settings, volume) as by Tab between its controls, the arrows
    // on one, Space and Escape.
    QWidget* target = QApplication::activePopupWidget();
    if (!target) target = QApplication::activeModalWidget(); // a message box
    const bool box = target != nullptr;
    QWidget* active = QApplication::activeWindow();
    if (!target && active && active != this && active->isAncestorOf(QApplication::focusWidget()))
        target = QApplication::focusWidget();
    if (target) {
        struct Keys {
            const char* button;
            int inBox, inDialog;
        };
        static const Keys keys[] = {
            {"DpadUp", Qt::Key_Up, Qt::Key_Backtab},   {"DpadDown", Qt::Key_Down, Qt::Key_Tab},
            {"DpadLeft", Qt::Key_Left, Qt::Key_Left},  {"DpadRight", Qt::Key_Right, Qt::Key_Right},
            {"A", Qt::Key_Return, Qt::Key_Space},      {"B", Qt::Key_Escape, Qt::Key_Escape},
            {"Start", Qt::Key_Escape, Qt::Key_Escape},
        };
        for (const Keys& k : keys)
            if (down && button == k.button) {
                QKeyEvent press(QEvent::KeyPress, box ? k.inBox : k.inDialog, Qt::NoModifier);
                QKeyEvent release(QEvent::KeyRelease, box ? k.inBox : k.inDialog, Qt::NoModifier);
                QApplication::sendEvent(target, &press);
                if (QApplication::focusWidget() == target)
                    QApplication::sendEvent(target, &release);
            }
        return;
    }
    if (inMessageBox_) return;
    session_->reader->pad(button, down);
    afterEvent();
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

void MainWindow::buildMenuBar() {
    Window& w = session_->window;
    std::function<void(MenuItem*, QWidget*)> add = [&](MenuItem* m, QWidget* parent) {
        const QString caption = QString::fromStdString(m->caption);
        if (m->children.empty()) {
            auto* action = new QAction(caption, parent);
            action->setCheckable(m->parent == &w.SE || m->parent == &w.VoiceSys ||
                                 m->parent == &w.BgmSys);
            connect(action, &QAction::triggered, this, [this, m, &w] {
                if (m == &w.EndMenu && !session_->reader->mayQuit()) return afterEvent();
                w.chooseMenu(*m);
                afterEvent();
            });
            parent->addAction(action);
            actions_[m] = action;
            return;
        }
        QMenu* menu = parent == menuBar() ? menuBar()->addMenu(caption)
                                          : static_cast<QMenu*>(parent)->addMenu(caption);
        connect(menu, &QMenu::aboutToHide, this,
                [this] { QTimer::singleShot(0, this, [this] { hideMenuBarInFullscreen(); }); });
        menus_[m] = menu;
        for (MenuItem* c : m->children)
            add(c, menu);
    };
    for (MenuItem* m : w.menuBar())
        add(m, menuBar());
}

void MainWindow::fireTimers() {
    Window& w = session_->window;
    const std::int64_t t = now();
    for (Timer* timer : w.timers()) {
        if (w.ended()) break;
        if (beat_->take(*timer, t)) w.tick(*timer);
    }
    afterEvent();
}

void MainWindow::afterEvent() {
    Window& w = session_->window;
    if (w.ended()) {
        tickTimer_.stop();
        QApplication::exit(0);
        return;
    }
    for (auto& [item, action] : actions_) {
        action->setChecked(item->checked);
        action->setEnabled(item->enabled);
    }
    for (auto& [item, menu] : menus_) {
        menu->setEnabled(item->enabled);
        // The bar's own entry too, or F10 and the arrows would still open it.
        menu->menuAction()->setEnabled(item->enabled);
    }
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
    Window& w = session_->window;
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
