// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/Mci.h"

#include "platform/GameFolder.h"
#include "platform/SmallFile.h"
#include "platform/Timeline.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace teien::media {
namespace {

std::string lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Words separated by blanks; a double-quoted word may hold blanks and keeps no quotes.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        if (text[i] == '"') {
            size_t end = text.find('"', i + 1);
            if (end == std::string::npos) end = text.size();
            out.push_back(text.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
            ++end;
        out.push_back(text.substr(i, end - i));
        i = end;
    }
    return out;
}

bool isNote(const MidiEvent& e) {
    return !e.sysex && ((e.bytes[0] & 0xF0) == 0x80 || (e.bytes[0] & 0xF0) == 0x90);
}

constexpr std::size_t kMostAheadBytes = 8 << 20;

// Voices still fading and reverb tails are rendered this long after the music stops.
constexpr int64_t kTailFrames = 3 * kRate;
// A song waiting for its render starts renders itself if the window has not let them after
// this long, so a run with no window still hears its music.
constexpr int64_t kLongestHold = 2 * kRate;

} // namespace

Mci::Mci(Hub& hub, PathResolver resolve, std::filesystem::path soundfont, bool sound,
         std::function<void()> closeVideo, std::filesystem::path musicCache,
         uint64_t musicCacheLimit)
    : hub_(hub), resolve_(std::move(resolve)), soundfont_(std::move(soundfont)),
      closeVideo_(std::move(closeVideo)), synthTried_(!sound) {
    if (!sound || musicCache.empty() || musicCacheLimit == 0) return;
    // The keys name the soundfont the synthesizer will try first.
    for (const auto& c : soundfonts()) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(c, ec)) {
            keyedFont_ = c;
            cache_ = std::make_unique<MusicCache>(std::move(musicCache), musicCacheLimit);
            break;
        }
    }
}

Mci::~Mci() {
    endRecording(); // a whole pass is kept even when the program ends in its tail
}

std::string Mci::send(const std::string& command) {
    // The commands on an open alias, run with the hub locked. What one lets go of (a render
    // ends its thread first) goes into dropped, released after the mixer is let go.
    using Dropped = std::shared_ptr<SongRender>;
    struct Command {
        const char* verb;
        bool synthFirst; // a song that must be synthesized loads the synthesizer first
        std::string (*run)(Mci& m, Tracks::iterator it, const std::vector<std::string>& w,
                           Dropped& dropped);
    };
    static const Command kCommands[] = {
        {"play", true,
         [](Mci& m, Tracks::iterator it, const std::vector<std::string>& w, Dropped&) {
             return m.play(it->second, w);
         }},
        {"status", false,
         [](Mci& m, Tracks::iterator it, const std::vector<std::string>& w, Dropped&) {
             return w.size() > 2 ? m.status(it->second, lower(w[2])) : "";
         }},
        // Stopping or closing also cuts notes still fading after the song's end.
        {"stop", false,
         [](Mci& m, Tracks::iterator it, const std::vector<std::string>&, Dropped&) {
             m.silence();
             it->second.playing = false;
             it->second.cached.reset();
             return std::string();
         }},
        {"close", false,
         [](Mci& m, Tracks::iterator it, const std::vector<std::string>&, Dropped& dropped) {
             m.silence();
             const std::string key = it->second.key;
             m.tracks_.erase(it);
             dropped = m.dropRender(key);
             return std::string();
         }},
    };

    const std::vector<std::string> w = words(command);
    if (w.empty()) return "";
    const std::string verb = lower(w[0]);
    if (verb == "open") return open(command);
    if (w.size() < 2) return "";
    const std::string target = lower(w[1]);
    if (verb == "close" && target == "all") {
        closeAll();
        return "";
    }
    const Command* found = nullptr;
    for (const Command& c : kCommands)
        if (verb == c.verb) found = &c;
    if (!found) return "";

    // Only this thread changes which tracks there are, so it may look before locking, without
    // holding up the mixer.
    if (found->synthFirst && !synthTried_) {
        auto it = tracks_.find(target);
        if (it != tracks_.end() && needsSynth(it->second)) ensureSynth();
    }
    Dropped dropped;
    std::lock_guard lock(hub_.mutex);
    auto it = tracks_.find(target);
    if (it == tracks_.end()) return "";
    return found->run(*this, it, w, dropped);
}

void Mci::closeAll() {
    // Released after the mixer is let go: a render ends its thread first.
    std::map<std::string, std::shared_ptr<SongRender>> dropped;
    {
        std::lock_guard lock(hub_.mutex);
        if (!tracks_.empty()) silence();
        tracks_.clear();
        for (auto it = renders_.begin(); it != renders_.end();) {
            if (ahead_.count(it->first)) {
                ++it;
                continue;
            }
            dropped.emplace(it->first, std::move(it->second));
            it = renders_.erase(it);
        }
    }
    if (closeVideo_) closeVideo_();
}

