// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaTestSupport.h"

#include <QColor>
#include <QImage>

using namespace teien;
using namespace teien::testing;

namespace {

// Drives the engine's video device through open, play, stop, seek and close on a hand-advanced
// clock, then compares the pictures delivered and the sound mixed with what the sample clip holds.
// A test's rig collects each picture through the device's frame callback, so the number collected
// tells how far playback has got. The clip is 25 pictures of 40 ms: ten red, ten green, five blue.
// Pictures arrive only while the clock is advanced, so expected counts follow from the
// milliseconds passed.
const char* const kColors = TEIEN_TEST_DATA "/media/colors.mpg";

struct Rig : VirtualRig {
    explicit Rig(const TempDir& dir) : VirtualRig(dir) {
        // The callback captures this, so a Rig must stay where it was built; a copy's callback
        // would still fill the first one's frames.
        engine->video().onFrame = [this](const QImage& f) { frames.push_back(f); };
    }
    // (80, 60) is the middle of the 160x120 picture, away from the edges.
    QColor last() const { return frames.empty() ? QColor() : frames.back().pixelColor(80, 60); }
    std::vector<QImage> frames;
};

// The coding is lossy, so pure colours come back slightly off: for an expected 255, 216 passes and
// 215 does not.
bool near(const QColor& c, int r, int g, int b) {
    return std::abs(c.red() - r) < 40 && std::abs(c.green() - g) < 40 &&
           std::abs(c.blue() - b) < 40;
}

TEST(Video, ShowsEachPictureAtItsTimeAndStopsAtTheEnd) {
    TempDir dir;
    Rig rig(dir);
    VideoDevice& video = rig.engine->video();
    ASSERT_TRUE(video.open(kColors));
    EXPECT_EQ(video.state(), VideoDevice::State::Stopped);
    rig.engine->advance(100);
    EXPECT_TRUE(rig.frames.empty()); // open shows nothing until played
    video.play();
    EXPECT_EQ(video.state(), VideoDevice::State::Playing);

    struct Check {
        int atMs; // since play
        size_t frames;
        int r, g, b;
    };
    // 25 pictures a second, counted from the first one (whose timestamp is not zero).
    const Check checks[] = {{0, 1, 255, 0, 0},    {39, 1, 255, 0, 0},   {40, 2, 255, 0, 0},
                            {399, 10, 255, 0, 0}, {400, 11, 0, 255, 0}, {799, 20, 0, 255, 0},
                            {800, 21, 0, 0, 255}, {999, 25, 0, 0, 255}};
    // advance() takes a step, not a time, so the previous check's time is subtracted: going from
    // 39 to 40 advances 1 ms and must bring the second picture.
    int now = 0;
    for (const Check& c : checks) {
        rig.engine->advance(c.atMs - now);
        now = c.atMs;
        // The count is atMs / 40 + 1: 399 gives 10, 400 gives 11. An assertion, since last() would
        // mislead after a wrong count.
        ASSERT_EQ(rig.frames.size(), c.frames) << "at " << c.atMs;
        EXPECT_TRUE(near(rig.last(), c.r, c.g, c.b))
            << "at " << c.atMs << ": " << rig.last().name().toStdString();
        EXPECT_EQ(video.state(), VideoDevice::State::Playing) << c.atMs;
    }
    EXPECT_EQ(rig.frames.back().size(), QSize(160, 120));
    EXPECT_EQ(rig.frames.back().format(), QImage::Format_RGB32);
    // From 999 to 1001 ms, just past the last picture's 40 ms, which end at 1000.
    rig.engine->advance(2);
    EXPECT_EQ(video.state(), VideoDevice::State::Stopped);
    // The first 100 is the time advanced before play().
    EXPECT_GT(rig.peak(100 + 100, 100 + 900), 3000); // its sound went to the mixer
    rig.engine->advance(500);
    EXPECT_EQ(rig.frames.size(), 25u);
    EXPECT_EQ(rig.peak(100 + 1100, 100 + 1500), 0);
}

// At its end a video plays again only from its start. Left at rest there a while, it lets the
// codec libraries go, as the game sees nothing of it, and still plays again at once.
TEST(Video, SeekStartAndPlayReplays) {
    for (const bool rest : {false, true}) {
        TempDir dir;
        Rig rig(dir);
        VideoDevice& video = rig.engine->video();
        ASSERT_TRUE(video.open(kColors));
        video.play();
        rig.engine->advance(1100);
        ASSERT_EQ(video.state(), VideoDevice::State::Stopped);
        if (rest) {
            EXPECT_TRUE(moduleMapped("teien_video"));
            // The clip ended at 1000 ms, so this reaches 2100 ms of rest; the next step makes it
            // 3100.
            rig.engine->advance(2000); // not yet: a looping video comes back sooner
            EXPECT_TRUE(moduleMapped("teien_video"));
            rig.engine->advance(1000);
            EXPECT_FALSE(moduleMapped("teien_video"));
            EXPECT_EQ(video.state(), VideoDevice::State::Stopped);
        }
        video.play(); // at the end: nothing more to play
        rig.engine->advance(100);
        EXPECT_EQ(rig.frames.size(), 25u) << rest;
        video.seekStart();
        video.play();
        rig.engine->advance(500);
        // Pictures at 0, 40, up to 480 ms make 13; the last of them is the third green one.
        EXPECT_EQ(rig.frames.size(), 25u + 13u) << rest;
        EXPECT_TRUE(near(rig.last(), 0, 255, 0)) << rest;
    }
}

TEST(Video, StopHoldsThePictureAndPlayGoesOn) {
    TempDir dir;
    Rig rig(dir);
    VideoDevice& video = rig.engine->video();
    ASSERT_TRUE(video.open(kColors));
    video.play();
    rig.engine->advance(200);
    video.stop();
    EXPECT_EQ(video.state(), VideoDevice::State::Stopped);
    rig.engine->advance(1000);
    EXPECT_EQ(rig.frames.size(), 6u);
    video.play();
    rig.engine->advance(200);
    // Pictures due at 240 to 400 ms add five to the six. Starting over, or showing the held
    // picture again, would give more.
    EXPECT_EQ(rig.frames.size(), 11u);
}

TEST(Video, WhatCannotBeOpenedShowsNothing) {
    TempDir dir;
    Bytes noise(20000);
    // Computed rather than random, so every run tests the same bytes.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t(i * 7919 % 251);
    const std::filesystem::path files[] = {
        {}, dir.path() / "missing.mpg", dir.write("empty.mpg", {}), dir.write("noise.mpg", noise)};
    for (const auto& file : files) {
        Rig rig(dir);
        VideoDevice& video = rig.engine->video();
        EXPECT_FALSE(video.open(file)) << file;
        EXPECT_EQ(video.state(), VideoDevice::State::Closed);
        // On a closed device these calls must leave it closed and show nothing.
        video.seekStart();
        video.play();
        rig.engine->advance(500);
        EXPECT_EQ(video.state(), VideoDevice::State::Closed);
        EXPECT_TRUE(rig.frames.empty());
    }
}

TEST(Video, ACutOffFilePlaysWhatItHas) {
    TempDir dir;
    std::ifstream in(kColors, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Also stops the test if the clip could not be read, as the cuts below would then be empty.
    ASSERT_GT(bytes.size(), 4000u);
    for (size_t keep : {bytes.size() * 2 / 3, bytes.size() / 3}) {
        const auto file =
            dir.write("cut.mpg", Bytes(bytes.begin(), bytes.begin() + ptrdiff_t(keep)));
        Rig rig(dir);
        VideoDevice& video = rig.engine->video();
        ASSERT_TRUE(video.open(file));
        video.play();
        rig.engine->advance(2000);
        EXPECT_EQ(video.state(), VideoDevice::State::Stopped);
        EXPECT_GT(rig.frames.size(), 0u);
        EXPECT_LT(rig.frames.size(), 25u);
    }
}

TEST(Video, CloseEndsPlayback) {
    TempDir dir;
    Rig rig(dir);
    VideoDevice& video = rig.engine->video();
    ASSERT_TRUE(video.open(kColors));
    video.play();
    rig.engine->advance(100);
    video.close();
    EXPECT_EQ(video.state(), VideoDevice::State::Closed);
    rig.engine->advance(500);
    // Pictures at 0, 40 and 80 ms; the one due at 120 must not come after close().
    EXPECT_EQ(rig.frames.size(), 3u);
    EXPECT_EQ(rig.peak(100, 600), 0);
}

} // namespace
