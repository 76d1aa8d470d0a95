// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's menus and the keys and buttons that work them: the game's menu bar, opened by
// F10 or Alt and worked by the arrow keys; the comfort menu; a pad's buttons sent on as keys to
// whatever menu, box or dialog is open.
#include "ui/MainWindow.h"

#include "ui/ComfortMenu.h"
#include "ui/GameView.h"
#include "ui/SettingsDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>
#include <utility>

namespace teien {

void MainWindow::showComfortMenu() {
    comforts::Comforts& reader = *session_->reader;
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

void MainWindow::buildMenuBar() {
    for (MenuItem* m : session_->form.menuBar()) {
        if (m->children.empty()) {
            addMenuEntry(m, menuBar());
            continue;
        }
        QMenu* menu = menuBar()->addMenu(QString::fromStdString(m->caption));
        connect(menu, &QMenu::aboutToShow, this, [this] { fillMenus(); });
        connect(menu, &QMenu::aboutToHide, this,
                [this] { QTimer::singleShot(0, this, [this] { hideMenuBarInFullscreen(); }); });
        menus_[m] = menu;
    }
}

void MainWindow::addMenuEntry(MenuItem* m, QWidget* parent) {
    Form& w = session_->form;
    auto* action = new QAction(QString::fromStdString(m->caption), parent);
    action->setCheckable(m->parent == &w.SE || m->parent == &w.VoiceSys || m->parent == &w.BgmSys);
    connect(action, &QAction::triggered, this, [this, m, &w] {
        if (m == &w.EndMenu && !session_->reader->mayQuit()) return afterEvent();
        w.chooseMenu(*m);
        afterEvent();
    });
    parent->addAction(action);
    actions_[m] = action;
}

void MainWindow::fillMenus() {
    if (std::exchange(menusFilled_, true)) return;
    Form& w = session_->form;
    std::function<void(MenuItem*, QMenu*)> add = [&](MenuItem* m, QMenu* parent) {
        if (m->children.empty()) return addMenuEntry(m, parent);
        QMenu* menu = parent->addMenu(QString::fromStdString(m->caption));
        connect(menu, &QMenu::aboutToHide, this,
                [this] { QTimer::singleShot(0, this, [this] { hideMenuBarInFullscreen(); }); });
        menus_[m] = menu;
        for (MenuItem* c : m->children)
            add(c, menu);
    };
    for (MenuItem* m : w.menuBar())
        for (MenuItem* c : m->children)
            add(c, menus_.at(m));
    mirrorMenus();
}

void MainWindow::mirrorMenus() {
    for (auto& [item, action] : actions_) {
        action->setChecked(item->checked);
        action->setEnabled(item->enabled);
    }
    for (auto& [item, menu] : menus_) {
        menu->setEnabled(item->enabled);
        // The bar's own entry too, or F10 and the arrows would still open it.
        menu->menuAction()->setEnabled(item->enabled);
    }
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

} // namespace teien