// With the hub locked: the render of key, taken out once no open track plays that song.
std::shared_ptr<SongRender> Mci::dropRender(const std::string& key) {
    if (ahead_.count(key)) return nullptr;
    for (const auto& [alias, track] : tracks_)
        if (track.key == key) return nullptr;
    auto it = renders_.find(key);
    if (it == renders_.end()) return nullptr;
    std::shared_ptr<SongRender> render = std::move(it->second);
    renders_.erase(it);
    return render;
}

SongRender* Mci::renderOf(const Track& track) {
    auto it = renders_.find(track.key);
    return it == renders_.end() ? nullptr : it->second.get();
}

std::string Mci::open(const std::string& command) {
    const std::vector<std::string> w = words(command);
    std::string alias;
    for (size_t i = 2; i + 1 < w.size(); ++i)
        if (lower(w[i]) == "alias") alias = w[i + 1];
    if (w.size() < 2 || alias.empty()) return "";
    const std::string key = lower(alias);
    {
        std::lock_guard lock(hub_.mutex);
        if (tracks_.count(key)) return "";
    }

    Track track;
    if (!load(w[1], track)) return "";
    track.name = alias;
    track.id = ++lastId_;
    // A song not kept yet is rendered ahead: the synthesizer that plays live is loaded only
    // when the render cannot be written.
    std::shared_ptr<SongRender> render = newRender(track);
    if (!render && needsSynth(track)) ensureSynth();

    std::lock_guard lock(hub_.mutex);
    if (render) {
        if (backgroundAllowed_ || !hub_.realTime) render->start();
        renders_.emplace(track.key, std::move(render));
    }
    tracks_.emplace(key, std::move(track));
    return "";
}

// Reads and times the song a game path names; false if it is not a MIDI file we can play.
bool Mci::load(const std::string& name, Track& track) {
    const std::filesystem::path file = resolve_ ? resolve_(name) : std::filesystem::path(name);
    return !file.empty() && loadFile(file, track, false);
}

bool Mci::loadFile(const std::filesystem::path& file, Track& track, bool ahead) {
    std::string raw;
    try {
        // Read ahead, every file of a folder is outside input no one asked for: a FIFO is not
        // waited on, nor a huge file read whole (the largest real songs are under 1 MB).
        raw = ahead ? readSmallFile(file, kMostAheadBytes) : readFileBytes(file);
    } catch (const std::system_error&) {
        return false;
    }
    if (raw.compare(0, 4, "MThd") != 0) return false;
    const std::vector<uint8_t> bytes(raw.begin(), raw.end());
    std::optional<MidiSong> song = parseMidi(bytes);
    if (!song) return false;
    track.eventFrames.reserve(song->events.size());
    for (const MidiEvent& e : song->events)
        track.eventFrames.push_back(framesAt(e.us));
    track.endFrame = framesAt(song->lengthUs);
    track.song = std::make_shared<const MidiSong>(std::move(*song));
    if (cache_) track.key = MusicCache::keyOf(bytes, keyedFont_, SynthSettingsKey());
    return true;
}

// A render of track's song into the cache, unless it is kept, already being rendered, or the
// cache cannot be written.
std::shared_ptr<SongRender> Mci::newRender(const Track& track) {
    if (!cache_ || track.key.empty() || cache_->open(track.key)) return nullptr;
    {
        std::lock_guard lock(hub_.mutex);
        if (renders_.count(track.key)) return nullptr;
    }
    std::unique_ptr<SongRecording> recording = cache_->record(track.key);
    if (!recording) return nullptr;
    return std::make_shared<SongRender>(
        *cache_, track.key, std::move(recording),
        SongRender::Song{track.song, track.eventFrames, track.endFrame}, keyedFont_);
}

// Whether a pass of track needs the synthesizer: it is neither kept nor being rendered.
bool Mci::needsSynth(const Track& track) {
    if (!cache_) return true;
    {
        std::lock_guard lock(hub_.mutex);
        if (SongRender* render = renderOf(track); render && !(render->ended() && !render->kept()))
            return false;
    }
    return !cache_->open(track.key);
}

