// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window drawn larger: the scale that fits, the pointer mapped back, sharp pixels.
#include "platform/Render.h"
#include "ui/GameView.h"

#include <gtest/gtest.h>

using namespace teien;

TEST(Scale, LargestWholeScaleThatFits) {
    struct Case {
        QSize available;
        int scale;
    } cases[] = {
        {{1920, 1040}, 1}, // 601 × 2 + the extra height does not fit
        {{1600, 1300}, 2}, {{2560, 1400}, 2}, {{3840, 2100}, 3},
        {{7680, 4300}, 7}, {{640, 480}, 1}, // a screen smaller than the window still gets 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(FittingScale(c.available, 16, 67), c.scale)
            << c.available.width() << "x" << c.available.height();
}

TEST(Scale, PointerMapsBackToTheClientArea) {
    struct Case {
        QPointF view;
        int scale;
        QPoint client;
    } cases[] = {
        {{0, 0}, 1, {0, 0}},       {{661.9, 600.9}, 1, {661, 600}}, {{3.9, 3.9}, 2, {1, 1}},
        {{4, 4}, 2, {2, 2}},       {{1323.5, 1201}, 2, {661, 600}}, {{11, 5}, 4, {2, 1}},
        {{-1, -0.5}, 2, {-1, -1}}, // outside while a button is held
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToClient(c.view, c.scale), c.client) << c.view.x() << "," << c.view.y();
}

TEST(Scale, EachPixelBecomesABlockOfOneColour) {
    QImage image(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, qRgb(x * 100, y * 200, 7));
    struct Case {
        int scale;
        qreal dpr;
        int factor; // device pixels per client pixel
    } cases[] = {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {1, 2, 2}, {2, 2, 4}};
    for (const Case& c : cases) {
        const QImage out = ScaledImage(image, c.scale, c.dpr);
        ASSERT_EQ(out.size(), QSize(3 * c.factor, 2 * c.factor)) << c.scale << " " << c.dpr;
        EXPECT_EQ(out.devicePixelRatio(), c.dpr);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                ASSERT_EQ(out.pixel(x, y), image.pixel(x / c.factor, y / c.factor))
                    << x << "," << y << " at " << c.scale << " " << c.dpr;
    }
}

TEST(Scale, TheWholeClientAreaScales) {
    const QImage client(kClientWidth, kClientHeight, QImage::Format_RGB32);
    EXPECT_EQ(ScaledImage(client, 4, 1).size(), QSize(2648, 2404));
}
