// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaTestSupport.h"

#include "media/MusicCache.h"
#include "support/Wait.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>

using namespace teien;
using namespace teien::testing;
namespace fs = std::filesystem;

namespace {

constexpr const char* kFont = "/usr/share/sounds/sf2/default-GM.sf2";

// Two chords a beat apart on strings, whose release and the reverb ring on after the end.
Bytes chordSong(uint32_t quietTicks = 0) {
    return midiFile(0, 480,
                    {{{0, tempo(500'000)},
                      {0, {0xC0, 48}},
                      {0, {0x90, 60, 100}},
                      {0, {0x90, 64, 100}},
                      {480, {0x80, 60, 0}},
                      {0, {0x80, 64, 0}},
                      {0, {0x90, 67, 110}},
                      {480, {0x80, 67, 0}}}},
                    quietTicks);
}

std::vector<fs::path> kept(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        files.push_back(e.path());
    return files;
}

// Plays the song passes times, each restarted at its end as the game's music loop does, and
// records when each end was announced and what the device answered along the way.
struct Played {
    std::vector<int16_t> sound;
    std::vector<std::string> log;
    std::vector<std::string> warnings;
};
Played play(const TempDir& game, const fs::path& font, const fs::path& cache, int passes,
            int extraMs = 8000) {
    VirtualRig rig(game, font, true, cache);
    MciDevice& mci = rig.engine->mci();
    Played out;
    int left = passes;
    mci.onTrackEnd = [&](const std::string& name) {
        out.log.push_back(std::to_string(rig.engine->elapsedMs()) + " end " + name + " " +
                          mci.send("Status MIDI1 mode"));
        if (--left > 0) mci.send("Play MIDI1 from 0 notify");
    };
    mci.send("Open \"%GAME%\\midi\\song.mid\" alias MIDI1");
    const std::string length = mci.send("Status MIDI1 length");
    out.log.push_back("length " + length);
    mci.send("Play MIDI1 from 0 notify");
    for (int ms = 0; ms < passes * std::stoi(length) + extraMs; ms += 250) {
        rig.engine->advance(250);
        out.log.push_back(mci.send("Status MIDI1 mode") + " " + mci.send("Status MIDI1 position"));
    }
    out.sound = rig.sound;
    out.warnings = rig.warnings;
    return out;
}

struct CacheFixture : ::testing::Test {
    TempDir game, home;
    fs::path font = home.path() / "font.sf2";
    fs::path cache = home.path() / "music";
    void SetUp() override {
        game.write("song.mid", chordSong());
        fs::copy_file(kFont, font);
    }
    // Spoils the soundfont without changing its name, size or time: a key still names it,
    // but the synthesizer can no longer load it.
    void spoilFont() {
        struct stat st {};
        ASSERT_EQ(::stat(font.c_str(), &st), 0);
        std::fstream f(font, std::ios::in | std::ios::out | std::ios::binary);
        f.write("XXXX", 4);
        f.close();
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, font.c_str(), times, 0), 0);
    }
};

// The kept pass is what the synthesizer made, to the sample, and the device answers the
// same: length, mode and position on the way, the end at its exact time.
TEST_F(CacheFixture, APassFromTheCacheIsTheLivePass) {
    const Played live = play(game, font, {}, 1);
    const Played first = play(game, font, cache, 1);
    EXPECT_EQ(first.sound, live.sound);
    EXPECT_EQ(first.log, live.log);
    ASSERT_EQ(kept(cache).size(), 1u);
    EXPECT_EQ(kept(cache)[0].extension(), ".pcm");

    // Now the synthesizer could not sound at all: all of it comes from the kept file.
    spoilFont();
    const Played later = play(game, font, cache, 1);
    EXPECT_TRUE(later.warnings.empty()) << later.warnings[0];
    EXPECT_EQ(later.log, live.log);
    ASSERT_EQ(later.sound.size(), live.sound.size());
    EXPECT_TRUE(later.sound == live.sound);
    EXPECT_GT(*std::max_element(later.sound.begin(), later.sound.end()), 1000);
}

// The render, made by a fresh synthesizer, is the live pass of one reset at the song's start,
// for every song of the demo and for one that sounds on every channel.
TEST_F(CacheFixture, TheRenderIsTheLivePassForEverySong) {
    const auto songs = songsToHear();
    ASSERT_EQ(songs.size(), 5u);
    for (const auto& [name, bytes] : songs) {
        game.write("song.mid", bytes);
        fs::remove_all(cache);
        const Played live = play(game, font, {}, 1, 4000);
        const Played rendered = play(game, font, cache, 1, 4000);
        EXPECT_EQ(rendered.log, live.log) << name;
        EXPECT_TRUE(rendered.sound == live.sound) << name;
        EXPECT_EQ(kept(cache).size(), 1u) << name;
        EXPECT_GT(*std::max_element(live.sound.begin(), live.sound.end()), 1000) << name;
    }
}

// The game's loop: every pass after the first plays the kept first pass again. (Live, later
// passes differ from the first by far more: the synthesizer works in blocks of 64 frames, and
// a song that does not last a whole number of blocks starts each pass at another point of one.)
TEST_F(CacheFixture, ALoopingSongRepeatsItsFirstPass) {
    // The chords have faded long before the song's end; only the reverb's last whisper rings
    // into the next pass.
    game.write("song.mid", chordSong(4 * 480));
    const Played live = play(game, font, {}, 3, 0);
    const Played cached = play(game, font, cache, 3, 0);
    EXPECT_EQ(cached.log, live.log);
    const size_t pass = 3 * kMediaSampleRate * 2;
    ASSERT_EQ(cached.sound.size(), 3 * pass);
    const std::vector<int16_t> first(live.sound.begin(), live.sound.begin() + pass);
    for (size_t k = 0; k < 3; ++k) {
        const std::vector<int16_t> again(cached.sound.begin() + k * pass,
                                         cached.sound.begin() + (k + 1) * pass);
        // Only what is left of the previous pass's reverb may be added: the song's own
        // sound is the first pass's, sample for sample.
        int worst = 0;
        for (size_t i = 0; i < pass; ++i)
            worst = std::max(worst, std::abs(int(again[i]) - int(first[i])));
        EXPECT_LE(worst, k == 0 ? 0 : 2) << "pass " << k;
    }
}

// A damaged or cut file is caught by its header and the song rendered again.
TEST_F(CacheFixture, ADamagedFileIsRenderedAgain) {
    const Played live = play(game, font, cache, 1);
    ASSERT_EQ(kept(cache).size(), 1u);
    const fs::path file = kept(cache)[0];
    const auto size = fs::file_size(file);
    for (const auto& spoil : {std::function<void()>([&] {
                                  std::fstream f(file,
                                                 std::ios::in | std::ios::out | std::ios::binary);
                                  f.seekp(std::streamoff(size / 2));
                                  f.write("\x7f\x7f\x7f\x7f", 4);
                              }),
                              std::function<void()>([&] { fs::resize_file(file, size - 8); })}) {
        spoil();
        const Played again = play(game, font, cache, 1);
        EXPECT_TRUE(again.sound == live.sound);
        ASSERT_EQ(kept(cache).size(), 1u);
        EXPECT_EQ(fs::file_size(kept(cache)[0]), size);
    }
    // And the file rendered again is good: it plays with the soundfont gone.
    spoilFont();
    EXPECT_TRUE(play(game, font, cache, 1).sound == live.sound);
}

// A cache that cannot be written is no trouble: the song is synthesized live, silently.
TEST_F(CacheFixture, AnUnwritableCacheMeansLiveSynthesis) {
    const Played live = play(game, font, {}, 2);
    const fs::path blocked = home.write("file", {1}) / "music";
    const Played played = play(game, font, blocked, 2);
    EXPECT_TRUE(played.warnings.empty());
    EXPECT_TRUE(played.sound == live.sound);
}

bool synthMapped() {
    return moduleMapped("teien_synth");
}

// Waits, up to a minute, for what a render thread does in its own time.
bool eventually(const std::function<bool()>& done) {
    return test::waitFor(done, std::chrono::minutes(1));
}

// A song opened and played a moment is kept whole by its render, without being played
// through; then the synthesizer is gone from the process, and it comes back for a new song.
TEST_F(CacheFixture, ASongIsRenderedAheadAndTheSynthesizerLeavesAfter) {
    VirtualRig rig(game, font, true, cache);
    MciDevice& mci = rig.engine->mci();
    mci.send("Open \"%GAME%\\midi\\song.mid\" alias MIDI1");
    mci.send("Play MIDI1 from 0");
    rig.engine->advance(100);
    EXPECT_EQ(mci.send("Status MIDI1 position"), "100");
    // Each render is one .pcm at its end, and nothing besides.
    auto renderings = [&](size_t n) {
        const auto files = kept(cache);
        return files.size() == n && std::all_of(files.begin(), files.end(), [](const fs::path& f) {
                   return f.extension() == ".pcm";
               });
    };
    ASSERT_TRUE(eventually([&] { return renderings(1); }));
    EXPECT_TRUE(eventually([] { return !synthMapped(); }));

    // The kept file is the live pass, though the song never played through.
    const Played live = play(game, font, {}, 1);
    spoilFont();
    EXPECT_TRUE(play(game, font, cache, 1).sound == live.sound);

    fs::copy_file(kFont, font, fs::copy_options::overwrite_existing);
    game.write("other.mid", chordSong(480));
    mci.send("Close MIDI1");
    mci.send("Open \"%GAME%\\midi\\other.mid\" alias MIDI2");
    mci.send("Play MIDI2 from 0");
    rig.engine->advance(1000);
    EXPECT_GT(rig.peak(100, 1100), 1000) << "the second song sounds";
    EXPECT_TRUE(eventually([&] { return renderings(2); }));
    EXPECT_TRUE(eventually([] { return !synthMapped(); }));
    EXPECT_TRUE(rig.warnings.empty()) << rig.warnings[0];
}

// A song asked for ahead is kept before it is ever opened, even when everything is closed
// meanwhile; opened later, it plays from the kept file, with no synthesizer.
TEST_F(CacheFixture, ASongAskedForAheadIsKeptBeforeItOpens) {
    VirtualRig rig(game, font, true, cache);
    MciDevice& mci = rig.engine->mci();
    mci.renderAhead("%GAME%\\midi\\song.mid");
    mci.send("Close all");
    ASSERT_TRUE(eventually([&] {
        const auto files = kept(cache);
        return files.size() == 1 && files[0].extension() == ".pcm";
    }));
    EXPECT_TRUE(eventually([] { return !synthMapped(); }));
    mci.send("Open \"%GAME%\\midi\\song.mid\" alias MIDI1");
    mci.send("Play MIDI1 from 0");
    rig.engine->advance(500);
    EXPECT_FALSE(synthMapped());
    EXPECT_GT(rig.peak(0, 500), 1000);
}

// On real time, a song asked for ahead is not even read before the window's first picture
// lets background work begin; then it is rendered and kept all the same.
TEST_F(CacheFixture, OnRealTimeASongAheadWaitsForTheFirstPicture) {
    MediaOptions o;
    o.realTime = true;
    o.outputAfterFirstPicture = true;
    o.musicCache = cache;
    o.soundfont = font;
    o.resolve = game.resolver();
    o.warn = [](const std::string&) {};
    auto engine = createMediaEngine(o);
    // Before the first picture the song is only noted: nothing is started that could read it.
    engine->mci().renderAhead("%GAME%\\midi\\song.mid");
    EXPECT_TRUE(kept(cache).empty());
    EXPECT_FALSE(synthMapped());
    engine->startBackgroundWork();
    EXPECT_TRUE(eventually([&] {
        const auto files = kept(cache);
        return files.size() == 1 && files[0].extension() == ".pcm";
    }));
}

// Without a cache the synthesizer plays live, and leaves once no song has needed it for the
// length of a tail; a song that resumes then has its programs again.
TEST_F(CacheFixture, WithoutACacheTheSynthesizerLeavesWhenQuiet) {
    game.write("song.mid", chordSong(4 * 480));
    VirtualRig rig(game, font, true, {});
    MciDevice& mci = rig.engine->mci();
    mci.send("Open \"%GAME%\\midi\\song.mid\" alias MIDI1");
    mci.send("Play MIDI1 from 0");
    rig.engine->advance(400);
    EXPECT_TRUE(synthMapped());
    mci.send("Stop MIDI1");
    rig.engine->advance(4000);
    EXPECT_FALSE(synthMapped());
    // Resumed where it stopped, on a new synthesizer, the song has its programs again: it
    // sounds as a fresh start from there does.
    mci.send("Play MIDI1");
    rig.engine->advance(1000);
    EXPECT_TRUE(synthMapped());
    const size_t at = size_t(4400) * kMediaSampleRate / 1000 * 2;
    ASSERT_EQ(rig.sound.size(), size_t(5400) * kMediaSampleRate / 1000 * 2);
    const std::vector<int16_t> resumed(rig.sound.begin() + at, rig.sound.end());

    VirtualRig fresh(game, font, true, {});
    fresh.engine->mci().send("Open \"%GAME%\\midi\\song.mid\" alias MIDI1");
    fresh.engine->mci().send("Play MIDI1 from 400");
    fresh.engine->advance(1000);
    EXPECT_TRUE(resumed == fresh.sound);
    EXPECT_GT(*std::max_element(resumed.begin(), resumed.end()), 1000);
}

// A song closed before its render ends leaves nothing, not even a part of a file.
TEST_F(CacheFixture, ASongClosedBeforeItsRenderEndsLeavesNothing) {
    // Ten minutes of one long note: far longer than its render takes to be closed.
    game.write("song.mid", midiFile(0, 480,
                                    {{{0, tempo(500'000)},
                                      {0, {0xC0, 48}},
                                      {0, {0x90, 60, 100}},
                                      {480 * 1200, {0x80, 60, 0}}}}));
    VirtualRig rig(game, font, true, cache);
    MciDevice& mci = rig.engine->mci();
    mci.send("Open \"%GAME%\\midi\\song.mid\" alias MIDI1");
    mci.send("Play MIDI1 from 0");
    rig.engine->advance(600);
    mci.send("Close MIDI1");
    EXPECT_TRUE(kept(cache).empty());
}

// Every song of a folder is rendered ahead, one at a time, a kept one not again; a cache that
// is full takes no more.
TEST_F(CacheFixture, EverySongOfAFolderIsRenderedAheadOneAtATime) {
    fs::create_directories(game.path() / "midi");
    for (const char* name : {"midi/a.mid", "midi/b.MID", "midi/c.mid"})
        game.write(name, chordSong(uint32_t(name[5] - 'a') * 480));
    game.write("midi/notes.txt", {'M', 'T', 'h', 'd'});
    auto rendering = [&] {
        size_t n = 0;
        for (const fs::path& f : kept(cache))
            n += f.filename().string().find(".tmp-") != std::string::npos;
        return n;
    };
    {
        VirtualRig rig(game, font, true, cache);
        rig.engine->mci().renderAhead("%GAME%\\midi\\c.mid");
        rig.engine->mci().renderFolderAhead("%GAME%\\midi");
        size_t most = 0;
        EXPECT_TRUE(eventually([&] {
            rig.engine->advance(1);
            most = std::max(most, rendering());
            return kept(cache).size() == 3 && rendering() == 0;
        }));
        EXPECT_LE(most, 1u);
    }
    auto keptTimes = [&] {
        std::map<fs::path, fs::file_time_type> times;
        for (const fs::path& f : kept(cache))
            times[f] = fs::last_write_time(f);
        return times;
    };
    const auto firstTimes = keptTimes();
    {
        VirtualRig again(game, font, true, cache);
        again.engine->mci().renderFolderAhead("%GAME%\\midi");
        again.engine->mci().finishRendersAhead();
    }
    EXPECT_EQ(keptTimes(), firstTimes);

    // A cache already at its limit renders nothing more ahead.
    game.write("midi/d.mid", chordSong(3 * 480));
    VirtualRig full(game, font, true, cache, 1);
    full.engine->mci().renderFolderAhead("%GAME%\\midi");
    full.engine->mci().finishRendersAhead();
    EXPECT_EQ(kept(cache).size(), 3u);
}

// What else a game's music folder may hold is passed by: a FIFO is not waited on, a link not
// followed out of the game, a huge file not read.
TEST_F(CacheFixture, NoShapeOfFileInTheFolderHoldsUpTheRendersAhead) {
    fs::create_directories(game.path() / "midi");
    game.write("midi/song.mid", chordSong());
    ASSERT_EQ(::mkfifo((game.path() / "midi" / "fifo.mid").c_str(), 0644), 0);
    const fs::path outside = home.write("outside.mid", chordSong(480));
    fs::create_symlink(outside, game.path() / "midi" / "link.mid");
    {
        std::ofstream huge(game.path() / "midi" / "huge.mid", std::ios::binary);
        huge << "MThd";
    }
    fs::resize_file(game.path() / "midi" / "huge.mid", 64u << 20);
    VirtualRig rig(game, font, true, cache);
    rig.engine->mci().renderFolderAhead("%GAME%\\midi");
    rig.engine->mci().finishRendersAhead();
    EXPECT_EQ(kept(cache).size(), 1u);
}

TEST(MusicCache, TrimRemovesTheFilesUsedLongestAgo) {
    TempDir dir;
    media::MusicCache cache(dir.path(), 3 * (32 + 1000 * 8));
    const std::vector<float> second(2000, 0.25f);
    for (const char* key : {"a", "b", "c", "d"}) {
        auto r = cache.record(key);
        ASSERT_TRUE(r);
        ASSERT_TRUE(r->append(second.data(), 1000));
        ASSERT_TRUE(r->finish());
    }
    auto age = [&](const char* key, int seconds) {
        const fs::path p = dir.path() / (std::string(key) + ".pcm");
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
    };
    age("a", 40);
    age("b", 30);
    age("c", 20);
    age("d", 10);
    ASSERT_TRUE(cache.open("a")); // played now: it is the newest
    // Half written: by a run that was killed, and by one still going (this one).
    const fs::path killed = dir.write("e.tmp-2147483647", Bytes(64, 1));
    const fs::path going = dir.write("f.tmp-" + std::to_string(::getpid()), Bytes(64, 1));
    cache.trim();
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(going));
    EXPECT_TRUE(cache.open("a"));
    EXPECT_FALSE(cache.open("b"));
    EXPECT_TRUE(cache.open("c"));
    EXPECT_TRUE(cache.open("d"));

    // A kept song streams back exactly, from any position.
    auto song = cache.open("c");
    std::vector<float> out(2 * 1500, 1.0f);
    song->mixAt(500, out.data(), 1500, 2.0f);
    EXPECT_EQ(out[0], 1.5f);
    EXPECT_EQ(out[2 * 499 + 1], 1.5f);
    EXPECT_EQ(out[2 * 500], 1.0f); // past the end nothing is added
}

} // namespace
