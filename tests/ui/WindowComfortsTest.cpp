// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real window with the comforts: keys, buttons and the wheel reach them, the menu opens on
// the right button, fullscreen places the client area on black, and settings are kept.
#include "comforts/Settings.h"
#include "platform/Render.h"
#include "support/RealWindow.h"
#include "support/Wait.h"
#include "ui/GameView.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace teien;

namespace {
using OpenWindow = test::RealWindow;

} // namespace

// The fit is set to Whole before going fullscreen so that the picture keeps a whole scale and
// leaves a border, and the black around it can be sampled. The way in is F11 and the way out is
// Alt+Return, so both shortcuts are covered by one round trip.
TEST(WindowComforts, FullscreenCentresTheClientOnBlackAndIsKept) {
    OpenWindow o;
    ASSERT_NE(o.view, nullptr);
    comforts::Settings whole = o.reader().settings();
    whole.fullscreenFit = comforts::Fit::Whole;
    o.reader().changeSettings(whole);
    QTest::keyClick(o.view, Qt::Key_F11);
    // Being fullscreen and having the screen's size are waited for together: a window system may
    // report the state before the resize arrives, and a grab taken in between would still have the
    // old size.
    ASSERT_TRUE(test::waitFor([&] {
        return o.window->isFullScreen() && o.window->size() == o.window->screen()->size();
    }));
    const QImage shot = o.view->grab().toImage();
    const QRect placed = PlacedClient(o.view->size(), o.reader().fit());
    // Without spare width the pixel at x = 1 sampled next would lie inside the game's picture, and
    // the check for black would say nothing about the border. The test therefore stops here if the
    // screen leaves none at the sides.
    ASSERT_GT(o.view->width(), placed.width());
    EXPECT_EQ(shot.pixelColor(1, o.view->height() / 2), QColor(Qt::black));
    EXPECT_NE(shot.pixelColor(placed.center()), QColor(Qt::black));
    // Read while the window is still fullscreen, so the flag has to be written when the state
    // changes and not only when the window closes.
    const std::string conf = o.conf();
    EXPECT_NE(conf.find("fullscreen=1"), std::string::npos) << conf;
    QTest::keyClick(o.view, Qt::Key_Return, Qt::AltModifier);
    EXPECT_TRUE(test::waitFor([&] {
        return !o.window->isFullScreen() && o.view->size() == QSize(kClientWidth, kClientHeight);
    }));
}

// The menu is opened three times by the right button: at rest, then with auto running, where the
// click is used up by stopping the mode, then at rest again. The state of the reader decides what
// the same click does.
TEST(WindowComforts, RightButtonOpensTheMenuAndItsItemsAct) {
    OpenWindow o;
    ASSERT_TRUE(o.toFirstPage());
    QTest::mouseClick(o.view, Qt::RightButton, {}, QPoint(300, 200));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text();
    // The whole menu is compared as one string, so a missing, added or moved entry fails here. A
    // tab within an entry parts its label from its shortcut. The order checked here is also what
    // the index 3 used for Auto below rests on.
    EXPECT_EQ(texts.join("|").toStdString(),
              "Backlog\tPgUp|Skip\tTab|Skip unread text|Auto\tA|Hide text\tH|Fullscreen\tF11|"
              "Fit: as the screen suits|Fit: whole scale|Fit: fill smoothly|Fit: sharp fill|"
              "Volume…|Settings…\tCtrl+,|"
              "Click to read on|Read aloud\tV|Copy text\tShift+C|Back a page\tBackspace|"
              "Quick save\tF5|Quick load\tF9|Continue|Saves…\tF2|Look up a word\tL|"
              "Readings over kanji|Language");
    // The fit as set, auto too, whatever auto picks on this screen.
    QStringList ticked;
    for (QAction* a : menu->actions())
        if (a->isChecked() && a->text().startsWith("Fit: ")) ticked << a->text();
    EXPECT_EQ(ticked, QStringList{"Fit: as the screen suits"});
    // Triggering the action directly does not close the popup as a real click would, so it is
    // closed by hand on the next line. Left open, it would still be the active popup when the
    // later checks ask for one.
    menu->actions().at(3)->trigger(); // Auto
    menu->close();
    EXPECT_TRUE(o.reader().autoMode());
    // While a mode runs, the right button only stops it.
    QTest::mouseClick(o.view, Qt::RightButton, {}, QPoint(300, 200));
    EXPECT_FALSE(o.reader().autoMode());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::mouseClick(o.view, Qt::RightButton, {}, QPoint(300, 200));
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // The tick is looked up in the menu just opened, so it has to show that auto was stopped by
    // the click before.
    EXPECT_FALSE(menu->actions().at(3)->isChecked());
    menu->close();
}

