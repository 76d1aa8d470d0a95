// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound and video devices the game talks to, in place of the old wave player,
// the MCI string interface and the multimedia control.
#include <QImage>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace teien {

// Turns a path as the game built it (CP932 bytes, "%GAME%\se\door.wav") into a file on
// disk; an empty result means the file was not found inside the game folder.
using PathResolver = std::function<std::filesystem::path(const std::string& gamePath)>;

// The one wave channel: one sound at a time, a new one replaces the old.
class WaveDevice {
  public:
    virtual ~WaveDevice() = default;
    // file empty or not a playable wave: the default chime plays instead.
    virtual void play(const std::filesystem::path& file, bool loop) = 0;
    virtual void stop() = 0;
    // Whether a sound is still playing (a looping one always is until stopped).
    virtual bool playing() const = 0;
    // Called on the game thread (from dispatchPending or advance) when a sound that does not
    // loop has played its last sample.
    std::function<void()> onEnd;
};

// The MCI command-string device ("Open \"...\" alias MIDI1", "Status MIDI1 mode", ...).
class MciDevice {
  public:
    virtual ~MciDevice() = default;
    // Returns the reply text the device writes into the caller's buffer ("" when none).
    virtual std::string send(const std::string& command) = 0;
    // A song the game will surely play (as an "Open" names it) is rendered for the cache now,
    // if it is not kept yet, in the background; nothing else changes.
    virtual void renderAhead(const std::string& file) {}
    // Every song of a folder of the game likewise, after those asked for already: one render
    // at a time, each at low priority, so that later play synthesizes nothing live.
    virtual void renderFolderAhead(const std::string& folder) {}
    // Waits until every render asked for ahead has ended (an import renders its songs so).
    virtual void finishRendersAhead() {}
    // Called on the game thread (from dispatchPending or advance) when the track under an
    // alias has played its last MIDI event.
    std::function<void(const std::string& alias)> onTrackEnd;
};

// The multimedia control's video device.
class VideoDevice {
  public:
    virtual ~VideoDevice() = default;
    virtual bool open(const std::filesystem::path& file) = 0; // false: nothing opened
    virtual void close() = 0;
    virtual void seekStart() = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    enum class State { Closed, Stopped, Playing };
    virtual State state() const = 0;
    // Called on the game thread whenever a new frame is due for display.
    std::function<void(const QImage& frame)> onFrame;
};

// The mixer's volume for each source, 0 to 1; applied from the next mixed block.
struct Gains {
    float music = 1.0f; // the MIDI device
    float wave = 1.0f;  // the wave channel
    float video = 1.0f; // the video's own sound
    bool operator==(const Gains&) const = default;
};

// Everything that makes sound or moving pictures, and the clock that moves them.
class MediaEngine {
  public:
    virtual ~MediaEngine() = default;
    virtual void setGains(const Gains& gains) = 0;
    virtual Gains gains() const = 0;
    virtual WaveDevice& wave() = 0;
    virtual MciDevice& mci() = 0;
    virtual VideoDevice& video() = 0;
    // Virtual-clock runs: move every source forward by exactly ms milliseconds, delivering
    // track ends and frames (on this thread) at their times.
    virtual void advance(int ms) = 0;
    // Virtual-clock runs: how far advance() has moved the sources, in milliseconds, also while
    // an event it delivers is being handled; so the event is stamped with its own time.
    virtual std::int64_t elapsedMs() const { return 0; }
    // Real-time runs: deliver events that the audio thread has made ready since the last call.
    virtual void dispatchPending() = 0;
    // Real-time runs: work that may wait (rendering music ahead) can start now; called once
    // the window has shown its first picture.
    virtual void startBackgroundWork() {}
    // Real-time runs: called from any thread when dispatchPending has work.
    std::function<void()> wakeUp;
};

} // namespace teien
