// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ComfortMenu.h"
#include "session/ScriptRunner.h"
#include "support/Harness.h"
#include "ui/Translations.h"
#include "ui/VolumeDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStyleOptionMenuItem>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace teien;

namespace {
// What the style paints an item from.
struct PeekMenu : QMenu {
    using QMenu::initStyleOption;
};

// initStyleOption is protected in QMenu. The using declaration makes its name public in PeekMenu,
// but the member pointer still has QMenu's type, so it can be called on a plain QMenu without a
// cast. index must be below the number of actions.
QStyleOptionMenuItem shown(QMenu* menu, int index) {
    QStyleOptionMenuItem option;
    (menu->*&PeekMenu::initStyleOption)(&option, menu->actions().at(index));
    return option;
}

// The three flags are checkable, checked and enabled, in that order. The entries cover a plain
// command, a checked one and a disabled unchecked one; the last has no key, so its text ends
// without a tab.
std::vector<ComfortItem> items() {
    return {
        {"backlog", captions::kBacklog, "PgUp", false, false, true, {}, nullptr},
        {"skip", captions::kSkip, "Tab", true, true, true, {}, nullptr},
        {"skip-unread", captions::kSkipUnread, "", true, false, false, {}, nullptr},
    };
}

// Installs the translations for a locale, and English again at the end.
class Language {
  public:
    // The application has to exist before instance() is dereferenced. Translations belong to the
    // whole process, so a test keeps this object as a named local for as long as it needs the
    // language.
    explicit Language(const char* locale) {
        test::ensureApp();
        InstallTranslations(*QCoreApplication::instance(), QLocale(locale));
    }
    ~Language() { InstallTranslations(*QCoreApplication::instance(), QLocale(QLocale::English)); }
};

// Reads the text the style would paint rather than a caption, so the key after the tab is part of
// it.
std::vector<std::string> texts(QMenu* menu) {
    std::vector<std::string> out;
    for (int i = 0; i < menu->actions().size(); ++i)
        out.push_back(shown(menu, i).text.toStdString());
    return out;
}
} // namespace

TEST(ComfortMenu, ShowsJapaneseCaptionsUnderAJapaneseLocaleWithTheirKeys) {
    Language ja("ja_JP");
    // The menu has no parent, so the unique_ptr is its only owner.
    std::unique_ptr<QMenu> menu(BuildComfortMenu(
        items(), [](const std::string&) {}, nullptr));
    EXPECT_EQ(texts(menu.get()),
              (std::vector<std::string>{"バックログ\tPgUp", "スキップ\tTab", "未読もスキップ"}));
}

TEST(ComfortMenu, ShowsTheEnglishSourceTextsElsewhere) {
    Language en("en_US");
    std::unique_ptr<QMenu> menu(BuildComfortMenu(
        items(), [](const std::string&) {}, nullptr));
    EXPECT_EQ(texts(menu.get()),
              (std::vector<std::string>{"Backlog\tPgUp", "Skip\tTab", "Skip unread text"}));
}

namespace {
// The captions of every entry the menu offers on the title, in a story and in a scene replay,
// with the submenus' names.
std::set<std::string> menuCaptions() {
    test::TempGame game;
    game.write("endlist.dat", "4\r\n1\r\n1\r\n1\r\n1\r\n");
    game.write("Scenelist.dat", test::gameText("1\n一\n"));
    game.write("datafile", test::gameText(".h 1\n場面\n.\n.h 2\n"));
    ScriptRunner::Options options;
    options.session.game = game.dir();
    options.session.readFolder = game.readFolder();
    ScriptRunner runner(options);
    std::set<std::string> out;
    // An entry with a label shows that text as it is, so its caption is left out; group names are
    // collected from labelled entries too. The set merges what the three calls have in common.
    const auto take = [&] {
        for (const comforts::MenuEntry& e : runner.reader().menu()) {
            if (e.label.empty()) out.insert(e.caption);
            if (e.group) out.insert(e.group);
        }
    };
    // Clicks the middle of a control: one at left 100 with width 40 is hit at x 120.
    const auto click = [&](const Control& c) {
        runner.reader().click(c.absLeft() + c.width / 2, c.absTop() + c.height / 2);
    };
    Form& w = runner.window();
    // The title, a replay, then out of it to the list, back to the title and into a story.
    EXPECT_EQ(runner.run(parseScript("wait 3000\n")), 0);
    take();
    click(w.SceneImage);
    click(w.MusicPlay);
    take();
    runner.reader().choose("leave-replay");
    click(w.SystemBack);
    click(w.NewGameImage);
    take();
    // A click that missed would only make the set smaller; this caption proves that the second
    // take() ran inside a replay.
    EXPECT_TRUE(out.count("Leave the replay")) << "no replay was reached";
    return out;
}

// The texts a dialog shows: its title, its labels and its buttons, in their order.
QStringList shownTexts(QWidget& dialog) {
    // Two dialogs built alike list their children in the same order, which lets the caller compare
    // the English and Japanese texts index by index.
    QStringList out{dialog.windowTitle()};
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(w)) out << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) out << button->text();
    }
    return out;
}
} // namespace