// Five short pages are walked with each input in turn, and the text shown tells whether an input
// read on or did something else. Every step starts from the page the last one left, so inserting
// an input that reads on shifts all the pages expected after it.
TEST(WindowComforts, KeysButtonsAndTheWheelReachTheComforts) {
    OpenWindow o("一頁\n.\n二頁\n.\n三頁\n.\n四頁\n.\n五頁\n.\n");
    ASSERT_TRUE(o.toFirstPage());
    ASSERT_EQ(o.text(), "一頁\r\n");
    QTest::keyClick(o.view, Qt::Key_Space);
    QTest::keyClick(o.view, Qt::Key_Enter); // the keypad's
    EXPECT_EQ(o.text(), "三頁\r\n");
    // The event is built by hand with a vertical angle delta of 120, which is one notch of a
    // common wheel, turned up. It needs the position both within the view and on the screen.
    QWheelEvent up(QPointF(300, 200), o.view->mapToGlobal(QPointF(300, 200)), {}, {0, 120},
                   Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(o.view, &up);
    EXPECT_TRUE(o.reader().backlog().isOpen());
    QTest::keyClick(o.view, Qt::Key_Escape);
    EXPECT_FALSE(o.reader().backlog().isOpen());
    QTest::mouseClick(o.view, Qt::MiddleButton, {}, QPoint(300, 200));
    EXPECT_TRUE(o.reader().hidden());
    // With the text hidden, Space only brings it back. The page is still the third afterwards, so
    // the same key that read on above must not do so here.
    QTest::keyClick(o.view, Qt::Key_Space);
    EXPECT_FALSE(o.reader().hidden());
    EXPECT_EQ(o.text(), "三頁\r\n");
    // Ctrl held skips, here to the page not yet read; Tab, which would move the focus between
    // widgets, toggles skipping.
    QTest::keyPress(o.view, Qt::Key_Control);
    // The wait is needed because a held Ctrl starts to skip only after a delay. The third page has
    // been seen and the fourth has not, so the skip goes one page on and rests there.
    EXPECT_TRUE(test::waitFor([&] { return o.text() == "四頁\r\n"; })) << o.text();
    QTest::keyRelease(o.view, Qt::Key_Control);
    QTest::keyClick(o.view, Qt::Key_Tab);
    // The mode is Read and not All because the setting to skip unread text is off. The focus check
    // that follows matters as much: if Qt took Tab for moving between widgets, the second Tab
    // would no longer be meant for the view.
    EXPECT_EQ(o.reader().skipMode(), comforts::SkipMode::Read);
    EXPECT_TRUE(o.view->hasFocus());
    QTest::keyClick(o.view, Qt::Key_Tab);
    EXPECT_EQ(o.reader().skipMode(), comforts::SkipMode::Off);
    // A left click anywhere reads on in a real window.
    QTest::mouseClick(o.view, Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_EQ(o.text(), "五頁\r\n");
}

// The sliders are found right after the choice, so the dialog must open without blocking the
// caller. Each change is then checked in two places: the gains the mixer uses and the settings
// that are kept.
TEST(WindowComforts, TheVolumeDialogSetsTheMixerAtOnce) {
    OpenWindow o;
    o.reader().choose("volume");
    auto* voice = o.window->findChild<QSlider*>("voice");
    auto* music = o.window->findChild<QSlider*>("music");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(voice, nullptr);
    music->setValue(40);
    // The slider counts in hundredths and the mixer in fractions, so 40 becomes 0.4. Muting then
    // brings the gain to 0 but leaves the volume itself alone: the settings still hold
    // volume-music=40 beside mute=1, so unmuting can return to it.
    EXPECT_FLOAT_EQ(o.window->session().media->gains().music, 0.4f);
    o.window->findChild<QCheckBox*>("mute")->setChecked(true);
    EXPECT_FLOAT_EQ(o.window->session().media->gains().music, 0.0f);
    const std::string conf = o.conf();
    EXPECT_NE(conf.find("volume-music=40"), std::string::npos) << conf;
    EXPECT_NE(conf.find("mute=1"), std::string::npos) << conf;
}

TEST(WindowComforts, AScaleTheScreenCannotHoldIsBroughtDownToOneItCan) {
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    // The warning is due only where twice the client's height does not fit, so a screen with more
    // room would make the rest meaningless. The failure message names the condition the test's
    // screen has to meet.
    ASSERT_LT(available.height(), 2 * kClientHeight) << "a screen too small for scale 2";
    // Capturing has to start before the window is constructed, since the warning is written while
    // it is being made, and it ends straight afterwards so that later output is not mixed in.
    testing::internal::CaptureStderr();
    test::RealWindowOptions twice;
    twice.scale = 2;
    OpenWindow o(twice);
    const std::string warned = testing::internal::GetCapturedStderr();
    EXPECT_EQ(o.view->scale(), 1);
    EXPECT_LE(o.window->height(), available.height());
    const std::string expected = "teien: the window at scale 2 does not fit the screen (" +
                                 std::to_string(available.width()) + " × " +
                                 std::to_string(available.height()) +
                                 " available): drawn at scale 1\n";
    EXPECT_NE(warned.find(expected), std::string::npos) << warned;
}

// One press of F12 has to leave exactly two pictures, one at the client's own size and one at the
// window's scale. At scale 2 the second is twice as wide and twice as high.
TEST(WindowComforts, ScreenshotsAtScaleOneAndAtTheWindowsScale) {
    OpenWindow o;
    // Larger than the test's screen holds: set as a screen that did would.
    o.view->setScale(2);
    const std::filesystem::path pictures = o.game.dir().string() + ".pictures";
    // The variable points the pictures to a folder beside the test's game folder, and it is set
    // only around the key press. That suffices because the key is handled, and both files written,
    // before keyClick returns.
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    QTest::keyClick(o.view, Qt::Key_F12);
    unsetenv("XDG_PICTURES_DIR");
    std::vector<QSize> sizes;
    for (const auto& e : std::filesystem::directory_iterator(pictures / "teien"))
        sizes.push_back(QImage(QString::fromStdString(e.path().string())).size());
    // A directory iterator gives its entries in no particular order, so the sizes are sorted by
    // width before they are compared with a fixed list.
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    const QSize client(kClientWidth, kClientHeight);
    EXPECT_EQ(sizes, (std::vector<QSize>{client, 2 * client}));
    // Named by the game's title, and told over the game, where fullscreen shows it too.
    EXPECT_TRUE(o.window->lastScreenshot().filename().string().starts_with("ヴェルモラ庭園-"));
    EXPECT_TRUE(o.window->lastScreenshot().string().ends_with("@2x.png"));
    EXPECT_TRUE(o.view->notice().contains(QString::fromUtf8("ヴェルモラ庭園-")))
        << o.view->notice().toStdString();
    std::filesystem::remove_all(pictures);
}

// Each entry is chosen twice because a dialog that opens once may still fail the second time, for
// instance when its first closing left something behind. The second round relies on the first
// having put every switch back.
TEST(WindowComforts, EveryDialogAndMenuEntryOpensTwice) {
    OpenWindow o;
    ASSERT_TRUE(o.toFirstPage());
    // The list is taken once, at the first page, and both rounds go through the same ids, whatever
    // the menu would offer later.
    const std::vector<comforts::MenuEntry> entries = o.reader().menu();
    for (int round = 0; round < 2; ++round) {
        for (const comforts::MenuEntry& e : entries) {
            SCOPED_TRACE(e.id);
            if (e.id == "read-aloud") continue; // its own test: it starts an engine
            // A load asks first, in a box of its own: it is answered No.
            QTimer answer;
            QObject::connect(&answer, &QTimer::timeout, [&] {
                for (QMessageBox* box : o.window->findChildren<QMessageBox*>())
                    if (box->isVisible()) box->reject();
            });
            // A modal box runs its own event loop inside choose(), which does not return until the
            // box is answered. Only something driven by events, such as this repeating timer, can
            // answer it from here. It is stopped once the choice is done, so it cannot dismiss a
            // box opened later.
            answer.start(50);
            o.reader().choose(e.id);
            o.window->afterEvent();
            answer.stop();
            if (e.id == "volume" || e.id == "settings" || e.id == "saves") {
                auto dialogs = o.window->findChildren<QDialog*>();
                EXPECT_TRUE(std::any_of(dialogs.begin(), dialogs.end(),
                                        [](QDialog* d) { return d->isVisible(); }));
            }
            EXPECT_TRUE(o.closeWhatOpened());
            // Entries that switch are switched back, so that the next round starts alike.
            if (e.checkable && e.id.rfind("fit-", 0) != 0) o.reader().choose(e.id);
            EXPECT_TRUE(o.closeWhatOpened());
        }
        // The version dialog, from the game's own menu.
        MenuItem* about =
            o.window->session().form.menuItem(o.window->session().form.VerData.path());
        ASSERT_NE(about, nullptr);
        o.window->session().form.chooseMenu(*about);
        o.window->afterEvent();
        // A QPointer turns null when its object is deleted. The dialog may be hidden or destroyed
        // on closing, and the wait after Escape accepts either without touching a dead object.
        QPointer<QDialog> dialog;
        ASSERT_TRUE(test::waitFor([&] {
            dialog = o.window->findChild<QDialog*>("frmAbout");
            return dialog && dialog->isVisible();
        }));
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_TRUE(test::waitFor([&] { return !dialog || !dialog->isVisible(); }));
        // The comfort menu itself, by the right button and by Escape.
        QTest::mouseClick(o.view, Qt::RightButton, {}, QPoint(300, 200));
        EXPECT_NE(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(o.closeWhatOpened());
        QTest::keyClick(o.view, Qt::Key_Escape);
        EXPECT_NE(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(o.closeWhatOpened());
    }
    // Reached only after every entry was chosen twice: nothing among them, nor any Escape, may
    // have ended the game or closed its window.
    EXPECT_FALSE(o.window->session().form.ended());
    EXPECT_TRUE(o.window->isVisible());
}

TEST(WindowComforts, LeavingFullscreenPutsTheWindowBackWhereItWas) {
    OpenWindow o;
    // Where the window system puts it: a window manager may keep it clear of its own panels.
    const QPoint before = o.window->pos();
    o.window->move(40, 30);
    // Any move away from the first position is accepted, since the window system need not grant
    // exactly (40, 30). The place it settles at is then recorded in was, and that is what leaving
    // fullscreen has to restore.
    ASSERT_TRUE(test::waitFor([&] { return o.window->pos() != before; }));
    test::settle();
    const QPoint was = o.window->pos();
    QTest::keyClick(o.view, Qt::Key_F11);
    ASSERT_TRUE(test::waitFor([&] { return o.window->isFullScreen(); }));
    EXPECT_FALSE(o.window->menuBar()->isVisible()); // until F10, Alt or the top edge
    QTest::keyClick(o.view, Qt::Key_F10);
    EXPECT_TRUE(o.window->menuBar()->isVisible());
    EXPECT_TRUE(o.closeWhatOpened());
    QTest::keyClick(o.view, Qt::Key_F11);
    EXPECT_TRUE(test::waitFor([&] { return !o.window->isFullScreen(); }));
    EXPECT_TRUE(o.window->menuBar()->isVisible());
    // The position is waited for separately from the state, because the window may leave
    // fullscreen first and be moved back a moment later.
    EXPECT_TRUE(test::waitFor([&] { return o.window->pos() == was; }))
        << o.window->pos().x() << "," << o.window->pos().y();
}

TEST(WindowComforts, LoadingMidStoryTellsThatTheStoryIsKept) {
    OpenWindow o;
    ASSERT_TRUE(o.toFirstPage()); // the page at rest, the arrow up: a story under way
    // The quick save gives F9 something to load. Without it there would be no question to read.
    QTest::keyClick(o.view, Qt::Key_F5);
    QString asked;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                asked = box->text();
                // The text is copied before the box is answered, and the answer is No, so the load
                // does not happen. The key press returns only after that, which is why asked can
                // be compared straight after the timer is stopped.
                box->button(QMessageBox::No)->click();
            }
    });
    answer.start(50);
    QTest::keyClick(o.view, Qt::Key_F9);
    answer.stop();
    EXPECT_EQ(asked.toStdString(), "Load this save? The story under way is kept in an automatic "
                                   "save: Continue takes you back to it.");
}

TEST(WindowComforts, QuittingMidStoryAsksAndNoStays) {
    OpenWindow o;
    ASSERT_TRUE(o.toFirstPage());
    // The order matters: No has to come first, as Yes ends the game and leaves nothing to ask
    // about. After No the same window is closed a second time, which also shows that the question
    // is asked again.
    for (const auto button : {QMessageBox::No, QMessageBox::Yes}) {
        // The box is modal: answered from within its own loop as soon as it is up.
        bool asked = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = true;
                box->button(button)->click();
            }
        });
        answer.start(10);
        o.window->close();
        answer.stop();
        EXPECT_TRUE(asked);
        test::settle();
        EXPECT_EQ(o.window->session().form.ended(), button == QMessageBox::Yes);
    }
}

