// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ComfortMenu.h"
#include "support/Harness.h"
#include "ui/Translations.h"

#include <QApplication>
#include <QMenu>
#include <QStyleOptionMenuItem>
#include <gtest/gtest.h>
#include <memory>

using namespace teien;

namespace {
// What the style paints an item from.
struct PeekMenu : QMenu {
    using QMenu::initStyleOption;
};

QStyleOptionMenuItem shown(QMenu* menu, int index) {
    QStyleOptionMenuItem option;
    (menu->*&PeekMenu::initStyleOption)(&option, menu->actions().at(index));
    return option;
}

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
    explicit Language(const char* locale) {
        test::ensureApp();
        InstallTranslations(*QCoreApplication::instance(), QLocale(locale));
    }
    ~Language() { InstallTranslations(*QCoreApplication::instance(), QLocale(QLocale::English)); }
};

std::vector<std::string> texts(QMenu* menu) {
    std::vector<std::string> out;
    for (int i = 0; i < menu->actions().size(); ++i)
        out.push_back(shown(menu, i).text.toStdString());
    return out;
}
} // namespace

TEST(ComfortMenu, ShowsJapaneseCaptionsUnderAJapaneseLocaleWithTheirKeys) {
    Language ja("ja_JP");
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

TEST(ComfortMenu, EveryCaptionHasItsJapaneseText) {
    Language ja("ja_JP");
    const std::pair<const char*, const char*> all[] = {
        {captions::kBacklog, "バックログ"},
        {captions::kSkip, "スキップ"},
        {captions::kSkipUnread, "未読もスキップ"},
        {captions::kAuto, "オート"},
        {captions::kHideText, "テキストを隠す"},
        {captions::kFullscreen, "フルスクリーン"},
        {captions::kVolumeMenu, "音量…"},
        {captions::kClickAdvances, "クリックで進む"},
        {captions::kReadAloud, "読み上げ"},
        {captions::kCopyText, "テキストをコピー"},
        {captions::kLanguage, "言語"},
        {captions::kVolume, "音量"},
        {captions::kMusic, "音楽"},
        {captions::kEffects, "効果音"},
        {captions::kVoice, "音声"},
        {captions::kMute, "ミュート"},
        {"Leave the replay", "回想を終わる"}, // shown in a scene replay only
    };
    for (const auto& [caption, japanese] : all)
        EXPECT_EQ(ComfortText(caption).toStdString(), japanese) << caption;
}

TEST(ComfortMenu, QtsOwnButtonsFollowTheLanguage) {
    {
        Language ja("ja_JP");
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(),
                  "キャンセル");
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Cancel");
}

TEST(ComfortMenu, ShowsCheckedAndEnabledStates) {
    test::ensureApp();
    std::unique_ptr<QMenu> menu(BuildComfortMenu(
        items(), [](const std::string&) {}, nullptr));
    const QStyleOptionMenuItem backlog = shown(menu.get(), 0);
    const QStyleOptionMenuItem skip = shown(menu.get(), 1);
    const QStyleOptionMenuItem unread = shown(menu.get(), 2);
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
    languages->actions().at(1)->trigger();
    EXPECT_EQ(chosen, (std::vector<std::string>{"language:en"}));
}