std::string Mci::play(Track& track, const std::vector<std::string>& w) {
    bool reset = false;
    for (size_t i = 2; i + 1 < w.size(); ++i) {
        if (lower(w[i]) != "from") continue;
        char* end = nullptr;
        const long long ms = std::strtoll(w[i + 1].c_str(), &end, 10);
        if (end == w[i + 1].c_str() || ms < 0) return "";
        seek(track, framesAt(ms * 1000));
        reset = true;
    }
    // Whatever was being kept now shares the synthesizer with this song, or was cut off.
    endRecording();
    track.cached.reset();
    track.viaRender = track.sounding = false;
    // A song with nothing left to play stays stopped and reports no end, so a caller that
    // restarts on every end cannot spin.
    if (track.pos < track.endFrame) {
        track.playing = true;
        quietFrames_ = 0;
        if (cache_) {
            // The kept pass, or the one being rendered, holds the song from any point of it.
            if (SongRender* render = renderOf(track);
                render && !(render->ended() && !render->kept()))
                track.viaRender = true;
            else
                track.cached = cache_->open(track.key);
            // Only a pass from a reset synthesizer at the song's start is the kept one.
            if (!track.cached && !track.viaRender && reset && track.pos == 0) startRecording(track);
        }
    }
    // A synthesizer loaded since this song last sounded has not heard its programs yet.
    if (track.playing && !track.cached && !track.viaRender && synth_) {
        if (!reset && track.synthLoad != synthLoads_) catchUp(track);
        track.synthLoad = synthLoads_;
    }
    return "";
}

void Mci::startRecording(const Track& track) {
    if (!synth_ || loadedFont_ != keyedFont_) return;
    for (const auto& [key, other] : tracks_)
        if (other.playing && other.id != track.id && !other.cached && !other.viaRender) return;
    recording_ = cache_->record(track.key);
    recordingId_ = track.id;
    recordingKey_ = track.key;
    recordingTail_ = false;
}

// A whole pass is kept, even with its tail cut short; anything less is dropped.
void Mci::endRecording() {
    if (!recording_) return;
    std::unique_ptr<SongRecording> done = std::move(recording_);
    if (!recordingTail_ || !done->finish()) return;
    cache_->trust(recordingKey_);
    hub_.post([this] {
        if (cache_) cache_->trim();
    });
}

std::string Mci::status(const Track& track, const std::string& item) const {
    if (item == "mode") return track.playing ? "playing" : "stopped";
    if (item == "length") return std::to_string((track.song->lengthUs + 500) / 1000);
    if (item == "position") return std::to_string(track.pos * 1000 / kRate);
    return "";
}

void Mci::seek(Track& track, int64_t frame) {
    endRecording();
    tail_.reset();
    tailRender_.clear();
    frame = std::min(frame, track.endFrame);
    const auto first = std::lower_bound(track.eventFrames.begin(), track.eventFrames.end(), frame);
    track.next = size_t(first - track.eventFrames.begin());
    track.pos = frame;
    if (!synth_) return;
    synth_->reset();
    catchUp(track);
}

// Programs and controllers set before the track's position still apply after it.
void Mci::catchUp(const Track& track) {
    for (size_t i = 0; i < track.next; ++i)
        if (!isNote(track.song->events[i])) synth_->play(track.song->events[i]);
}

// Game thread: a synthesizer that no song has needed for a while is let go, with its module.
void Mci::unloadIdleSynth() {
    std::shared_ptr<Module> module;
    std::unique_ptr<Synth> synth; // destroyed before its module, after the lock
    std::lock_guard lock(hub_.mutex);
    unloadPosted_ = false;
    if (!synth_ || quietFrames_ < kTailFrames || recording_) return;
    for (const auto& [key, track] : tracks_)
        if (track.playing && !track.cached && !track.viaRender) return;
    module = std::move(synthModule_);
    synth = std::move(synth_);
    synthTried_ = false;
}

void Mci::silence() {
    endRecording();
    tail_.reset();
    tailRender_.clear();
    if (synth_) synth_->allSoundsOff();
}

std::vector<std::filesystem::path> Mci::soundfonts() const {
    std::vector<std::filesystem::path> candidates;
    if (!soundfont_.empty()) {
        candidates.push_back(soundfont_);
    } else {
        if (const char* env = std::getenv("TEIEN_SOUNDFONT"); env && *env)
            candidates.emplace_back(env);
        candidates.emplace_back("/usr/share/sounds/sf2/default-GM.sf2");
        candidates.emplace_back("/usr/share/sounds/sf2/TimGM6mb.sf2");
    }
    return candidates;
}