TEST(WindowComforts, TheSettingsDialogOpensOnItsFirstControlAndTabGoesDown) {
    OpenWindow o;
    o.reader().choose("settings");
    auto* dialog = o.window->findChild<QDialog*>("settings");
    ASSERT_NE(dialog, nullptr);
    // The focus widget belongs to the active window, so it can be asked for only once the dialog
    // is active. Before that, focusWidget() could be null or still the game's view.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    // The demo has a translation: the language comes first.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->objectName().toStdString(), "language");
    QTest::keyClick(focus, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "click-advance");
    dialog->reject();
}

// This works on sizes and images alone and needs no window. For 1280 × 800 the height is the
// limit: the picture is 800 high and the width follows from the client's proportions, give or take
// a pixel of rounding. A whole scale of 2 does not fit there, so Whole stays at the client's own
// size.
TEST(WindowComforts, SharpFillIsWholeScaledThenBroughtDown) {
    const QRect placed = PlacedClient({1280, 800}, comforts::Fit::Sharp);
    EXPECT_EQ(placed.height(), 800);
    EXPECT_NEAR(placed.width(), 800 * kClientWidth / kClientHeight, 1);
    EXPECT_EQ(PlacedClient({1280, 800}, comforts::Fit::Whole).size(),
              QSize(kClientWidth, kClientHeight));
    QImage frame(kClientWidth, kClientHeight, QImage::Format_RGB32);
    frame.fill(Qt::white);
    frame.setPixelColor(10, 10, Qt::black);
    const QImage source = SharpSource(frame, placed.size());
    // Filling 800 lines takes more than scale 1, so the source is drawn at the next whole scale,
    // 2. The black pixel at (10, 10) then covers 20 to 21 both ways: (21, 21) is its last corner
    // and (22, 21) already belongs to its white neighbour.
    EXPECT_EQ(source.size(), QSize(2 * kClientWidth, 2 * kClientHeight));
    // Each pixel a 2 × 2 block: nothing blurred before the last step.
    EXPECT_EQ(source.pixelColor(21, 21), QColor(Qt::black));
    EXPECT_EQ(source.pixelColor(22, 21), QColor(Qt::white));
}

