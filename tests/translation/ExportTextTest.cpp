// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The scenario's text for translators: pages and captions keyed by their offsets, written as a
// PO template that gettext's own tools accept.
#include "support/Files.h"
#include "support/Harness.h"
#include "translation/PoExport.h"
#include "translation/ScriptText.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

using namespace teien;
using translation::ScriptEntry;

TEST(ExportText, PagesAndCaptionsInScenarioOrderByOffset) {
    // Blank pages and a choice's targets are not text to translate; a label ends a page.
    const std::string bytes = test::gameText("一行目\n　二行目\n.\n\n　\n.c 1\n.label\n問い\n.s\n"
                                             "Skip\nはい\nlabel\nいいえ\n-\n終わり\n");
    const std::vector<ScriptEntry> entries = translation::ScriptEntries(bytes);
    struct Expected {
        ScriptEntry::Kind kind;
        int line;
        const char* text;
    };
    using K = ScriptEntry::Kind;
    const Expected expected[] = {{K::Page, 1, "一行目\n　二行目"},
                                 {K::Page, 8, "問い"},
                                 {K::Caption, 11, "はい"},
                                 {K::Caption, 13, "いいえ"},
                                 {K::Page, 15, "終わり"}};
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].kind, expected[i].kind) << i;
        EXPECT_EQ(entries[i].line, expected[i].line) << i;
        EXPECT_EQ(entries[i].text, expected[i].text) << i;
        // The offset is where the entry's first line starts in the bytes.
        const std::string first = test::gameText(
            std::string(expected[i].text).substr(0, std::string(expected[i].text).find('\n')));
        EXPECT_EQ(bytes.compare(entries[i].offset, first.size(), first), 0) << i;
    }
}

TEST(ExportText, TheDemosTemplatePassesMsgfmtCheck) {
    test::TempGame out;
    const std::string pot = (out / "demo.pot").string();
    std::ostringstream err;
    ASSERT_EQ(translation::ExportText(TEIEN_DEMO_DIR, pot, err), 0) << err.str();
    const std::string text = out.read("demo.pot");
    EXPECT_NE(text.find("\"X-Teien-Scenario: "), std::string::npos);
    // The game's title, whatever its folder is called.
    EXPECT_NE(text.find("\"Project-Id-Version: ヴェルモラ庭園\\n\""), std::string::npos)
        << text.substr(0, 600);
    EXPECT_NE(text.find("#: datafile:2\nmsgctxt \"6\"\nmsgid \"\"\n\"祖母が遺した手紙には"),
              std::string::npos)
        << text.substr(0, 600);
    EXPECT_NE(text.find("#. choice\n"), std::string::npos);
    EXPECT_EQ(std::system(("msgfmt --check -o /dev/null " + pot + " 2>/dev/null").c_str()), 0);

    std::ostringstream none;
    EXPECT_EQ(translation::ExportText(out.dir(), pot, none), 1);
    EXPECT_NE(none.str().find("no scenario \"datafile\""), std::string::npos) << none.str();
}
