// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/RealWindow.h"

#include "support/Files.h"
#include "support/Wait.h"
#include "ui/GameView.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

namespace teien::test {

// The members are initialised before this body, so XDG_CONFIG_HOME already names the test's folder
// when MainWindow is built, and the player's real settings stay out of it.
RealWindow::RealWindow(const RealWindowOptions& options) {
    ensureApp();
    if (!options.story.empty()) game.write("datafile", gameText(options.story));
    SessionOptions session;
    session.game = game.dir();
    session.readFolder = game.readFolder();
    session.textFeed = options.textFeed;
    session.settings = options.settings;
    window = std::make_unique<MainWindow>(session, std::filesystem::path(), options.scale,
                                          options.gameMode);
    // gtest's ASSERT macros return from the function, which a constructor does not allow, so a
    // failed start is recorded and construction goes on.
    EXPECT_TRUE(window->start());
    window->showAsSet();
    // A child of the window, so not owned here; it goes with the window in the destructor.
    view = window->findChild<GameView*>();
}

RealWindow::~RealWindow() {
    // Closed before its folder is removed, so that settings written on the way out do not bring
    // the folder back. The old environment value returns after this body, when configHome is
    // destroyed.
    window.reset();
    std::filesystem::remove_all(config);
}

std::string RealWindow::conf() const {
    return readFile(config / "teien" / "teien.conf");
}

bool RealWindow::toTitle() {
    const Form& w = window->session().form;
    return waitFor([&] { return w.NewGameImage.visible && w.NewGameImage.enabled; });
}

// Goes through toTitle first, since the button takes a click only once shown and enabled.
bool RealWindow::toFirstPage() {
    if (!toTitle()) return false;
    const Form& w = window->session().form;
    const Control& button = w.NewGameImage;
    // Aims at the middle of the button's width, 5 pixels below its top edge: left 100 and width 40
    // give x 120.
    QTest::mouseClick(view, Qt::LeftButton, {},
                      QPoint(button.absLeft() + button.width / 2, button.absTop() + 5));
    return waitFor([&] { return w.imgAhead.visible && !w.Label1.caption.empty(); });
}

// Null when no dialog was found in time. The pointer also turns null if the dialog is deleted
// later, so callers test it before use.
QPointer<QDialog> RealWindow::openSettings() {
    reader().choose("settings");
    QPointer<QDialog> dialog;
    waitFor([&] {
        dialog = window->findChild<QDialog*>("settings");
        return dialog && dialog->isVisible();
    });
    if (!dialog) return dialog;
    dialog->activateWindow();
    waitFor([&] { return dialog && QApplication::activeWindow() == dialog.data(); });
    return dialog;
}

bool RealWindow::activate() {
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) return false;
    view->setFocus();
    return true;
}

bool RealWindow::closeWhatOpened() {
    // Lets popups and dialogs asked for by events still in the queue appear first, or they would
    // open after the closing below.
    settle();
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // Dialogs already closed can still be children of the window while they wait for deletion, so
    // only visible ones are rejected.
    for (QDialog* d : window->findChildren<QDialog*>())
        if (d->isVisible()) d->reject();
    return waitFor([&] {
        if (QApplication::activePopupWidget()) return false;
        for (QDialog* d : window->findChildren<QDialog*>())
            if (d->isVisible()) return false;
        return true;
    });
}

} // namespace teien::test