TEST(WindowComforts, TheBacklogMarkAndTheFocusFrameShowWhole) {
    std::string story;
    for (int i = 1; i <= 15; ++i)
        story += "頁" + std::to_string(i) + "\n.\n";
    OpenWindow o(story);
    ASSERT_TRUE(o.toFirstPage());
    // Fourteen presses lead from the first page to the fifteenth. PageUp then opens the backlog
    // one page back from the current one, which is why the mark reads 14/15 and not 15/15.
    for (int i = 0; i < 14; ++i)
        QTest::keyClick(o.view, Qt::Key_Space);
    QTest::keyClick(o.view, Qt::Key_PageUp);
    ASSERT_TRUE(o.reader().backlog().isOpen());
    const auto painted = o.reader().painted();
    const auto mark = std::find_if(painted.begin(), painted.end(),
                                   [](const Control* c) { return c->name == "backlogMark"; });
    ASSERT_NE(mark, painted.end());
    EXPECT_EQ((*mark)->caption, "14/15");
    // The widest mark the backlog can show fits its control on one line.
    QFont font(QString::fromUtf8(designFontFamily()));
    font.setPixelSize((*mark)->font.pixelSize);
    // The width is measured in the design font at the pixel size the mark itself uses, so changing
    // either the control's width or its font is caught here.
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(QStringLiteral("200/200")), (*mark)->width);
}

