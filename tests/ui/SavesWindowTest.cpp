// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SavesWindow.h"

#include "support/Harness.h"
#include "support/Wait.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace teien;

namespace {
// Drives the saves window through its keys and buttons and checks the action strings it hands to
// its callback. Both tests feed it the ten entries made here, whose order is the row order: quick
// at row 0, auto1 to auto3 at rows 1 to 3, slot1 to slot6 at rows 4 to 9. Three of them load:
// quick, auto1 and slot2; auto2 is damaged and the rest are empty. Ages count back from one time,
// so auto1 at 5 minutes is the newest that loads, although auto2 at 1 minute is newer.
std::vector<comforts::SaveEntry> entries() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::vector<comforts::SaveEntry> out;
    const auto add = [&](const char* name, bool present, bool loadable, int minutesAgo,
                         const char* problem = "") {
        comforts::SaveEntry e;
        e.name = name;
        e.present = present;
        e.loadable = loadable;
        // An absent entry is given no date, so the 0 minutes passed for auto3 do not make it the
        // newest.
        if (present) e.date = now.addSecs(-60 * minutesAgo);
        e.line = present ? "一頁" : "";
        e.problem = problem;
        out.push_back(e);
    };
    add("quick", true, true, 30);
    add("auto1", true, true, 5); // the newest
    add("auto2", true, false, 1, "This save is damaged and cannot be loaded.");
    add("auto3", false, false, 0);
    for (int slot = 1; slot <= 6; ++slot)
        add(("slot" + std::to_string(slot)).c_str(), slot == 2, slot == 2, 60);
    return out;
}
} // namespace

TEST(SavesWindow, KeysPickASaveAndOnlyALoadableOneLoads) {
    test::ensureApp();
    QWidget parent;
    std::vector<std::string> acts;
    auto* window = new SavesWindow(
        entries(), false, [&](const std::string& a) { acts.push_back(a); }, &parent);
    window->show();
    auto* list = window->findChild<QListWidget*>("list");
    auto* load = window->findChild<QPushButton*>("load");
    ASSERT_TRUE(list && load);
    EXPECT_EQ(list->count(), 10);
    // The second argument, false here, leaves quick saving off; the next test passes true and
    // clicks this button.
    EXPECT_FALSE(window->findChild<QPushButton*>("quicksave")->isEnabled());
    // The newest save that loads is chosen first; the empty and damaged ones do not load.
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(list->item(2)->text().contains("damaged"));
    EXPECT_TRUE(list->item(3)->text().contains("Empty"));
    QTest::keyClick(window, Qt::Key_Down); // as a pad's d-pad arrives
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_FALSE(load->isEnabled());
    // Row 2 is auto2, present but damaged: Return must neither report an act nor close the window.
    QTest::keyClick(window, Qt::Key_Return);
    test::settle();
    EXPECT_TRUE(acts.empty());
    EXPECT_TRUE(window->isVisible());
    // Return on the list reaches the window too: still one load.
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    test::settle();
    EXPECT_EQ(acts, std::vector<std::string>{"load:auto1"});
    EXPECT_FALSE(window->isVisible());
}

TEST(SavesWindow, SavesToTheQuickSlotOrLoadsAGameSlot) {
    test::ensureApp();
    QWidget parent;
    // Each pass has its own window and its own acts, so the one string expected comes from that
    // pass alone.
    for (const bool quick : {true, false}) {
        std::vector<std::string> acts;
        auto* window = new SavesWindow(
            entries(), true, [&](const std::string& a) { acts.push_back(a); }, &parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        if (quick) {
            window->findChild<QPushButton*>("quicksave")->click();
        } else {
            // Row 5 is slot2, after quick, the three autos and slot1: the one game slot that
            // loads.
            window->findChild<QListWidget*>("list")->setCurrentRow(5);
            window->findChild<QPushButton*>("load")->click();
        }
        test::settle();
        EXPECT_EQ(acts, std::vector<std::string>{quick ? "quicksave" : "load:slot2"});
    }
}
