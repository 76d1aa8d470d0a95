// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player under a Wayland compositor of its own (weston, headless): with the wayland
// platform plug-in and its window shown, it plays the demo to the first choice, and the picture
// there is the one drawn offscreen. TEIEN_PROGRAM names another program to run the same way (an
// installed or bundled teien); it brings its own plug-ins and modules.
#include "platform/Render.h"
#include "support/Command.h"
#include "support/Files.h"
#include "support/Harness.h"
#include "support/Weston.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLibraryInfo>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_set>

namespace fs = std::filesystem;
using namespace teien;

namespace {

const char* otherProgram() {
    const char* p = std::getenv("TEIEN_PROGRAM");
    return p && *p ? p : nullptr;
}

bool waylandPlugin() {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms");
    return !platforms.entryList({"libqwayland-*.so"}, QDir::Files).isEmpty();
}

std::size_t colours(const QImage& image) {
    std::unordered_set<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            seen.insert(image.pixel(x, y));
    return seen.size();
}

// The share of pixels off by more than a little in some channel: another font renderer may
// shade the edges of letters differently, never move them.
double differing(const QImage& a, const QImage& b) {
    long n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::abs(qRed(p) - qRed(q)) > 32 || std::abs(qGreen(p) - qGreen(q)) > 32 ||
                 std::abs(qBlue(p) - qBlue(q)) > 32;
        }
    return double(n) / (double(a.width()) * a.height());
}

// What the program wrote on standard error but the requests and events WAYLAND_DEBUG traces.
std::string withoutRequests(const std::string& log) {
    std::istringstream lines(log);
    std::string out;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("[", 0) != 0) out += line + "\n";
    return out;
}

const std::string kToFirstChoice = test::kNewGame + "wait 2500\n" + test::readOn(30) +
                                   "expect imgSel(0) visible 1\n"
                                   "expect lblSel(0) caption \"温室へ行ってみる\"\n"
                                   "expect lblSel(1) caption \"灯籠の小道を歩く\"\n"
                                   "screenshot choice.png\n";

} // namespace

TEST(Wayland, TheDemoReachesItsFirstChoiceUnderWeston) {
    if (test::Weston::program().empty()) GTEST_SKIP() << "weston is not installed";
    // A program named by TEIEN_PROGRAM brings its own plug-ins: one missing there is a fault.
    if (!otherProgram() && !waylandPlugin())
        GTEST_SKIP() << "Qt's wayland platform plug-in is not installed";
    test::Weston weston;
    ASSERT_TRUE(weston.start()) << weston.failure();

    test::TempGame game(fs::path(TEIEN_DEMO_DIR), true);
    const fs::path play = weston.folder() / "play", home = play / "home";
    fs::create_directories(home);
    std::ofstream(play / "choice.script", std::ios::binary) << kToFirstChoice;
    const std::string h = test::shellQuoted(home);
    // Nothing to fall back to: no X display, and a wayland plug-in that cannot connect aborts.
    // Under ASan no leak check: the plug-in's libraries are unloaded before it and could not be
    // named in a suppression; leaks of our own are the other tests' to find. What the program
    // asks of the compositor goes to a log of its own.
    const std::string program = otherProgram() ? otherProgram() : TEIEN_BINARY;
    const fs::path log = play / "client.log";
    const auto r = test::runCommand(
        std::string("env -u DISPLAY -u WAYLAND_SOCKET ") +
        (otherProgram() ? "-u TEIEN_MODULE_DIR " : "") +
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" QT_QPA_PLATFORM=wayland "
        "WAYLAND_DEBUG=client " +
        weston.environment() + " HOME=" + h + " XDG_CONFIG_HOME=" + h +
        "/config XDG_DATA_HOME=" + h + "/data XDG_CACHE_HOME=" + h + "/cache timeout -k 5 60 " +
        test::shellQuoted(program) + " --game " + test::shellQuoted(game.dir()) + " --script " +
        test::shellQuoted(play / "choice.script") + " --window 2>" + test::shellQuoted(log));
    const std::string client = test::readFile(log);
    // 1 is an expect that failed: the choice was not reached.
    ASSERT_EQ(r.status, 0) << r.output << withoutRequests(client);
    // A window the compositor was handed pictures for, whose desktop entry (and with it the
    // icon) it finds by the app id.
    EXPECT_NE(client.find(".attach(wl_buffer@"), std::string::npos) << "nothing shown";
    EXPECT_NE(client.find("set_app_id(\"" TEIEN_APP_ID "\")"), std::string::npos)
        << "no app id " TEIEN_APP_ID;

    const QImage shot(QString::fromStdString((play / "choice.png").string()));
    ASSERT_FALSE(shot.isNull()) << "no screenshot: " << r.output << withoutRequests(client);
    ASSERT_EQ(shot.width(), kClientWidth);
    ASSERT_EQ(shot.height(), kClientHeight);
    EXPECT_GT(colours(shot), 1000u) << "a blank picture";
    test::TempGame same(fs::path(TEIEN_DEMO_DIR), true);
    const auto offscreen = test::runScript(same, kToFirstChoice);
    ASSERT_EQ(offscreen.status, 0) << offscreen.errors;
    const QImage drawn(QString::fromStdString((same / "choice.png").string()));
    EXPECT_LT(differing(shot, drawn), 0.01);
}
