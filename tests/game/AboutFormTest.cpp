// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/AboutForm.h"
#include "support/Harness.h"
#include "ui/AboutWindow.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <optional>

using namespace teien;
using test::runScript;
using test::TempGame;

namespace {
// The version dialog is tested in two ways. The fixture runs a script that opens it from the menu,
// builds the Qt dialog from the resulting window state and measures the real labels. The plain
// tests stay with scripts and traces and check captions, closing and reopening. Both begin with
// this opening, and the expected version text is put together from the build's own numbers, so it
// follows a version change.
const std::string kOpen = "wait 3000\nmenu バージョン情報\n";
}

namespace {
// The version as the build defines it.
const std::string kVersion = std::to_string(TEIEN_VERSION_MAJOR) + "." +
                             std::to_string(TEIEN_VERSION_MINOR) + "." +
                             std::to_string(TEIEN_VERSION_PATCH);
} // namespace

// The version dialog opened from the game's menu, as the Qt window shows it.
class AboutDialog : public ::testing::Test {
  protected:
    // The options must be complete before the runner is made from them, and the script must have
    // opened the dialog before the Qt side is synchronised. A failed assertion here keeps the test
    // body from running, so the tests can use the dialog pointer without checking it.
    void SetUp() override {
        options_.session.game = game_.dir();
        options_.session.readFolder = game_.readFolder();
        runner_.emplace(options_);
        ASSERT_EQ(runner_->run(parseScript(kOpen)), 0);
        SyncAboutWindow(&owner_, runner_->window(), [] {});
        dialog = owner_.findChild<QDialog*>("frmAbout");
        ASSERT_NE(dialog, nullptr);
    }
    // Gives a test the form's own coordinates, to compare with where Qt placed the widgets.
    Form& window() { return runner_->window(); }
    // Not owned here: the dialog is a child of owner_ and is deleted with it.
    QDialog* dialog = nullptr;

  private:
    // Members are destroyed in reverse order, so the Qt owner and its dialog go first, then the
    // runner, and the game folder they worked on goes last.
    TempGame game_;
    ScriptRunner::Options options_;
    // Optional because the runner can only be made in SetUp, once the options are filled in.
    std::optional<ScriptRunner> runner_;
    QWidget owner_;
};

// The dialog as the player sees it: each text whole, inside the dialog, none drawn over another
// or under the button.
TEST_F(AboutDialog, EveryTextShowsWholeAndApart) {
    const QRect inside = dialog->rect();
    std::vector<std::pair<std::string, QRect>> drawn;
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue; // the icon
        const std::string name = label->text().left(8).toStdString();
        texts << label->text();
        EXPECT_TRUE(inside.contains(label->geometry())) << name;
        // At its present width the wrapped text may need more rows than the label has; the surplus
        // would be cut off.
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << name << ": cut off";
        // The area the text really covers, not the label's whole rectangle: labels may overlap
        // where they are empty. The result is relative to the label, so it is moved to the label's
        // place in the dialog and clipped to what the label can show.
        const QRect text = label->fontMetrics().boundingRect(
            label->rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label->text());
        drawn.emplace_back(name, text.translated(label->pos()) & label->geometry());
    }
    auto* ok = dialog->findChild<QPushButton*>("cmdOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(inside.contains(ok->geometry()));
    drawn.emplace_back("OK", ok->geometry());
    // Each pair is compared once: three entries give 0-1, 0-2 and 1-2. Failures do not stop the
    // loop, so one run reports every overlap.
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_FALSE(drawn[i].second.intersects(drawn[j].second))
                << drawn[i].first << " / " << drawn[j].first;
    // The list is searched for a whole label text, so extra words around the version would fail.
    EXPECT_TRUE(texts.contains(QString::fromStdString("ﾊﾞｰｼﾞｮﾝ " + kVersion)))
        << texts.join('|').toStdString();
}

// The dictionaries of the learners' look-up are named with their holders and licences, below
// the game's own texts.
TEST_F(AboutDialog, NamesTheDictionariesAndTheirLicences) {
    auto* credits = dialog->findChild<QLabel*>("dictionaries");
    ASSERT_NE(credits, nullptr);
    for (const char* part :
         {"EDICT", "Electronic Dictionary Research and Development Group", "CC BY-SA 3.0",
          "https://www.edrdg.org/edrdg/licence.html", "MeCab's IPA dictionary",
          "Nara Institute of Science and Technology", "ICOT"})
        EXPECT_TRUE(credits->text().contains(QString::fromUtf8(part))) << part;
    // One notice to a line, with no line break after the last: three notices would give two breaks
    // and a count of 3.
    EXPECT_EQ(credits->text().count('\n') + 1, qsizetype(DictionaryNotices().size()));
    // Below the rule and the disclaimer, whole and inside the dialog.
    const AboutForm& d = window().frmAbout;
    // The lower edge of the disclaimer comes from the form, the position of the credits from the
    // Qt label.
    EXPECT_GE(credits->y(), d.lblDisclaimer.top + d.lblDisclaimer.height);
    EXPECT_GE(credits->height(), credits->heightForWidth(credits->width()));
    EXPECT_TRUE(dialog->rect().contains(credits->geometry()));
}