void Mci::ensureSynth() {
    if (synthTried_) return;
    synthTried_ = true;

    const std::vector<std::filesystem::path> candidates = soundfonts();
    LoadedSynth loaded = loadSynth(candidates, [this](const std::string& message) {
        if (hub_.warn) hub_.warn("fluidsynth: " + message);
    });
    if (!loaded.synth && hub_.warn)
        hub_.warn("no soundfont could be loaded (" + loaded.failure + "): music is silent");
    TimelineMark("soundfont");
    std::lock_guard lock(hub_.mutex);
    synthModule_ = std::move(loaded.module);
    synth_ = std::move(loaded.synth);
    ++synthLoads_;
    loadedFont_ = loaded.soundfont;
}

void Mci::settle() {
    for (auto& [key, track] : tracks_) {
        if (!track.playing) continue;
        while (track.next < track.eventFrames.size() &&
               track.eventFrames[track.next] <= track.pos) {
            if (synth_ && !track.cached && !track.viaRender)
                synth_->play(track.song->events[track.next]);
            ++track.next;
        }
        if (track.pos >= track.endFrame) {
            track.playing = false;
            if (recording_ && recordingId_ == track.id) recordingTail_ = true;
            // A kept pass goes on with the tail it was kept with.
            if (track.cached && track.cached->frames() > track.endFrame) {
                tail_ = std::move(track.cached);
                tailPos_ = track.endFrame;
            } else if (track.viaRender && track.sounding) {
                tail_.reset();
                tailRender_ = track.key;
                tailPos_ = track.endFrame;
            }
            track.cached.reset();
            track.viaRender = false;
            hub_.post([this, key = key, id = track.id, name = track.name] {
                // A real-time end may be overtaken by a restart, close or reopen before the
                // game thread sees it; only a song still standing at its end is announced.
                {
                    std::lock_guard lock(hub_.mutex);
                    auto it = tracks_.find(key);
                    if (it == tracks_.end() || it->second.id != id || it->second.playing) return;
                }
                if (onTrackEnd) onTrackEnd(name);
            });
        }
    }
}

int64_t Mci::framesToNextEvent() const {
    int64_t best = kNever;
    for (const auto& [key, track] : tracks_) {
        if (!track.playing) continue;
        int64_t at = track.endFrame;
        if (track.next < track.eventFrames.size()) at = std::min(at, track.eventFrames[track.next]);
        best = std::min(best, at - track.pos);
    }
    return best;
}

void Mci::mix(float* out, int frames, float gain) {
    bool playing = false; // through the synthesizer
    for (auto& [key, track] : tracks_) {
        if (!track.playing) continue;
        if (track.cached) {
            if (out) track.cached->mixAt(track.pos, out, frames, gain);
        } else if (SongRender* render = track.viaRender ? renderOf(track) : nullptr) {
            // A virtual clock waits for the writer; a real one cannot, so a pass that has not
            // begun stands still until its start is written, and one under way that the
            // writer falls behind is silent for as long.
            if (!hub_.realTime) render->waitFor(track.pos + frames);
            if (render->mixAt(track.pos, out, frames, gain)) {
                track.sounding = true;
            } else if (!track.sounding && !render->ended()) {
                if (!backgroundAllowed_ && (heldFrames_ += frames) > kLongestHold) {
                    backgroundAllowed_ = true;
                    for (auto& [k, r] : renders_)
                        r->start();
                }
                continue;
            }
        } else {
            playing = true;
        }
        track.pos = std::min(track.pos + frames, track.endFrame);
    }
    if (tail_) {
        if (out) tail_->mixAt(tailPos_, out, frames, gain);
        if ((tailPos_ += frames) >= tail_->frames()) tail_.reset();
    }
    if (!tailRender_.empty()) {
        auto it = renders_.find(tailRender_);
        if (it != renders_.end() && !hub_.realTime) it->second->waitFor(tailPos_ + frames);
        if (it != renders_.end() && out) it->second->mixAt(tailPos_, out, frames, gain);
        tailPos_ += frames;
        if (it == renders_.end() || (it->second->ended() && tailPos_ >= it->second->ready()))
            tailRender_.clear();
    }
    if (!synth_ || !out) return;
    if (playing || synth_->activeVoices() > 0) {
        quietFrames_ = 0;
    } else if (quietFrames_ >= kTailFrames) {
        if (recordingTail_) endRecording();
        if (!unloadPosted_) {
            unloadPosted_ = true;
            hub_.post([this] { unloadIdleSynth(); });
        }
        return;
    } else {
        quietFrames_ += frames;
    }
    scratch_.resize(size_t(frames) * 2);
    synth_->write(scratch_.data(), frames);
    if (recording_ && !recording_->append(scratch_.data(), frames)) recording_.reset();
    // Rendered even when silenced, so the voices fade on their own time as they would aloud.
    for (size_t i = 0; i < scratch_.size(); ++i)
        out[i] += scratch_[i] * gain;
}

} // namespace teien::media
