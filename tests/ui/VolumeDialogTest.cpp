// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/VolumeDialog.h"
#include "support/Harness.h"
#include "ui/Translations.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace teien {
// Checks that the volume dialog shows the volumes it is given, reports each change as a complete
// set, takes its captions from the installed translation and marks the slider that has the
// keyboard focus. The tests find the controls by object name and work them as a user would,
// collecting what the callback is told. This printer lets a failed comparison read as "30/70/90
// muted" instead of raw bytes; GoogleTest finds it by the argument's namespace, so it has to stay
// in teien.
void PrintTo(const Volumes& v, std::ostream* os) {
    *os << v.music << "/" << v.effects << "/" << v.voice << (v.mute ? " muted" : "");
}
} // namespace teien

using namespace teien;

namespace {

// The caption the form shows beside a widget.
QString captionOf(QWidget* field) {
    // The label belongs to the form layout, not to the field, so it is looked up from the parent's
    // layout. With no form or no label the result is an empty string, which fails the caption
    // comparison instead of crashing.
    auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
    auto* label = form ? qobject_cast<QLabel*>(form->labelForField(field)) : nullptr;
    return label ? label->text() : QString();
}

TEST(VolumeDialog, ShowsTheStartAndTellsEveryChangeWhole) {
    test::ensureApp();
    std::vector<Volumes> told;
    VolumeDialog dialog(
        {30, 60, 90, true}, [&](const Volumes& v) { told.push_back(v); }, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Volume");
    EXPECT_FALSE(dialog.isModal());

    const struct {
        const char* name;
        const char* caption;
        int start;
    } sliders[] = {
        {"music", "Music", 30}, {"effects", "Sound effects", 60}, {"voice", "Voice", 90}};
    for (const auto& s : sliders) {
        auto* slider = dialog.findChild<QSlider*>(s.name);
        ASSERT_NE(slider, nullptr) << s.name;
        EXPECT_EQ(slider->value(), s.start) << s.name;
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), 100);
        EXPECT_EQ(captionOf(slider), s.caption);
    }
    auto* mute = dialog.findChild<QCheckBox*>("mute");
    ASSERT_NE(mute, nullptr);
    EXPECT_TRUE(mute->isChecked());
    EXPECT_EQ(mute->text(), "Mute");
    // Setting the controls to their start values must not count as a change.
    EXPECT_TRUE(told.empty());

    // A page step is 10, so effects goes from 60 to 70. Unlike setValue, triggerAction takes the
    // path of a user's action on the slider.
    dialog.findChild<QSlider*>("effects")->triggerAction(QSlider::SliderPageStepAdd);
    mute->click();
    dialog.findChild<QSlider*>("music")->triggerAction(QSlider::SliderToMinimum);
    // Each report carries all four values and keeps the earlier changes: effects to 70, then mute
    // off, then music to 0.
    const std::vector<Volumes> want = {{30, 70, 90, true}, {30, 70, 90, false}, {0, 70, 90, false}};
    EXPECT_EQ(told, want);
    EXPECT_EQ(dialog.volumes(), want.back());
}

// The captions are the catalogue's: each source text has its Japanese.
TEST(VolumeDialog, SpeaksTheSystemsLanguage) {
    test::ensureApp();
    const struct {
        QLocale::Language language;
        QStringList captions; // title, music, effects, voice, mute
    } cases[] = {
        {QLocale::English, {"Volume", "Music", "Sound effects", "Voice", "Mute"}},
        {QLocale::Japanese, {"音量", "音楽", "効果音", "音声", "ミュート"}},
    };
    for (const auto& c : cases) {
        // The language goes in before the dialog is built, and each case builds a new one, so no
        // caption is left from the case before.
        InstallTranslations(*QCoreApplication::instance(), QLocale(c.language));
        VolumeDialog dialog({}, nullptr, nullptr);
        const QStringList shown = {dialog.windowTitle(),
                                   captionOf(dialog.findChild<QSlider*>("music")),
                                   captionOf(dialog.findChild<QSlider*>("effects")),
                                   captionOf(dialog.findChild<QSlider*>("voice")),
                                   dialog.findChild<QCheckBox*>("mute")->text()};
        EXPECT_EQ(shown, c.captions);
    }
    // The application is shared with the other tests, which compare English captions.
    InstallTranslations(*QCoreApplication::instance(), QLocale(QLocale::English));
}

} // namespace

TEST(VolumeDialog, TheSliderWithTheKeyboardFocusShowsIt) {
    test::ensureApp();
    VolumeDialog dialog({30, 60, 90, false}, {}, nullptr);
    dialog.show();
    dialog.activateWindow();
    // A widget gets the keyboard focus only in an active window, so the steps below depend on this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* music = dialog.findChild<QSlider*>("music");
    auto* effects = dialog.findChild<QSlider*>("effects");
    // The focus starts on effects, so that music is first grabbed without it; Backtab then moves
    // it back one slider.
    effects->setFocus(Qt::TabFocusReason);
    const QImage without = music->grab().toImage();
    QTest::keyClick(effects, Qt::Key_Backtab);
    ASSERT_TRUE(music->hasFocus());
    // A frame all round it, not only the handle's outline: seen at a glance.
    const QImage with = music->grab().toImage();
    ASSERT_EQ(with.size(), without.size());
    int changed = 0, ring = 0;
    // Only the outer two pixels on each side count. A grab of 100 by 20 would have a ring of 2000
    // - 96 * 16 = 464 pixels, of which more than 232 must change.
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (x < 2 || y < 2 || x >= with.width() - 2 || y >= with.height() - 2) {
                ++ring;
                changed += with.pixel(x, y) != without.pixel(x, y);
            }
    EXPECT_GT(changed, ring / 2) << changed << " of " << ring;
}