TEST(WindowComforts, TheFocusFrameIsPlainOnTheTitle) {
    OpenWindow o;
    ASSERT_TRUE(o.toTitle());
    // Nothing has the focus on the title at first. The first Down gives it to the new game
    // picture, and only then is there a control named focus among those painted.
    QTest::keyClick(o.view, Qt::Key_Down);
    EXPECT_EQ(o.reader().screenFocus(), "NewGameImage");
    const auto painted = o.reader().painted();
    const auto frame = std::find_if(painted.begin(), painted.end(),
                                    [](const Control* c) { return c->name == "focus"; });
    ASSERT_NE(frame, painted.end());
    const QImage shot = renderClient(painted);
    // The frame's left edge is sampled at half its height, away from the corners, where the top
    // and bottom lines would cross it. Going right from x the four pixels must be black, colour,
    // the same colour, black.
    const int y = (*frame)->absTop() + (*frame)->height / 2, x = (*frame)->absLeft();
    // Two lines of colour between black ones, whatever lies around.
    EXPECT_EQ(shot.pixelColor(x, y), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(x + 1, y), shot.pixelColor(x + 2, y));
    EXPECT_NE(shot.pixelColor(x + 1, y), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(x + 3, y), QColor(Qt::black));
}

namespace {
// A speech engine that is never available and does nothing when asked to speak, so the outcome
// does not depend on what is installed on the machine.
class NoVoice : public comforts::Speech {
  public:
    bool available() const override { return false; }
    void say(const std::string&) override {}
    void stop() override {}
    bool speaking() const override { return false; }
};
} // namespace

TEST(WindowComforts, ReadingAloudWithNoVoiceTellsThePlayerAndKeepsTheSetting) {
    OpenWindow o;
    ASSERT_TRUE(o.toFirstPage());
    NoVoice none;
    o.window->speechWanted();
    o.reader().setSpeech(&none);
    QTest::keyClick(o.view, Qt::Key_V);
    EXPECT_TRUE(o.view->notice().contains("espeak-ng")) << o.view->notice().toStdString();
    // The setting stays on though nothing can be spoken, and the menu entry below stays enabled
    // and ticked. The player is told why there is no voice, and the choice is not silently taken
    // back.
    EXPECT_TRUE(o.reader().settings().readAloud);
    const std::string conf = o.conf();
    EXPECT_NE(conf.find("read-aloud=1"), std::string::npos) << conf;
    const auto menu = o.reader().menu();
    const auto entry = std::find_if(menu.begin(), menu.end(), [](const comforts::MenuEntry& e) {
        return e.id == "read-aloud";
    });
    ASSERT_NE(entry, menu.end());
    EXPECT_TRUE(entry->enabled);
    EXPECT_TRUE(entry->checked);
    // The reader holds a plain pointer to none, which is destroyed before the window because it
    // was declared after it. Clearing the pointer keeps the window's teardown from reaching a dead
    // object.
    o.reader().setSpeech(nullptr);
}

TEST(WindowComforts, AfterAPadTheMenuNamesItsButtons) {
    OpenWindow o;
    ASSERT_TRUE(o.toFirstPage());
    // The menu is asked for anew on each call, so the name returned follows the device used last.
    // An entry that is not there gives "?", which matches no expected name and fails visibly.
    auto keyOf = [&](const char* id) {
        for (const comforts::MenuEntry& e : o.reader().shownMenu())
            if (e.id == id) return std::string(e.key);
        return std::string("?");
    };
    EXPECT_EQ(keyOf("auto"), "A");
    o.reader().setPadStyle(comforts::PadStyle::PlayStation);
    // It is the press on the pad that changes the names. Auto goes from the key A to Square, the
    // PlayStation name of the button it has by default, and the next key on the keyboard changes
    // it back.
    o.reader().pad("DpadDown", true);
    o.reader().pad("DpadDown", false);
    EXPECT_EQ(keyOf("auto"), "Square");
    EXPECT_EQ(keyOf("backlog"), "L1");
    QTest::keyClick(o.view, Qt::Key_Down);
    EXPECT_EQ(keyOf("auto"), "A");
}

