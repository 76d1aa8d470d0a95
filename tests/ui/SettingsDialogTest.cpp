// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog: a control for every setting, each change handed on at once, and a cancel
// that hands back the settings it opened with.
#include "ui/SettingsDialog.h"
#include "support/Harness.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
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

TEST(SettingsDialog, TheAnkiDeckAndNoteTypeAreTakenAsNames) {
    test::ensureApp();
    std::vector<Settings> told;
    SettingsDialog dialog(
        {}, {}, [&](const Settings& s) { told.push_back(s); }, nullptr);
    struct Case {
        const char* control;
        QString typed;
        std::string Settings::*field;
        std::string taken; // "": not taken
    };
    const Case cases[] = {
        {"anki-deck", "  Japanese::Mining ", &Settings::ankiDeck, "Japanese::Mining"},
        {"anki-deck", "", &Settings::ankiDeck, ""},
        {"anki-deck", "Japanese::Mining", &Settings::ankiDeck, ""}, // the same: no change
        {"anki-note-type", QString::fromUtf8("文"), &Settings::ankiNoteType, "文"},
        {"anki-note-type", " ", &Settings::ankiNoteType, ""},
    };
    for (const Case& c : cases) {
        auto* edit = dialog.findChild<QLineEdit*>(c.control);
        ASSERT_NE(edit, nullptr) << c.control;
        const std::size_t before = told.size();
        edit->setText(c.typed);
        EXPECT_EQ(told.size(), before) << c.control; // typing alone changes nothing
        emit edit->editingFinished();
        ASSERT_EQ(told.size(), before + (c.taken.empty() ? 0 : 1)) << c.typed.toStdString();
        if (!c.taken.empty()) {
            EXPECT_EQ(told.back().*c.field, c.taken);
        }
    }
    EXPECT_EQ(dialog.findChild<QLineEdit*>("anki-deck")->text(), "Japanese::Mining");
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

namespace {
std::size_t action(const char* id) {
    return std::size_t(comforts::padActionIndex(id));
}
} // namespace

TEST(SettingsDialog, ThePadPageAssignsTheButtonPressedAndSwapsIt) {
    test::ensureApp();
    std::vector<Settings> told;
    SettingsDialog dialog(
        Settings(), {}, [&](const Settings& s) { told.push_back(s); }, nullptr);
    auto* autoRow = dialog.findChild<QPushButton*>("pad-auto");
    auto* readOn = dialog.findChild<QPushButton*>("pad-read-on");
    ASSERT_NE(autoRow, nullptr);
    ASSERT_NE(readOn, nullptr);
    EXPECT_EQ(autoRow->text(), "X");
    EXPECT_EQ(readOn->text(), "A");
    EXPECT_EQ(dialog.findChild<QPushButton*>("pad-quick-save")->text(), "None");
    // Back a page has no button of its own: the d-pad's left with the backlog's held.
    EXPECT_EQ(dialog.findChild<QPushButton*>("pad-back")->text(), QString::fromUtf8("LB + ←"));
    // Nothing waits: a button is worked as a key.
    EXPECT_FALSE(dialog.padButton("A", true));
    EXPECT_FALSE(dialog.padButton("A", false));

    autoRow->click();
    EXPECT_EQ(dialog.listening(), int(action("auto")));
    EXPECT_EQ(autoRow->text(), "Press a pad button…");
    EXPECT_FALSE(dialog.padButton("DpadDown", true)); // the d-pad still moves
    EXPECT_TRUE(dialog.padButton("A", true));
    EXPECT_EQ(dialog.listening(), -1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.back().pad[action("auto")], "A");
    EXPECT_EQ(told.back().pad[action("read-on")], "X");
    EXPECT_EQ(autoRow->text(), "A");
    EXPECT_EQ(readOn->text(), "X");

    // Start stops the wait and changes nothing.
    readOn->click();
    EXPECT_TRUE(dialog.padButton("Start", true));
    EXPECT_EQ(dialog.listening(), -1);
    EXPECT_EQ(told.size(), 1u);

    // A button no action had: the action that gives it up is left with none.
    dialog.findChild<QPushButton*>("pad-quick-save")->click();
    EXPECT_TRUE(dialog.padButton("Back", true));
    EXPECT_EQ(told.back().pad[action("quick-save")], "Back");
    dialog.findChild<QPushButton*>("pad-quick-load")->click();
    EXPECT_TRUE(dialog.padButton("Back", true));
    EXPECT_EQ(told.back().pad[action("quick-load")], "Back");
    EXPECT_EQ(told.back().pad[action("quick-save")], "");

    dialog.setPadStyle(comforts::PadStyle::PlayStation);
    EXPECT_EQ(autoRow->text(), "Cross");
    EXPECT_EQ(dialog.findChild<QPushButton*>("pad-skip")->text(), "R1");

    dialog.findChild<QPushButton*>("pad-defaults")->click();
    EXPECT_EQ(told.back().pad, comforts::defaultPadMap());
    EXPECT_EQ(autoRow->text(), "Square");
}

TEST(SettingsDialog, ThePadPageIsWorkedByKeys) {
    test::ensureApp();
    std::vector<Settings> told;
    SettingsDialog dialog(
        Settings(), {}, [&](const Settings& s) { told.push_back(s); }, nullptr);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const auto press = [&](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    // The dialog opens on its first setting; the pages' tabs are just above it.
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "click-advance");
    press(Qt::Key_Backtab);
    press(Qt::Key_Right);
    EXPECT_EQ(dialog.findChild<QTabWidget*>("pages")->currentWidget()->objectName(), "pad-page");
    press(Qt::Key_Tab);
    auto* readOn = dialog.findChild<QPushButton*>("pad-read-on");
    ASSERT_EQ(QApplication::focusWidget(), readOn);
    // Space waits for a pad button; Escape stops the wait, not the dialog.
    press(Qt::Key_Space);
    EXPECT_EQ(dialog.listening(), int(action("read-on")));
    press(Qt::Key_Escape);
    EXPECT_EQ(dialog.listening(), -1);
    EXPECT_TRUE(dialog.isVisible());
    // Delete leaves the action without a button.
    press(Qt::Key_Delete);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().pad[action("read-on")], "");
    EXPECT_EQ(readOn->text(), "None");
    // Waiting ends where the focus leaves.
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    EXPECT_EQ(dialog.listening(), -1);
    EXPECT_EQ(readOn->text(), "None");
    // Escape then takes every change back.
    press(Qt::Key_Escape);
    EXPECT_EQ(told.back(), Settings());
}