// The Japanese texts come from the catalogue the program carries: every entry of the menu, in
// every state it has, and every text of the volume dialog has one, other than its English.
TEST(ComfortMenu, EveryEntryAndTheVolumeDialogHaveTheirJapaneseText) {
    const std::set<std::string> captions = menuCaptions();
    // Keeps the loop below from passing on an empty or nearly empty set.
    ASSERT_GT(captions.size(), 15u);
    QStringList english;
    {
        // Only the strings outlive this block: the dialog goes first, then the language, before
        // Japanese is installed.
        Language en("en_US");
        VolumeDialog dialog(
            {50, 50, 50, false}, [](const Volumes&) {}, nullptr);
        english = shownTexts(dialog);
    }
    Language ja("ja_JP");
    for (const std::string& caption : captions) {
        const QString shown = ComfortText(caption.c_str());
        // An empty text also differs from the English, so the comparison alone would let it pass.
        EXPECT_FALSE(shown.isEmpty()) << caption;
        EXPECT_NE(shown.toStdString(), caption);
    }
    VolumeDialog dialog(
        {50, 50, 50, false}, [](const Volumes&) {}, nullptr);
    const QStringList japanese = shownTexts(dialog);
    // The loop indexes both lists with one counter, so a difference in length has to end the test
    // here.
    ASSERT_EQ(japanese.size(), english.size());
    for (int i = 0; i < english.size(); ++i) {
        // Figures and the like are the same in both.
        if (!std::any_of(english[i].begin(), english[i].end(),
                         [](QChar c) { return c.isLetter(); }))
            continue;
        EXPECT_NE(japanese[i], english[i]) << english[i].toStdString();
    }
}

TEST(ComfortMenu, QtsOwnButtonsFollowTheLanguage) {
    {
        Language ja("ja_JP");
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(),
                  "キャンセル");
    }
    // translate returns the source text when no translation is installed for it, so this also
    // checks that the end of the block took Japanese away.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Cancel");
}

TEST(ComfortMenu, ShowsCheckedAndEnabledStates) {
    test::ensureApp();
    std::unique_ptr<QMenu> menu(BuildComfortMenu(
        items(), [](const std::string&) {}, nullptr));
    const QStyleOptionMenuItem backlog = shown(menu.get(), 0);
    const QStyleOptionMenuItem skip = shown(menu.get(), 1);
    const QStyleOptionMenuItem unread = shown(menu.get(), 2);
    // Uncheckable and unchecked are different states: backlog has no check mark at all, while
    // skip-unread can have one and is merely off.
    EXPECT_EQ(backlog.checkType, QStyleOptionMenuItem::NotCheckable);
    EXPECT_EQ(skip.checkType, QStyleOptionMenuItem::NonExclusive);
    EXPECT_TRUE(skip.checked);
    EXPECT_FALSE(unread.checked);
    EXPECT_TRUE(skip.state & QStyle::State_Enabled);
    EXPECT_FALSE(unread.state & QStyle::State_Enabled);
}

TEST(ComfortMenu, ChoosingAnItemCallsBackWithItsIdAndItsKeyDoesNothing) {
    test::ensureApp();
    std::vector<std::string> chosen;
    std::unique_ptr<QMenu> menu(BuildComfortMenu(
        items(), [&](const std::string& id) { chosen.push_back(id); }, nullptr));
    menu->actions().at(1)->trigger();
    menu->actions().at(0)->trigger();
    EXPECT_EQ(chosen, (std::vector<std::string>{"skip", "backlog"}));
    // The key is only shown: no action holds a shortcut of its own.
    for (QAction* action : menu->actions())
        EXPECT_TRUE(action->shortcut().isEmpty());
}

TEST(ComfortMenu, GroupedItemsGoInTheirSubmenuUnderTheirOwnNames) {
    Language ja("ja_JP");
    std::vector<ComfortItem> all = items();
    // Both entries share a caption and a group, so they make one submenu, fourth after the three
    // plain items. The group name is translated, but the entries keep their own labels even under
    // Japanese.
    all.push_back({"language:", captions::kLanguage, "", true, true, true,
                   QStringLiteral("原文 / Original"), captions::kLanguage});
    all.push_back({"language:en", captions::kLanguage, "", true, false, true,
                   QStringLiteral("English (en)"), captions::kLanguage});
    std::vector<std::string> chosen;
    std::unique_ptr<QMenu> menu(BuildComfortMenu(
        all, [&](const std::string& id) { chosen.push_back(id); }, nullptr));
    ASSERT_EQ(menu->actions().size(), 4);
    QMenu* languages = menu->actions().at(3)->menu();
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(menu->actions().at(3)->text(), "言語");
    ASSERT_EQ(languages->actions().size(), 2);
    EXPECT_EQ(languages->actions().at(0)->text(), "原文 / Original");
    EXPECT_TRUE(languages->actions().at(0)->isChecked());
    // An action in the submenu reports through the same callback as the top level, with its full
    // id.
    languages->actions().at(1)->trigger();
    EXPECT_EQ(chosen, (std::vector<std::string>{"language:en"}));
}
