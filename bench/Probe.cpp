// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real window on real time and measures it from inside: the CPU it uses while it
// waits, and when the frames of a transition reach the screen. Clicks go through the window's
// own event handling, as a player's would.
//
//   teien_probe idle GAME SECONDS [CONTROL...]   percent of one core over SECONDS
//   teien_probe frames GAME [CONTROL...]         paint times after the last click
#include "platform/Render.h"
#include "session/Session.h"
#include "support/QuietHost.h"
#include "support/SilentMedia.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

using namespace teien;

namespace {
// The opening runs about three seconds before the title screen takes clicks.
constexpr int kOpeningMs = 4000;
constexpr int kBetweenClicksMs = 1000;

// The design's geometry, from a window that is never shown.
QPoint centreOf(const std::filesystem::path& game, const std::string& name) {
    test::QuietHost host;
    GameFolder folder(game);
    SilentMedia media([&folder](const std::string& p) { return folder.find(p); });
    Form w(folder, host, media);
    const Control* c = w.control(name);
    if (!c) {
        std::fprintf(stderr, "teien_probe: no control %s\n", name.c_str());
        std::exit(2);
    }
    return {c->absLeft() + c->width / 2, c->absTop() + c->height / 2};
}

void click(QWidget* view, QPoint at) {
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, view->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    }
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class PaintClock : public QObject {
  public:
    explicit PaintClock(const QElapsedTimer& clock) : clock_(clock) {}
    std::vector<double> times; // ms
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            times.push_back(static_cast<double>(clock_.nsecsElapsed()) / 1e6);
        return false;
    }

  private:
    const QElapsedTimer& clock_;
};
} // namespace

int main(int argc, char** argv) {
    // The modules lie in the build's src/, not beside the probe.
    if (qEnvironmentVariableIsEmpty("TEIEN_MODULE_DIR"))
        qputenv("TEIEN_MODULE_DIR", TEIEN_MODULE_BUILT);
    QApplication app(argc, argv);
    designFontFamily();
    const QStringList args = app.arguments();
    if (args.size() < 3 || (args[1] != "idle" && args[1] != "frames") ||
        (args[1] == "idle" && args.size() < 4)) {
        std::fprintf(stderr, "usage: teien_probe idle GAME SECONDS [CONTROL...]\n"
                             "       teien_probe frames GAME [CONTROL...]\n");
        return 2;
    }
    const bool idle = args[1] == "idle";
    const std::filesystem::path game = args[2].toStdString();
    const int seconds = idle ? args[3].toInt() : 0;
    std::vector<QPoint> clicks;
    for (qsizetype i = idle ? 4 : 3; i < args.size(); ++i)
        clicks.push_back(centreOf(game, args[i].toStdString()));

    SessionOptions options;
    options.game = game;
    MainWindow window(options, {});
    if (!window.start()) return 1;
    window.show();
    QWidget* view = window.centralWidget();
    QElapsedTimer clock;
    clock.start();
    PaintClock paints(clock);
    double clickedAt = 0;

    int at = kOpeningMs;
    for (QPoint p : clicks) {
        QTimer::singleShot(at, &window, [&, p] {
            paints.times.clear();
            clickedAt = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            click(view, p);
        });
        at += kBetweenClicksMs;
    }
    if (idle) {
        // Settle first: the title's theme and pictures load in the first moments.
        static double cpu0 = 0, wall0 = 0;
        QTimer::singleShot(at + 1000, &window, [&] {
            cpu0 = cpuSeconds();
            wall0 = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        });
        QTimer::singleShot(at + 1000 + seconds * 1000, &window, [&] {
            const double cpu = cpuSeconds() - cpu0;
            const double wall = static_cast<double>(clock.nsecsElapsed()) / 1e9 - wall0;
            std::printf("cpu_percent %.2f\nwall_s %.2f\n", 100.0 * cpu / wall, wall);
            QApplication::exit(0);
        });
    } else {
        view->installEventFilter(&paints);
        QTimer::singleShot(at + 3000, &window, [&] {
            std::printf("click_ms %.2f\n", clickedAt);
            for (double t : paints.times)
                std::printf("paint_ms %.2f\n", t);
            QApplication::exit(0);
        });
    }
    return QApplication::exec();
}
