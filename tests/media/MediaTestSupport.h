// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small builders shared by the media tests: files written on the fly and an engine on the
// virtual clock whose mixed sound is kept for inspection.
#include "media/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace teien::testing {

using Bytes = std::vector<uint8_t>;

// MIDI files store numbers high byte first. Bits above the lowest 16 are dropped.
inline void put16(Bytes& b, unsigned v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
inline void put32(Bytes& b, uint32_t v) {
    put16(b, v >> 16);
    put16(b, v & 0xFFFF);
}
// Writes a MIDI variable-length number: seven bits to a byte, highest group first, with the top
// bit set on all but the last byte. The groups are found lowest first, so they are collected in
// tmp and written backwards: 480 gives 0x60, then 0x83, and is stored as 83 60. Zero still gives
// one byte, and five bytes are enough for any 32-bit value.
inline void putVar(Bytes& b, uint32_t v) {
    uint8_t tmp[5];
    int n = 0;
    tmp[n++] = v & 0x7F;
    while (v >>= 7)
        tmp[n++] = uint8_t(0x80 | (v & 0x7F));
    while (n)
        b.push_back(tmp[--n]);
}

// A track body from (delta, bytes) pairs; the end-of-track meta event is appended.
struct TrackEvent {
    // Ticks since the event before it in the same track, not since the start of the song.
    uint32_t delta;
    Bytes bytes;
};
// The division is in ticks to the quarter note. endDelta puts silence between a track's last event
// and its end, which makes the song longer without another note.
inline Bytes midiFile(int format, uint16_t division,
                      const std::vector<std::vector<TrackEvent>>& tracks, uint32_t endDelta = 0) {
    Bytes b = {'M', 'T', 'h', 'd'};
    put32(b, 6);
    put16(b, unsigned(format));
    put16(b, unsigned(tracks.size()));
    put16(b, division);
    for (const auto& t : tracks) {
        // The track is built apart first, because its length is written ahead of it.
        Bytes body;
        for (const auto& e : t) {
            putVar(body, e.delta);
            body.insert(body.end(), e.bytes.begin(), e.bytes.end());
        }
        putVar(body, endDelta);
        body.insert(body.end(), {0xFF, 0x2F, 0x00});
        b.insert(b.end(), {'M', 'T', 'r', 'k'});
        put32(b, uint32_t(body.size()));
        b.insert(b.end(), body.begin(), body.end());
    }
    return b;
}

// The tempo meta event holds microseconds per quarter note in three bytes, high byte first: 500000
// is stored as 07 A1 20. Larger values than 24 bits hold would be cut.
inline Bytes tempo(uint32_t usPerQuarter) {
    return {0xFF,
            0x51,
            0x03,
            uint8_t(usPerQuarter >> 16),
            uint8_t(usPerQuarter >> 8),
            uint8_t(usPerQuarter)};
}

// One piano note lasting ticks, at the default tempo unless told.
inline Bytes noteSong(uint32_t ticks, uint16_t division = 480, uint32_t usPerQuarter = 500'000,
                      uint8_t program = 0) {
    // Everything up to the note's start has a delta of 0, so the song lasts ticks / division
    // quarters: 192 ticks at 480 to the quarter and 500 ms each make 200 ms.
    return midiFile(0, division,
                    {{{0, tempo(usPerQuarter)},
                      {0, {0xC0, program}},
                      {0, {0x90, 60, 100}},
                      {ticks, {0x80, 60, 0}}}});
}

// A song on all 16 channels: programs set before the first note, after it and never (channel
// 0 stays on the piano), a bank chosen before a first note with no program, drums on channel 9
// with none, and a channel given a program that never sounds.
inline Bytes sixteenChannelSong() {
    std::vector<TrackEvent> t = {{0, tempo(500'000)}, {0, {0xB1, 0x00, 8}}};
    for (uint8_t ch = 2; ch < 16; ++ch)
        if (ch != 9 && ch != 4) t.push_back({0, {uint8_t(0xC0 | ch), uint8_t(ch * 7 + 1)}});
    for (uint8_t ch = 0; ch < 15; ++ch) {
        const uint8_t key = ch == 9 ? 36 : uint8_t(48 + ch * 2);
        t.push_back({ch == 0 ? 0u : 120u, {uint8_t(0x90 | ch), key, 100}});
        t.push_back({0, {0x99, 42, 80}});
        t.push_back({120, {uint8_t(0x80 | ch), key, 0}});
        if (ch == 4) t.push_back({0, {0xC4, 40}});
    }
    t.push_back({0, {0xC3, 73}});
    t.push_back({0, {0xE3, 0x00, 0x50}});
    for (uint8_t ch : {3, 4, 9}) {
        t.push_back({0, {uint8_t(0x90 | ch), 62, 110}});
        t.push_back({240, {uint8_t(0x80 | ch), 62, 0}});
    }
    return midiFile(0, 480, {t});
}

// Whether one of the player's modules ("teien_synth") is mapped into this process now.
inline bool moduleMapped(const char* module) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(module) != std::string::npos) return true;
    return false;
}

// The songs a change to the synthesizer is heard with: the demo's and the one above, by name.
inline std::vector<std::pair<std::string, Bytes>> songsToHear() {
    std::vector<std::pair<std::string, Bytes>> songs = {{"sixteen channels", sixteenChannelSong()}};
    for (const auto& e : std::filesystem::directory_iterator(TEIEN_DEMO_DIR "/midi")) {
        std::ifstream in(e.path(), std::ios::binary);
        songs.emplace_back(e.path().filename().string(),
                           Bytes(std::istreambuf_iterator<char>(in), {}));
    }
    return songs;
}

// A little-endian RIFF/WAVE file of integer PCM.
inline Bytes waveFile(int rate, int channels, int bits, const std::vector<int>& samples) {
    // Writes the lowest n bytes of a value, low byte first. Negative samples keep their two's
    // complement form, so -20000 in 16 bits becomes E0 B1.
    auto le = [](Bytes& b, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    };
    const uint32_t data = uint32_t(samples.size() * size_t(bits / 8));
    Bytes b = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own eight-byte header: 4 bytes for WAVE, 24 for the format
    // chunk and 8 for the data chunk's header make the 36.
    le(b, 36 + data, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    le(b, 16, 4);
    le(b, 1, 2);
    le(b, uint32_t(channels), 2);
    le(b, uint32_t(rate), 4);
    le(b, uint32_t(rate * channels * bits / 8), 4);
    le(b, uint32_t(channels * bits / 8), 2);
    le(b, uint32_t(bits), 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    le(b, data, 4);
    // WAVE stores 8-bit samples unsigned around 128, so 100 becomes 228 and -100 becomes 28. Wider
    // ones are signed and go in unchanged.
    for (int s : samples)
        le(b, uint32_t(bits == 8 ? s + 128 : s), bits / 8);
    return b;
}

// A square wave of full samples (value range of the bit depth) for seconds.
inline std::vector<int> square(int rate, int channels, int bits, double seconds, double hz = 441) {
    const int amp = bits == 8 ? 100 : 20000;
    std::vector<int> s;
    const int frames = int(seconds * rate);
    // Every channel of a frame gets the same value. At 22050 frames a second and 441 Hz, a cycle
    // is 50 frames, 25 high and 25 low.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s.push_back(std::fmod(i * hz / rate, 1.0) < 0.5 ? amp : -amp);
    return s;
}

// A folder of random name that lives as long as the object, so tests running side by side keep
// apart.
class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("teien-media-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With an error code the removal does not throw on a file system error, which would end
        // the program if it left a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    // The stream closes on return, so the file is complete when the caller gets its path. A file
    // of the same name is replaced.
    std::filesystem::path write(const std::string& name, const Bytes& bytes) const {
        std::ofstream out(path_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path_ / name;
    }
    // Game paths name files by their last backslash-separated component.
    PathResolver resolver() const {
        // The folder's path is copied into the function, which therefore does not depend on this
        // object staying alive. Folders in the game path are ignored: %GAME%\midi\half.mid is
        // looked up as half.mid. A file that is not there gives an empty path.
        return [dir = path_](const std::string& gamePath) {
            const auto cut = gamePath.find_last_of('\\');
            const std::filesystem::path p =
                dir / gamePath.substr(cut == std::string::npos ? 0 : cut + 1);
            return std::filesystem::exists(p) ? p : std::filesystem::path();
        };
    }

  private:
    std::filesystem::path path_;
};

// An engine on the virtual clock that keeps everything it mixed.
struct VirtualRig {
    explicit VirtualRig(const TempDir& dir, std::filesystem::path soundfont = {},
                        bool renderAudio = true, std::filesystem::path musicCache = {},
                        uint64_t musicCacheLimit = 1ull << 30) {
        MediaOptions o;
        o.musicCache = std::move(musicCache);
        o.musicCacheLimit = musicCacheLimit;
        o.resolve = dir.resolver();
        o.soundfont = std::move(soundfont);
        o.renderAudio = renderAudio;
        o.warn = [this](const std::string& w) { warnings.push_back(w); };
        o.capture = [this](const int16_t* s, size_t frames) {
            sound.insert(sound.end(), s, s + frames * 2);
        };
        engine = createMediaEngine(o);
    }
    // Loudest sample between two moments of the virtual clock.
    int peak(int fromMs, int toMs) const {
        const size_t a = size_t(fromMs) * kMediaSampleRate / 1000 * 2;
        const size_t b = std::min(sound.size(), size_t(toMs) * kMediaSampleRate / 1000 * 2);
        int best = 0;
        for (size_t i = a; i < b; ++i)
            best = std::max(best, std::abs(int(sound[i])));
        return best;
    }
    std::unique_ptr<MediaEngine> engine;
    std::vector<int16_t> sound;
    std::vector<std::string> warnings;
};

} // namespace teien::testing