// Each part is written as a plain decimal number without padding, so 7 stays one digit and 11
// takes two.
TEST(AboutForm, VersionLineIsBuiltFromTheVersion) {
    EXPECT_EQ(VersionCaption(1, 0, 7), "ﾊﾞｰｼﾞｮﾝ 1.0.7");
    EXPECT_EQ(VersionCaption(2, 11, 0), "ﾊﾞｰｼﾞｮﾝ 2.11.0");
    EXPECT_EQ(VersionCaption(TEIEN_VERSION_MAJOR, TEIEN_VERSION_MINOR, TEIEN_VERSION_PATCH),
              "ﾊﾞｰｼﾞｮﾝ " + kVersion);
}

TEST(AboutForm, ShowsItsCaptionsFromTheMenu) {
    TempGame game;
    auto r = runScript(game, kOpen +
                                 "expect frmAbout visible 1\n"
                                 "expect frmAbout caption ﾊﾞｰｼﾞｮﾝ情報\n"
                                 "expect frmAbout.lblVersion caption \"ﾊﾞｰｼﾞｮﾝ " +
                                 kVersion +
                                 "\"\n"
                                 "expect frmAbout.lblTitle caption "
                                 "\"ｱﾌﾟﾘｹｰｼｮﾝ ﾀｲﾄﾙ：ヴェルモラ庭園\"\n"
                                 "expect frmAbout.cmdOK caption OK\n"
                                 "expect frmAbout.cmdOK visible 1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    auto lines = r.starting("control frmAbout.");
    // Counts the dialog's controls in the dump, so one added or dropped is noticed even if no
    // caption below names it.
    ASSERT_EQ(lines.size(), 11u);
    // True if the named control is visible and its caption begins with the given text. The "
    // visible=1" after the name keeps Label1 from matching a longer name, and a hidden or absent
    // control gives false.
    auto has = [&](const std::string& name, const std::string& start) {
        for (const auto& l : lines)
            if (l.rfind("control frmAbout." + name + " visible=1", 0) == 0)
                return l.find("caption=\"" + start) != std::string::npos;
        return false;
    };
    EXPECT_TRUE(has("lblDescription", "ｱﾌﾟﾘｹｰｼｮﾝの説明："));
    EXPECT_TRUE(has("Label1", "製作："));
    EXPECT_TRUE(has("Label2", "シナリオ："));
    EXPECT_TRUE(has("Label3", "声優："));
    EXPECT_TRUE(has("lblDisclaimer", "警告:"));
    // The design text of the version line is never shown.
    for (const auto& l : lines)
        EXPECT_EQ(l.find("ﾊﾞｰｼﾞｮﾝ：1.00"), std::string::npos) << l;
}

TEST(AboutForm, EnterEscapeAndOKCloseIt) {
    // Each way of closing gets a fresh game, so the counts below belong to it alone.
    for (const char* how : {"key Enter", "key Escape", "click frmAbout.cmdOK"}) {
        TempGame game;
        auto r = runScript(game, kOpen + how +
                                     "\nexpect frmAbout visible 0\n"
                                     "expect frmAbout.cmdOK visible 0\n"
                                     // Built anew: the version line again.
                                     "menu バージョン情報\n"
                                     "expect frmAbout.lblVersion caption \"ﾊﾞｰｼﾞｮﾝ " +
                                     kVersion + "\"\n");
        ASSERT_EQ(r.status, 0) << how << r.errors;
        EXPECT_EQ(r.starting("unload frmAbout").size(), 1u) << how;
        // Once for the opening script and once for the reopening after the close.
        EXPECT_EQ(r.starting("show frmAbout").size(), 2u) << how;
    }
}

TEST(AboutForm, StaysOpenWhileTheStoryGoesOn) {
    TempGame game;
    game.write("datafile", test::gameText("一頁\n.\n二頁\n.\n"));
    // The opening script has already shown the dialog on the title, so the menu command here meets
    // it open. The page then turns under it, which a modal dialog would prevent.
    auto r = runScript(game, kOpen + "click NewGameImage\nmenu バージョン情報\nclick imgAhead\n"
                                     "expect Label1 caption \"二頁\\r\\n\"\n"
                                     "expect frmAbout visible 1\nkey Escape\n"
                                     "expect frmAbout visible 0\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // Chosen again while open, the same dialog comes to the front.
    EXPECT_EQ(r.starting("show frmAbout").size(), 2u);
    // Only Escape unloads it; choosing it a second time does not close and rebuild it.
    EXPECT_EQ(r.starting("unload frmAbout").size(), 1u);
}