TEST(WindowComforts, APadWorksTheSettingsDialog) {
    OpenWindow o;
    QPointer<QDialog> dialog = o.openSettings();
    ASSERT_FALSE(dialog.isNull());
    auto* first = dialog->findChild<QCheckBox*>("click-advance");
    auto* second = dialog->findChild<QCheckBox*>("skip-unread");
    first->setFocus();
    // Pad input given to the window is meant for whatever window is active. If the dialog were
    // not, the presses below would work the game instead.
    ASSERT_EQ(QApplication::activeWindow(), dialog.data());
    o.window->padInput("DpadDown");
    EXPECT_TRUE(second->hasFocus());
    o.window->padInput("A");
    EXPECT_TRUE(second->isChecked());
    // The change is in force while the dialog is still open, and B then takes it back. Both halves
    // are needed: checking only the end would also pass if A had done nothing.
    EXPECT_TRUE(o.reader().settings().skipUnread);
    o.window->padInput("B");
    EXPECT_TRUE(test::waitFor([&] { return dialog.isNull() || !dialog->isVisible(); }));
    EXPECT_FALSE(o.reader().settings().skipUnread); // B cancels, as Escape does
}

TEST(WindowComforts, AMenuOpenedByThePadsBNamesThePadsButtons) {
    OpenWindow o;
    ASSERT_TRUE(o.toFirstPage());
    ASSERT_TRUE(o.activate());
    o.window->padInput("B");
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << a->text();
    EXPECT_TRUE(o.closeWhatOpened());
    // By default auto is on the pad's X, while on the keyboard it is on the key A. Finding X shows
    // that the menu was labelled for the device that opened it.
    EXPECT_TRUE(texts.contains(QStringLiteral("Auto\tX"))) << texts.join('|').toStdString();
}

TEST(WindowComforts, APadMapsItsOwnButtonsOnTheSettingsPadPage) {
    OpenWindow o;
    QPointer<QDialog> dialog = o.openSettings();
    ASSERT_FALSE(dialog.isNull());
    dialog->findChild<QCheckBox*>("click-advance")->setFocus();
    ASSERT_EQ(QApplication::activeWindow(), dialog.data());
    // Up to the pages' tabs (above the language list the demo has), right to the pad's page,
    // down its actions to auto.
    for (int i = 0; i < 3 && !qobject_cast<QTabBar*>(QApplication::focusWidget()); ++i)
        o.window->padInput("DpadUp");
    ASSERT_TRUE(qobject_cast<QTabBar*>(QApplication::focusWidget()));
    o.window->padInput("DpadRight");
    for (int i = 0; i < 4; ++i)
        o.window->padInput("DpadDown");
    auto* autoRow = dialog->findChild<QPushButton*>("pad-auto");
    ASSERT_TRUE(autoRow->hasFocus());
    EXPECT_EQ(autoRow->text(), "X");
    // A chooses the action, the next button is its own: A, which reading on gave up for X.
    o.window->padInput("A");
    // The first A only presses the focused row, which then shows that it is waiting. Had that same
    // press also been taken as the answer, the second A would start a new wait and not assign
    // anything.
    EXPECT_NE(autoRow->text(), "X");
    o.window->padInput("A");
    const auto button = [&](const char* id) {
        return o.reader().settings().pad[std::size_t(comforts::padActionIndex(id))];
    };
    EXPECT_EQ(button("auto"), "A");
    EXPECT_EQ(button("read-on"), "X");
    EXPECT_EQ(autoRow->text(), "A");
    EXPECT_EQ(dialog->findChild<QPushButton*>("pad-read-on")->text(), "X");
    EXPECT_TRUE(dialog->isVisible());
    // Accepting keeps the new buttons, where rejecting would restore the old ones. The dialog has
    // to be gone before the pad is used again, so that its input reaches the game.
    dialog->accept();
    ASSERT_TRUE(test::waitFor([&] { return dialog.isNull() || !dialog->isVisible(); }));

    // The game now: A toggles auto, X reads on, and the menu names them so.
    ASSERT_TRUE(o.toFirstPage());
    const std::string first = o.text();
    o.window->padInput("X");
    EXPECT_NE(o.text(), first);
    o.window->padInput("A");
    EXPECT_TRUE(o.reader().autoMode());
    const auto menu = o.reader().shownMenu();
    const auto entry = std::find_if(menu.begin(), menu.end(),
                                    [](const comforts::MenuEntry& e) { return e.id == "auto"; });
    ASSERT_NE(entry, menu.end());
    EXPECT_STREQ(entry->key, "A");
}

