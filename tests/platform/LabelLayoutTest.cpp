// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LabelLayout.h"
#include "game/Design.h"
#include "platform/Render.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using namespace teien;

namespace {
// Checks how a label's caption is split into rows, how readings above the kanji change that
// layout, and what is finally painted. textWindow() builds the control the tests share, and
// layOutLabel() turns it into rows, heights and a scale. Its span() measures within the label,
// while clientSpan() and indexAt() use client coordinates, the same as the image from
// renderClient().
Control textWindow(const std::string& caption) {
    test::ensureApp();
    Control c = DesignTextWindow();
    // As the game draws it: red on black.
    c.opaque = true;
    c.backColor = 0x000000;
    c.foreColor = 0xFF0000;
    c.caption = caption;
    return c;
}

// Whether anything but the background was drawn in r.
bool drawnIn(const QImage& img, QRect r, QRgb background) {
    // QRect's bottom() and right() are the last pixels inside, hence <=. An empty rectangle gives
    // false.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixel(x, y) != background) return true;
    return false;
}
} // namespace

TEST(LabelLayout, RowsAreTheCaptionsOwnTextAndEveryCharacterIsFoundWhereItIs) {
    const Control c =
        textWindow("猫が走った。\r\n" + std::string(40, 'x') + "あいうえおかきくけこ");
    const LabelLayout l = layOutLabel(c);
    ASSERT_GE(l.rows.size(), 2u);
    int at = 0;
    for (const LabelRow& row : l.rows) {
        EXPECT_EQ(l.text.mid(row.start, row.text.size()), row.text);
        // A row may start after the end of the one before, as a line break lies between them, but
        // never earlier, so no character belongs to two rows.
        EXPECT_GE(row.start, at);
        at = row.start + int(row.text.size());
    }
    for (int i = 0; i < int(l.text.size()); ++i) {
        if (l.text.at(i) == QLatin1Char('\n')) continue;
        const QRect r = l.clientSpan(c, i, i + 1);
        // A span under two pixels wide has no centre clearly its own, so the way back from point
        // to index is not tested there.
        if (r.width() < 2) continue;
        EXPECT_EQ(l.indexAt(c, r.center().x(), r.center().y()), i) << i;
    }
    EXPECT_EQ(l.indexAt(c, c.absLeft() - 1, c.absTop() + 2), -1);
    // The first row is only six characters, so its right edge is past the text and gives -1 even
    // inside the control.
    EXPECT_EQ(l.indexAt(c, c.absLeft() + c.width - 1, c.absTop() + 2), -1);
}

TEST(LabelLayout, ReadingsTakeABandOverEachRowAndAFullPageIsDrawnSmaller) {
    Control c = textWindow("猫が走った。\r\n二行目\r\n");
    const LabelLayout plain = layOutLabel(c);
    EXPECT_EQ(plain.rubyHeight, 0);
    EXPECT_EQ(plain.scale, 1);
    // A reading covers characters from its first index up to, not including, its second: 0 to 1 is
    // 猫 and 2 to 3 is 走.
    c.ruby = {{0, 1, QStringLiteral("ねこ")}, {2, 3, QStringLiteral("はし")}};
    const LabelLayout two = layOutLabel(c);
    EXPECT_GT(two.rubyHeight, 0);
    EXPECT_EQ(two.scale, 1);
    // The text of a row lies under its band, where it was without readings but lower.
    EXPECT_EQ(two.span(2, 3).left(), plain.span(2, 3).left());
    EXPECT_EQ(two.span(2, 3).top(), two.rubyHeight);

    // The row after the last line break is empty and takes no room.
    c.caption = "一\r\n二\r\n";
    EXPECT_EQ(layOutLabel(c).scale, 1);
    c.caption = "一\r\n二\r\n三\r\n四\r\n";
    const LabelLayout four = layOutLabel(c);
    // Four lines and the empty row after the last break make five, yet the height check below
    // counts four.
    ASSERT_EQ(four.rows.size(), 5u);
    EXPECT_LT(four.scale, 1);
    // The 0.01 allows for rounding in the scale.
    EXPECT_LE(4 * (four.textHeight + four.rubyHeight) * four.scale, c.height + 0.01);
    // Its lines are the same lines.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(four.rows[i].text, layOutLabel(textWindow(c.caption)).rows[i].text);
}

TEST(LabelLayout, ReadingsAreDrawnOverTheirKanjiOnly) {
    Control c = textWindow("猫が走った。\r\n");
    c.ruby = {{0, 1, QStringLiteral("ねこ")}};
    const LabelLayout l = layOutLabel(c);
    const QImage img = renderClient({&c});
    const QRect cat = l.clientSpan(c, 0, 1);
    const QRect run = l.clientSpan(c, 2, 3);
    const QRgb black = qRgb(0, 0, 0);
    EXPECT_TRUE(drawnIn(img, QRect(cat.left(), c.absTop(), cat.width(), l.rubyHeight), black));
    EXPECT_FALSE(drawnIn(img, QRect(run.left(), c.absTop(), run.width(), l.rubyHeight), black));
    // Shows that 走 itself was painted, so the empty band above it means a missing reading and not
    // a missing character.
    EXPECT_TRUE(drawnIn(img, run, black));
}
