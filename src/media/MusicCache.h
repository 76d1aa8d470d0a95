// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Songs synthesized once: a pass rendered live is kept as raw samples in a folder of the
// player's cache, and later passes, in this run or the next, play from that file instead of
// the synthesizer. Each file holds exactly what the synthesizer made (stereo floats at the
// mixer's rate), so a pass from the file is the live pass sample for sample.
//
// A file is named by a key over everything that shapes the sound: the song's bytes, the
// soundfont and the synthesizer's settings. It starts with its length and a checksum of the
// samples; one that does not match is removed and the song rendered again. Past the size
// limit the files used longest ago go first. A folder that cannot be written only means
// that nothing is kept.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace teien::media {

// Plays one kept rendering, read a block at a time.
class CachedSong {
  public:
    CachedSong(int fd, int64_t frames);
    ~CachedSong();
    CachedSong(const CachedSong&) = delete;
    CachedSong& operator=(const CachedSong&) = delete;

    int64_t frames() const { return frames_; }
    // The rendering is being written: frames of it can be read now.
    void grow(int64_t frames) { frames_ = std::max(frames_, frames); }
    // Adds frames of the rendering from pos on, scaled by gain, into out; nothing past the
    // end (or past a read that fails).
    void mixAt(int64_t pos, float* out, int frames, float gain);

  private:
    int fd_;
    int64_t frames_;
    int64_t bufferStart_ = 0;
    std::vector<float> buffer_; // a block of interleaved frames from bufferStart_
};

// One pass being kept. Dropped without finish(), it leaves nothing behind.
class SongRecording {
  public:
    SongRecording(std::filesystem::path temp, std::filesystem::path final, int fd);
    ~SongRecording();
    SongRecording(const SongRecording&) = delete;
    SongRecording& operator=(const SongRecording&) = delete;

    // Appends interleaved stereo frames; false once a write has failed (the pass is lost).
    bool append(const float* samples, int frames);
    int64_t frames() const { return frames_; }
    // Reads the frames appended so far, and later ones once grown to them; null on failure.
    std::unique_ptr<CachedSong> reader() const;
    // Completes the file under its key; false when it could not be.
    bool finish();

  private:
    std::filesystem::path temp_, final_;
    int fd_;
    int64_t frames_ = 0;
    bool failed_ = false;
    struct Checksum;
    std::unique_ptr<Checksum> sum_;
};

class MusicCache {
  public:
    // An hour of music, as it is kept.
    static constexpr uint64_t kDefaultLimit = 1ull << 30;

    explicit MusicCache(std::filesystem::path folder, uint64_t limitBytes = kDefaultLimit);

    // The key of a song as rendered with a soundfont file by settings; empty when the
    // soundfont cannot be looked at.
    static std::string keyOf(const std::vector<uint8_t>& song,
                             const std::filesystem::path& soundfont, const std::string& settings);

    // The kept rendering of key, checked whole the first time this run; null if none.
    std::unique_ptr<CachedSong> open(const std::string& key);
    // A new rendering of key; null when the folder cannot be written.
    std::unique_ptr<SongRecording> record(const std::string& key);
    // The rendering of key was finished by this run: it need not be read back to be trusted.
    void trust(const std::string& key);
    // Removes the files used longest ago until the folder fits the limit, and what runs that
    // were killed left half written.
    void trim();
    // A rendering of key is kept, whole or not.
    bool has(const std::string& key) const;
    // The kept files fill the limit.
    bool full() const;

    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path file(const std::string& key) const;

    bool checked(const std::string& key);

    std::filesystem::path folder_;
    uint64_t limit_;
    std::mutex mutex_; // for checked_: songs are opened by the game and finished by the mixer
    std::set<std::string> checked_;
};

} // namespace teien::media