TEST(WindowComforts, AltAloneOpensTheMenuBarAndAltReturnStillGoesFullscreen) {
    OpenWindow o;
    ASSERT_TRUE(o.toTitle());
    ASSERT_TRUE(o.activate());
    QTest::keyPress(o.view, Qt::Key_Alt);
    // The menu bar opens when Alt is released with no other key pressed in between. In the second
    // half Return comes while Alt is down, which makes it a chord, so the release that follows
    // must open nothing.
    QTest::keyRelease(o.view, Qt::Key_Alt);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // The first menu that can open: "システム" is shut until the first title screen is left.
    EXPECT_EQ(menu->title(), QString::fromUtf8("設定"));
    EXPECT_TRUE(o.closeWhatOpened());
    ASSERT_TRUE(o.activate());
    QTest::keyPress(o.view, Qt::Key_Alt);
    QTest::keyClick(o.view, Qt::Key_Return, Qt::AltModifier);
    QTest::keyRelease(o.view, Qt::Key_Alt);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(o.reader().fullscreen());
}

TEST(WindowComforts, ATexthookerPageReadsThePagesAsTheyAreShown) {
    int port = 0;
    {
        // Listening without naming a port lets the system pick a free one. The probe is closed at
        // the end of this block, because the window's own server could not listen on the port
        // while it is held.
        QTcpServer probe; // a port free now
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    test::RealWindowOptions fed;
    fed.story = "一頁\n.\n二頁　です\n.\n三頁\n.\n";
    fed.textFeed = "ws:" + std::to_string(port);
    OpenWindow o(fed);
    QWebSocket client;
    QStringList received;
    QObject::connect(&client, &QWebSocket::textMessageReceived,
                     [&](const QString& m) { received << m; });
    // By address: a build chroot may have no /etc/hosts to name localhost.
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
    // The client has to be connected before the story starts, or the first page would be sent with
    // nobody there to receive it.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }, 5000));
    ASSERT_TRUE(o.toFirstPage());
    QTest::keyClick(o.view, Qt::Key_Space);
    QTest::keyClick(o.view, Qt::Key_PageUp);
    // Three messages come from two pages: the first page, the second after Space, and the first
    // again when PageUp opens the backlog one page back. They carry no line end, though the game's
    // text has one, and the wide space inside the second page is kept.
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }, 5000));
    EXPECT_EQ(received, (QStringList{QString::fromUtf8("一頁"), QString::fromUtf8("二頁　です"),
                                     QString::fromUtf8("一頁")}));
}

TEST(WindowComforts, CtrlCommaOpensTheSettingsAndSkipsNothing) {
    OpenWindow o("一頁\n.\n二頁\n.\n三頁\n.\n");
    ASSERT_TRUE(o.toFirstPage());
    QTest::keyClick(o.view, Qt::Key_Space);
    QTest::keyClick(o.view, Qt::Key_Space);
    Form& w = o.window->session().form;
    // The pages were all seen before the new game starts, so a hold of Ctrl would have something
    // to skip. On unread pages the skip would stay put anyway and the check below would prove
    // nothing.
    w.chooseMenu(w.NewGame);
    o.window->afterEvent();
    ASSERT_EQ(o.text(), "一頁\r\n"); // read before: Ctrl held alone would skip it
    QTest::keyPress(o.view, Qt::Key_Control);
    // The comma alone: Ctrl stays down, and its release goes to the dialog.
    QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, Qt::ControlModifier, QStringLiteral(","));
    const std::int64_t pressed = o.window->now();
    QApplication::sendEvent(o.view, &comma);
    // A chord, not a hold: the hold's timer is stopped, and stays so past the moment it would
    // have started a skip, by the window's own clock.
    const auto timers = w.comfortTimers;
    const auto hold = std::find_if(timers.begin(), timers.end(),
                                   [](const Timer* t) { return t->name == "SkipHold"; });
    ASSERT_NE(hold, timers.end());
    EXPECT_FALSE((*hold)->enabled);
    // Twice the hold's interval has to pass on the clock of the window. The moment was noted
    // before the comma was sent, so a timer still running would have fired by then.
    ASSERT_TRUE(test::waitFor([&] { return o.window->now() > pressed + 2 * (*hold)->interval; }));
    test::settle();
    EXPECT_FALSE((*hold)->enabled);
    EXPECT_EQ(o.text(), "一頁\r\n");
    EXPECT_EQ(o.reader().skipMode(), comforts::SkipMode::Off);
    QDialog* settings = o.window->findChild<QDialog*>("settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    QTest::keyRelease(settings, Qt::Key_Control);
    EXPECT_TRUE(o.closeWhatOpened());
}

