// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/MidiFile.h"

#include <algorithm>
#include <cstring>

namespace teien::media {
namespace {

// Turns a standard MIDI file held in memory into one list of events stamped in microseconds. Each
// track is read into a shared list of raw events that still carry ticks, the list is put in tick
// order, and a single pass then converts ticks to time while tempo changes move the base of the
// conversion. That pass depends on the sort, since a tempo change in one track governs later
// events of the others too. Damage only shortens a track; a bad header, an unusable division or
// the lack of any track yields no song.
struct Raw {
    int64_t tick;
    int track;
    size_t order;
    MidiEvent event;
    // Stays -1 for an ordinary event, so a tempo of 0 in the file still counts as a change.
    int64_t tempo = -1; // microseconds per quarter note, when this is a tempo change
};

// Only varLen() checks bounds for itself: ask has() before calling byte() or skip().
class Reader {
  public:
    Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    bool has(size_t k) const { return pos_ + k <= n_; }
    uint8_t byte() { return p_[pos_++]; }
    // Seven bits per byte, the high bit set while more follow: 0x81 0x48 gives (1 << 7) | 0x48 =
    // 200. False when the data ends early or a fourth byte still asks for another.
    bool varLen(uint32_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            if (!has(1)) return false;
            uint8_t b = byte();
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    size_t pos() const { return pos_; }
    void skip(size_t k) { pos_ += k; }
    const uint8_t* here() const { return p_ + pos_; }

  private:
    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
};

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint16_t be16(const uint8_t* p) {
    return uint16_t((p[0] << 8) | p[1]);
}

// Program change and channel pressure carry one data byte, the other channel messages two.
int dataBytes(uint8_t status) {
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
        return 1;
    default:
        return 2;
    }
}

// A damaged track keeps what was read before the damage, as players do.
int64_t readTrack(const uint8_t* p, size_t n, int track, std::vector<Raw>& out) {
    Reader r(p, n);
    int64_t tick = 0;
    uint8_t running = 0;
    while (r.has(1)) {
        uint32_t delta;
        if (!r.varLen(delta) || !r.has(1)) break;
        // Added before the event is read, so the returned tick includes the wait before the
        // end-of-track event.
        tick += delta;
        uint8_t status = r.byte();
        if (status == 0xFF) {
            if (!r.has(1)) break;
            uint8_t type = r.byte();
            uint32_t len;
            if (!r.varLen(len) || !r.has(len)) break;
            if (type == 0x51 && len == 3) {
                const uint8_t* d = r.here();
                Raw raw{tick, track, out.size(), {}, (d[0] << 16) | (d[1] << 8) | d[2]};
                out.push_back(std::move(raw));
            }
            r.skip(len);
            if (type == 0x2F) break;
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            uint32_t len;
            if (!r.varLen(len) || !r.has(len)) break;
            MidiEvent e;
            e.sysex = true;
            e.bytes.assign(r.here(), r.here() + len);
            if (!e.bytes.empty() && e.bytes.back() == 0xF7) e.bytes.pop_back();
            r.skip(len);
            // An F7 packet is stepped over without an event, yet clears the running status like F0
            // does; meta events leave it alone.
            if (status == 0xF0) out.push_back({tick, track, out.size(), std::move(e)});
            running = 0;
            continue;
        }
        uint8_t first;
        if (status & 0x80) {
            if (status >= 0xF0) break; // system common/real-time bytes have no place in a file
            running = status;
            if (!r.has(1)) break;
            first = r.byte();
        } else {
            // Running status: after 90 3C 40, the bytes 00 3E 40 are a delta of 0 and another
            // note-on, with 3E taken here as its first data byte. Without an earlier status the
            // byte cannot be read, and the track ends.
            if (!running) break;
            first = status;
            status = running;
        }
        MidiEvent e;
        e.bytes = {status, uint8_t(first & 0x7F)};
        if (dataBytes(status) == 2) {
            if (!r.has(1)) break;
            e.bytes.push_back(r.byte() & 0x7F);
        }
        out.push_back({tick, track, out.size(), std::move(e)});
    }
    return tick;
}

} // namespace

std::optional<MidiSong> parseMidi(const std::vector<uint8_t>& data) {
    const uint8_t* p = data.data();
    size_t n = data.size();
    // RIFF-wrapped files (RMID) carry the standard file in their "data" chunk.
    if (n >= 20 && !std::memcmp(p, "RIFF", 4) && !std::memcmp(p + 8, "RMID", 4)) {
        size_t at = 12;
        while (at + 8 <= n) {
            uint32_t len = uint32_t(p[at + 4]) | (uint32_t(p[at + 5]) << 8) |
                           (uint32_t(p[at + 6]) << 16) | (uint32_t(p[at + 7]) << 24);
            if (!std::memcmp(p + at, "data", 4)) {
                p += at + 8;
                n = std::min<size_t>(len, n - at - 8);
                break;
            }
            // RIFF chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
            at += 8 + len + (len & 1);
        }
    }
    if (n < 14 || std::memcmp(p, "MThd", 4) || be32(p + 4) < 6) return std::nullopt;
    const size_t headerEnd = 8 + be32(p + 4);
    const int tracks = be16(p + 10);
    const uint16_t division = be16(p + 12);
    if (division == 0) return std::nullopt;

    std::vector<Raw> raws;
    int64_t lastTick = 0;
    size_t at = headerEnd;
    int track = 0;
    while (track < tracks && at + 8 <= n) {
        const uint32_t len = be32(p + at + 4);
        const size_t body = at + 8;
        const size_t avail = std::min<size_t>(len, n - body);
        // Other chunks are passed over and do not count towards the header's number of tracks.
        if (!std::memcmp(p + at, "MTrk", 4)) {
            lastTick = std::max(lastTick, readTrack(p + body, avail, track, raws));
            ++track;
        }
        at = body + avail;
    }
    if (track == 0) return std::nullopt;

    // Stable, so events of one track at the same tick keep their file order, such as a program
    // change ahead of its note.
    std::stable_sort(raws.begin(), raws.end(), [](const Raw& a, const Raw& b) {
        if (a.tick != b.tick) return a.tick < b.tick;
        return a.track < b.track;
    });

    // Ticks become microseconds through the tempo map (or a fixed rate for SMPTE timing).
    const bool smpte = division & 0x8000;
    // The high byte is a negative frame rate, the low byte ticks per frame: 0xE728 gives 25 * 40 =
    // 1000 ticks per second.
    const int64_t ticksPerSecond = smpte ? int64_t(-int8_t(division >> 8)) * (division & 0xFF) : 0;
    if (smpte && ticksPerSecond <= 0) return std::nullopt;
    int64_t tempo = 500'000;
    int64_t baseTick = 0;
    int64_t baseUs = 0;
    auto toUs = [&](int64_t tick) {
        if (smpte) return tick * 1'000'000 / ticksPerSecond;
        return baseUs + (tick - baseTick) * tempo / division;
    };

    MidiSong song;
    for (Raw& raw : raws) {
        if (raw.tempo >= 0) {
            if (!smpte) {
                // The base must move before the tempo changes. At division 480, tick 960 is
                // 1,000,000 us at the default tempo; if 250,000 starts there, tick 1440 is
                // 1,000,000 + 480 * 250,000 / 480 = 1,250,000 us.
                baseUs = toUs(raw.tick);
                baseTick = raw.tick;
                tempo = raw.tempo > 0 ? raw.tempo : 1;
            }
            continue;
        }
        raw.event.us = toUs(raw.tick);
        song.events.push_back(std::move(raw.event));
    }
    // No tempo change lies beyond lastTick, so the last one read is the right one here.
    song.lengthUs = toUs(lastTick);
    return song;
}

} // namespace teien::media
