// The real window with the comforts: keys, buttons and the wheel reach them, the menu opens on
// the right button, fullscreen places the client area on black, and settings are kept.
#include "comforts/Settings.h"
#include "platform/Render.h"
#include "support/Files.h"
#include "support/Harness.h"
#include "ui/GameView.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

using namespace teien;

namespace {
struct OpenWindow {
    test::TempGame game{std::filesystem::path(TEIEN_DEMO_DIR), true};
    std::unique_ptr<MainWindow> window;
    GameView* view = nullptr;
    std::filesystem::path config = game.dir().string() + ".config";
    std::optional<std::string> configWas;

    explicit OpenWindow(const std::string& story = {}, int scale = 1) {
        test::ensureApp();
        if (!story.empty()) game.write("datafile", test::gameText(story));
        if (const char* was = std::getenv("XDG_CONFIG_HOME")) configWas = was;
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        SessionOptions options;
        options.game = game.dir();
        options.readFolder = game.readFolder();
        window = std::make_unique<MainWindow>(options, std::filesystem::path(), scale);
        EXPECT_TRUE(window->start());
        window->showAsSet();
        view = window->findChild<GameView*>();
    }
    ~OpenWindow() {
        window.reset();
        if (configWas)
            setenv("XDG_CONFIG_HOME", configWas->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(config);
    }
    comforts::Reader& reader() { return *window->session().reader; }
    // Real time: the opening, the title, a new game's first page.
    void toFirstPage() {
        QTest::qWait(3300);
        const Control& button = window->session().window.NewGameImage;
        QTest::mouseClick(view, Qt::LeftButton, {},
                          QPoint(button.absLeft() + button.width / 2, button.absTop() + 5));
        QTest::qWait(50);
    }
    std::string text() { return window->session().window.Label1.caption; }
};
} // namespace

TEST(WindowComforts, FullscreenCentresTheClientOnBlackAndIsKept) {
    OpenWindow o;
    ASSERT_NE(o.view, nullptr);
    QTest::keyClick(o.view, Qt::Key_F11);
    QTest::qWait(50);
    EXPECT_TRUE(o.window->isFullScreen());
    EXPECT_EQ(o.window->size(), o.window->screen()->size());
    const QImage shot = o.view->grab().toImage();
    const QRect placed = PlacedClient(o.view->size(), false);
    ASSERT_GT(o.view->width(), placed.width());
    EXPECT_EQ(shot.pixelColor(1, o.view->height() / 2), QColor(Qt::black));
    EXPECT_NE(shot.pixelColor(placed.center()), QColor(Qt::black));
    const std::string conf = test::readFile(o.config / "teien" / "teien.conf");
    EXPECT_NE(conf.find("fullscreen=1"), std::string::npos) << conf;
    QTest::keyClick(o.view, Qt::Key_Return, Qt::AltModifier);
    QTest::qWait(50);
    EXPECT_FALSE(o.window->isFullScreen());
    EXPECT_EQ(o.view->size(), QSize(kClientWidth, kClientHeight));
}

TEST(WindowComforts, RightButtonOpensTheMenuAndItsItemsAct) {
    OpenWindow o;
    o.toFirstPage();
    QTest::mouseClick(o.view, Qt::RightButton, {}, QPoint(300, 200));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text();
    EXPECT_EQ(texts.join("|").toStdString(),
              "Backlog\tPgUp|Skip\tTab|Skip unread text|Auto\tA|Hide text\tH|Fullscreen\tF11|"
              "Volume…|Click to read on|Read aloud\tV|Copy text\tShift+C");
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
    EXPECT_FALSE(menu->actions().at(3)->isChecked());
    menu->close();
}

TEST(WindowComforts, KeysButtonsAndTheWheelReachTheComforts) {
    OpenWindow o("一頁\n.\n二頁\n.\n三頁\n.\n四頁\n.\n五頁\n.\n");
    o.toFirstPage();
    ASSERT_EQ(o.text(), "一頁\r\n");
    QTest::keyClick(o.view, Qt::Key_Space);
    QTest::keyClick(o.view, Qt::Key_Enter); // the keypad's
    EXPECT_EQ(o.text(), "三頁\r\n");
    QWheelEvent up(QPointF(300, 200), o.view->mapToGlobal(QPointF(300, 200)), {}, {0, 120},
                   Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(o.view, &up);
    EXPECT_TRUE(o.reader().backlog().isOpen());
    QTest::keyClick(o.view, Qt::Key_Escape);
    EXPECT_FALSE(o.reader().backlog().isOpen());
    QTest::mouseClick(o.view, Qt::MiddleButton, {}, QPoint(300, 200));
    EXPECT_TRUE(o.reader().hidden());
    QTest::keyClick(o.view, Qt::Key_Space);
    EXPECT_FALSE(o.reader().hidden());
    EXPECT_EQ(o.text(), "三頁\r\n");
    // Ctrl held skips, here to the page not yet read; Tab, which would move the focus between
    // widgets, toggles skipping.
    QTest::keyPress(o.view, Qt::Key_Control);
    QTest::qWait(300);
    EXPECT_EQ(o.text(), "四頁\r\n");
    QTest::keyRelease(o.view, Qt::Key_Control);
    QTest::keyClick(o.view, Qt::Key_Tab);
    EXPECT_EQ(o.reader().skipMode(), comforts::SkipMode::Read);
    EXPECT_TRUE(o.view->hasFocus());
    QTest::keyClick(o.view, Qt::Key_Tab);
    EXPECT_EQ(o.reader().skipMode(), comforts::SkipMode::Off);
    // A left click anywhere reads on in a real window.
    QTest::mouseClick(o.view, Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_EQ(o.text(), "五頁\r\n");
}

TEST(WindowComforts, TheVolumeDialogSetsTheMixerAtOnce) {
    OpenWindow o;
    o.reader().choose("volume");
    auto* voice = o.window->findChild<QSlider*>("voice");
    auto* music = o.window->findChild<QSlider*>("music");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(voice, nullptr);
    music->setValue(40);
    EXPECT_FLOAT_EQ(o.window->session().media->gains().music, 0.4f);
    o.window->findChild<QCheckBox*>("mute")->setChecked(true);
    EXPECT_FLOAT_EQ(o.window->session().media->gains().music, 0.0f);
    const std::string conf = test::readFile(o.config / "teien" / "teien.conf");
    EXPECT_NE(conf.find("volume-music=40"), std::string::npos) << conf;
    EXPECT_NE(conf.find("mute=1"), std::string::npos) << conf;
}

TEST(WindowComforts, ScreenshotsAtScaleOneAndAtTheWindowsScale) {
    OpenWindow o({}, 2);
    const std::filesystem::path pictures = o.game.dir().string() + ".pictures";
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    QTest::keyClick(o.view, Qt::Key_F12);
    unsetenv("XDG_PICTURES_DIR");
    std::vector<QSize> sizes;
    for (const auto& e : std::filesystem::directory_iterator(pictures / "teien"))
        sizes.push_back(QImage(QString::fromStdString(e.path().string())).size());
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes, (std::vector<QSize>{{662, 601}, {1324, 1202}}));
    EXPECT_TRUE(o.window->windowTitle().contains("@2x.png"));
    std::filesystem::remove_all(pictures);
}
