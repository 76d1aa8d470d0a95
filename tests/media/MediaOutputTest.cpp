// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaTestSupport.h"
#include "support/ScopedEnv.h"
#include "support/Wait.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

using namespace teien;
using namespace teien::testing;

namespace {

TEST(MediaOutput, SoundReachesTheAudioDevice) {
    TempDir dir;
    const auto raw = dir.path() / "out.raw";
    test::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    test::ScopedEnv file("SDL_DISKAUDIOFILE", raw.string());
    const auto wave = dir.write("s.wav", waveFile(22050, 1, 16, square(22050, 1, 16, 0.1)));
    std::vector<std::string> warnings;
    {
        MediaOptions o;
        o.realTime = true;
        o.warn = [&](const std::string& w) { warnings.push_back(w); };
        auto engine = createMediaEngine(o);
        if (!warnings.empty()) GTEST_SKIP() << "disk audio driver unavailable: " << warnings[0];
        engine->wave().play(wave, true);
        test::waitFor([&] {
            std::error_code ec;
            return std::filesystem::file_size(raw, ec) > 44100 * 4 / 2 && !ec;
        });
    }
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 44100u * 4 / 2);
    int loudest = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t s;
        std::memcpy(&s, &bytes[i], 2);
        loudest = std::max(loudest, std::abs(int(s)));
    }
    EXPECT_GT(loudest, 10000);
}

// Asked to wait for the window's first picture, the engine opens no device before it: a
// sound started earlier is heard from its start once the device opens.
TEST(MediaOutput, TheDeviceOpensAfterTheFirstPicture) {
    TempDir dir;
    const auto raw = dir.path() / "out.raw";
    test::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    test::ScopedEnv file("SDL_DISKAUDIOFILE", raw.string());
    const auto wave = dir.write("s.wav", waveFile(22050, 1, 16, square(22050, 1, 16, 0.5)));
    MediaOptions o;
    o.realTime = true;
    o.outputAfterFirstPicture = true;
    auto engine = createMediaEngine(o);
    engine->wave().play(wave, false);
    // A device is only ever opened by the engine's own calls, none of them on a thread: with
    // none made yet, there is none, and the sound waits whole.
    EXPECT_FALSE(std::filesystem::exists(raw));
    EXPECT_TRUE(engine->wave().playing());
    engine->startBackgroundWork();
    EXPECT_TRUE(test::waitFor([&] { return !engine->wave().playing(); }));
    engine.reset();
    // The whole half second came out, none of it lost while there was no device. (A device
    // may write a block of silence while it starts, on a busy machine more than one.)
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int loud = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t s;
        std::memcpy(&s, &bytes[i], 2);
        loud += std::abs(int(s)) > 10000;
    }
    EXPECT_GT(loud, 44100 * 2 / 2 * 9 / 10);
}

TEST(MediaOutput, WithoutDeviceMusicStillEndsAndWakesTheGame) {
    TempDir dir;
    dir.write("short.mid", noteSong(192)); // 200 ms
    test::ScopedEnv driver("SDL_AUDIODRIVER", "teien-no-such-driver");
    std::vector<std::string> warnings;
    MediaOptions o;
    o.realTime = true;
    o.resolve = dir.resolver();
    o.warn = [&](const std::string& w) { warnings.push_back(w); };
    auto engine = createMediaEngine(o);
    EXPECT_EQ(warnings.size(), 1u);

    std::mutex m;
    std::condition_variable cv;
    bool woken = false;
    engine->wakeUp = [&] {
        std::lock_guard lock(m);
        woken = true;
        cv.notify_all();
    };
    std::vector<std::string> ends;
    engine->mci().onTrackEnd = [&](const std::string& alias) { ends.push_back(alias); };
    engine->mci().send("Open \"%GAME%\\midi\\short.mid\" alias MIDI1");
    engine->mci().send("Play MIDI1 from 0 notify");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ends.empty() && std::chrono::steady_clock::now() < deadline) {
        std::unique_lock lock(m);
        if (cv.wait_until(lock, deadline, [&] { return woken; })) {
            woken = false;
            lock.unlock();
            engine->dispatchPending();
        }
    }
    EXPECT_EQ(ends, std::vector<std::string>{"MIDI1"});
    EXPECT_EQ(engine->mci().send("Status MIDI1 mode"), "stopped");
    EXPECT_EQ(warnings.size(), 1u);
}

// The audio thread may finish a sound just before the game starts another: the end it
// announced belongs to a sound no longer there and is not told.
TEST(MediaOutput, AnEndOvertakenByANewSoundIsNotTold) {
    TempDir dir;
    const auto file = dir.write("s.wav", waveFile(44100, 1, 16, square(44100, 1, 16, 0.05)));
    test::ScopedEnv driver("SDL_AUDIODRIVER", "teien-no-such-driver");
    MediaOptions o;
    o.realTime = true;
    o.warn = [](const std::string&) {};
    auto engine = createMediaEngine(o);
    std::mutex m;
    std::condition_variable cv;
    bool woken = false;
    engine->wakeUp = [&] {
        std::lock_guard lock(m);
        woken = true;
        cv.notify_all();
    };
    auto awaitWake = [&] {
        std::unique_lock lock(m);
        const bool got = cv.wait_for(lock, std::chrono::seconds(10), [&] { return woken; });
        woken = false;
        return got;
    };
    int ends = 0;
    engine->wave().onEnd = [&] { ++ends; };

    engine->wave().play(file, false);
    ASSERT_TRUE(awaitWake());
    EXPECT_FALSE(engine->wave().playing());
    engine->wave().play(file, false);
    engine->dispatchPending();
    EXPECT_EQ(ends, 0);
    ASSERT_TRUE(awaitWake());
    engine->dispatchPending();
    EXPECT_EQ(ends, 1);
}

} // namespace
