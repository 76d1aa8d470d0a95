// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog: a control for every setting, each change handed on at once, and a cancel
// that hands back the settings it opened with.
#include "ui/SettingsDialog.h"
#include "support/Harness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace teien;
using comforts::Settings;

TEST(SettingsDialog, EverySettingHasAControlAndChangesArriveAtOnce) {
    test::ensureApp();
    std::vector<Settings> told;
    Settings start;
    start.speechVoice = "gone voice";
    SettingsDialog dialog(
        start, {"ja-1", "ja-2"}, [&](const Settings& s) { told.push_back(s); }, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Settings");
    for (const auto& n : comforts::settingNames())
        EXPECT_NE(dialog.findChild<QWidget*>(QString::fromLatin1(n.name)), nullptr) << n.name;
    EXPECT_TRUE(told.empty()); // showing the start is no change

    dialog.findChild<QCheckBox*>("skip-unread")->setChecked(true);
    dialog.findChild<QSpinBox*>("auto-wait")->setValue(2500);
    dialog.findChild<QSlider*>("volume-voice")->setValue(35);
    auto* fit = dialog.findChild<QComboBox*>("fullscreen-fit");
    fit->setCurrentIndex(fit->findData(int(comforts::Fit::Sharp)));
    auto* voice = dialog.findChild<QComboBox*>("speech-voice");
    // The voice asked for is offered even when the engine does not list it.
    EXPECT_GE(voice->findData(QStringLiteral("gone voice")), 0);
    voice->setCurrentIndex(voice->findData(QStringLiteral("ja-2")));
    ASSERT_EQ(told.size(), 5u);
    Settings expected = start;
    expected.skipUnread = true;
    expected.autoWaitMs = 2500;
    expected.voiceVolume = 35;
    expected.fullscreenFit = comforts::Fit::Sharp;
    expected.speechVoice = "ja-2";
    EXPECT_EQ(told.back(), expected);

    // Escape takes every change back, in one.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    ASSERT_EQ(told.size(), 6u);
    EXPECT_EQ(told.back(), start);
}

TEST(SettingsDialog, TheFeedIsTakenWhenItsEditingEndsAndNamesATarget) {
    test::ensureApp();
    std::vector<Settings> told;
    SettingsDialog dialog(
        {}, {}, [&](const Settings& s) { told.push_back(s); }, nullptr);
    auto* feed = dialog.findChild<QLineEdit*>("text-feed");
    ASSERT_NE(feed, nullptr);
    feed->setText("ws:0"); // not a port
    emit feed->editingFinished();
    feed->setText("ws:9001");
    EXPECT_TRUE(told.empty()); // typing alone changes nothing
    emit feed->editingFinished();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.back().textFeed, "ws:9001");
}

TEST(SettingsDialog, TheLanguageListChoosesAtOnceAndACancelTakesItBack) {
    test::ensureApp();
    SettingsDialog dialog(
        Settings(), {}, [](const Settings&) {}, nullptr);
    EXPECT_EQ(dialog.findChild<QComboBox*>("language"), nullptr); // no packs: no list
    std::vector<std::string> chosen;
    dialog.addLanguages({{"", "原文 / Original"}, {"en", "English (en)"}, {"fr", "French (fr)"}},
                        "en", [&](const std::string& l) { chosen.push_back(l); });
    auto* list = dialog.findChild<QComboBox*>("language");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentText(), "English (en)");
    EXPECT_TRUE(chosen.empty());
    list->setCurrentIndex(0);
    list->setCurrentIndex(2);
    EXPECT_EQ(chosen, (std::vector<std::string>{"", "fr"}));
    dialog.reject();
    EXPECT_EQ(chosen.back(), "en");
}
