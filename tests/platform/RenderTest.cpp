// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Render.h"

#include <QColor>
#include <gtest/gtest.h>

using namespace teien;

// The picture area holds no image until something draws into it, and looks the same either
// way: black inside its sunken border.
TEST(Render, APictureBoxDrawnIntoIsBlackBeforeItHoldsAnImage) {
    Control box;
    box.kind = ControlKind::PictureBox;
    box.left = box.top = 8;
    box.width = 645;
    box.height = 483;
    box.border = 2;
    box.canvas = true;
    const QImage before = renderClient({&box});
    EXPECT_TRUE(box.picture.isNull());
    const QImage& surface = box.surface();
    ASSERT_EQ(surface.size(), QSize(641, 479));
    EXPECT_EQ(surface.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(surface.pixelColor(640, 478), QColor(Qt::black));
    EXPECT_EQ(renderClient({&box}), before);
    EXPECT_EQ(before.pixelColor(10, 10), QColor(Qt::black));
    EXPECT_EQ(before.pixelColor(8 + 642, 8 + 480), QColor(Qt::black));
    EXPECT_NE(before.pixelColor(8, 8), QColor(Qt::black)); // the border
}