TEST(WindowComforts, ADialogAMenuOrAnotherWindowStopsASkipAtOnce) {
    std::string story;
    for (int i = 1; i <= 200; ++i)
        story += std::to_string(i) + "\n.\n";
    // One way of taking the keys from the game, with the name shown when it fails. Each case gets
    // a window of its own but shares the widget other, which is hidden again at the end of each
    // round.
    struct Case {
        const char* name;
        std::function<void(OpenWindow&)> open;
    };
    QWidget other;
    const Case cases[] = {
        {"a dialog", [](OpenWindow& o) { o.reader().choose("volume"); }},
        {"a menu", [](OpenWindow& o) { o.window->showComfortMenu(); }},
        {"another window",
         [&other](OpenWindow&) {
             other.show();
             other.activateWindow();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWindow o(story);
        ASSERT_TRUE(o.toFirstPage());
        ASSERT_TRUE(o.activate());
        comforts::Settings all = o.reader().settings();
        // None of the pages has been read, so without this Tab would start the mode Read, which
        // stops at the first unread page. With it the skip runs on through the story and something
        // has to stop it.
        all.skipUnread = true;
        o.reader().changeSettings(all);
        QTest::keyClick(o.view, Qt::Key_Tab);
        ASSERT_EQ(o.reader().skipMode(), comforts::SkipMode::All);
        c.open(o);
        o.window->afterEvent();
        // Skipping all 200 pages takes six seconds: it stops as soon as the keys go elsewhere.
        ASSERT_TRUE(test::waitFor([&] {
            return QApplication::activePopupWidget() ||
                   QApplication::activeWindow() != o.window.get();
        }));
        EXPECT_EQ(o.reader().skipMode(), comforts::SkipMode::Off);
        // Skipping also ends by itself on the last page. Not being on page 200 shows that it was
        // the loss of the keys that stopped it.
        EXPECT_NE(o.text(), "200\r\n");
        other.hide();
        EXPECT_TRUE(o.closeWhatOpened());
    }
}

// The bar is left in two ways, by choosing its entry and by Escape. After either no entry may stay
// highlighted, or the next arrow key would go to the bar and not to the title screen.
TEST(WindowComforts, TheMenuBarByKeysKeepsTheKeysAndLeavesNothingActiveWhenItCloses) {
    OpenWindow o;
    ASSERT_TRUE(o.toTitle());
    QMenuBar* bar = o.window->menuBar();
    const auto press = [&](Qt::Key key) {
        // Where a real key goes: the open menu, else the widget with the focus.
        QWidget* to = QApplication::activePopupWidget();
        if (!to) to = QApplication::focusWidget();
        if (!to) to = o.view;
        QTest::keyClick(to, key);
    };
    ASSERT_TRUE(o.activate());
    Form& w = o.window->session().form;
    // "システム" is shut on the first title: F10 opens "設定", Right goes to the version entry.
    press(Qt::Key_F10);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    press(Qt::Key_Right);
    // The version entry has no menu beneath it, so moving onto it closes the open popup and leaves
    // only the highlight on the bar. This is the state in which keys could slip through to the
    // game, and the two presses of Down probe it.
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->text(), QString::fromUtf8("バージョン情報"));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(o.reader().screenFocus(), ""); // the title's focus did not move
    press(Qt::Key_Return);
    EXPECT_NE(w.st.LoadMode, True);
    EXPECT_TRUE(w.frmAbout.loaded); // Return chose the highlighted entry
    EXPECT_EQ(bar->activeAction(), nullptr);
    QPointer<QDialog> about = o.window->findChild<QDialog*>("frmAbout");
    ASSERT_NE(about, nullptr);
    QTest::keyClick(about, Qt::Key_Escape);
    ASSERT_TRUE(test::waitFor([&] { return !about || !about->isVisible(); }));
    // Alt opens the bar as F10 does; Escape closes it whole.
    ASSERT_TRUE(o.activate());
    QTest::keyPress(o.view, Qt::Key_Alt);
    QTest::keyRelease(o.view, Qt::Key_Alt);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_FALSE(bar->hasFocus());
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // The same key that left the title's focus alone while the bar was active now moves it, from
    // nothing to the first picture.
    EXPECT_EQ(o.reader().screenFocus(), "NewGameImage"); // the game has the keys again
}

// The entries under the bar's titles are made once the first picture is up, or at once for a
// menu opened before that, and show the game's checks from the start.
TEST(WindowComforts, TheMenusAreFilledAfterTheFirstPictureOrWhenOneOpensBefore) {
    // The two rounds cover the two ways the menus get filled. Opening one early must fill it on
    // the spot, so its size is checked without a wait. Otherwise the entries come by themselves
    // once events have been handled, and are waited for.
    for (const bool openFirst : {true, false}) {
        OpenWindow o;
        const Form& w = o.window->session().form;
        QMenu* config = o.window->menuBar()->actions()[1]->menu();
        ASSERT_NE(config, nullptr);
        EXPECT_TRUE(config->actions().isEmpty()) << "nothing is painted yet";
        if (openFirst) {
            // popup() returns at once, unlike exec(), so the entries can be counted and the menu
            // closed from here.
            config->popup(QPoint(0, 0));
            EXPECT_EQ(config->actions().size(), 3);
            config->close();
        } else {
            EXPECT_TRUE(test::waitFor([&] { return !config->actions().isEmpty(); }));
        }
        QMenu* sound = config->actions()[0]->menu();
        ASSERT_NE(sound, nullptr);
        ASSERT_EQ(sound->actions().size(), 2);
        EXPECT_EQ(sound->actions()[0]->isChecked(), w.SEOn.checked);
        EXPECT_EQ(sound->actions()[1]->isChecked(), w.SEOff.checked);
        // Comparing the ticks with the game's would also pass if neither were set. One of the two
        // has to be on, so at least one real tick must have been carried over.
        EXPECT_TRUE(w.SEOn.checked || w.SEOff.checked);
    }
}
