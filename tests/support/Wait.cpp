// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Wait.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <thread>

namespace teien::test {

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    QCoreApplication* app = QCoreApplication::instance();
    const bool events = app && app->thread() == QThread::currentThread();
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return done();
        if (events) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void settle() {
    // Zero-time timers fire in the order they were started: the marker's comes after the
    // others' already waiting, and after the events posted before it.
    bool reached = false;
    QTimer::singleShot(0, [&reached] { reached = true; });
    waitFor([&reached] { return reached; });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace teien::test
