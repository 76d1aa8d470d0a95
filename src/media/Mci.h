// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MCI string device for MIDI: aliases, each a song with its own position, all sounding
// through one FluidSynth synthesizer that the mixer pulls.
#include "media/Common.h"
#include "media/MidiFile.h"
#include "media/MusicCache.h"
#include "media/SongRender.h"
#include "media/Synth.h"
#include "platform/MediaDevices.h"

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

namespace teien::media {

class Mci final : public MciDevice, public Source {
  public:
    // sound false: songs keep time but nothing is synthesized (no soundfont is loaded).
    // musicCache: where renderings are kept; empty keeps none.
    Mci(Hub& hub, PathResolver resolve, std::filesystem::path soundfont, bool sound,
        std::function<void()> closeVideo, std::filesystem::path musicCache = {},
        uint64_t musicCacheLimit = MusicCache::kDefaultLimit);
    ~Mci() override;

    std::string send(const std::string& command) override;
    void renderAhead(const std::string& file) override;
    void renderFolderAhead(const std::string& folder) override;
    void finishRendersAhead() override;
    // Renders of songs not yet kept may start: held until then in real-time runs, so they
    // never take from the window's first picture.
    void allowBackgroundWork();

    void settle() override;
    int64_t framesToNextEvent() const override;
    void mix(float* out, int frames, float gain) override;

  private:
    struct Track {
        std::string name; // as the caller spelled it, for onTrackEnd
        uint64_t id = 0;  // tells a reopened alias from the one whose end was announced
        std::shared_ptr<const MidiSong> song;
        std::vector<int64_t> eventFrames;
        int64_t endFrame = 0;
        int64_t pos = 0;
        size_t next = 0;
        bool playing = false;
        std::string key;                    // of its kept rendering; empty: none
        std::unique_ptr<CachedSong> cached; // this pass plays from the kept rendering
        bool viaRender = false;             // this pass plays from the song's render
        bool sounding = false;              // and has begun to: it waits for it no more
        uint64_t synthLoad = 0;             // the synthesizer it last sounded through
    };

    using Tracks = std::map<std::string, Track>;
    std::string open(const std::string& rest);
    void closeAll();
    bool load(const std::string& name, Track& track);
    bool loadFile(const std::filesystem::path& file, Track& track, bool ahead);
    void nextAhead();
    void aheadEnded(const std::string& key);
    std::shared_ptr<SongRender> newRender(const Track& track);
    std::string play(Track& track, const std::vector<std::string>& words);
    std::string status(const Track& track, const std::string& item) const;
    void seek(Track& track, int64_t frame);
    void catchUp(const Track& track);
    void unloadIdleSynth();
    void silence();
    void ensureSynth();
    std::vector<std::filesystem::path> soundfonts() const;
    bool needsSynth(const Track& track);
    SongRender* renderOf(const Track& track);
    std::shared_ptr<SongRender> dropRender(const std::string& key);
    void startRecording(const Track& track);
    void endRecording();

    Hub& hub_;
    PathResolver resolve_;
    std::filesystem::path soundfont_;
    std::function<void()> closeVideo_;
    Tracks tracks_;                       // keyed by the lower-cased alias
    std::shared_ptr<Module> synthModule_; // outlives synth_, which it made
    std::unique_ptr<Synth> synth_;        // null: no soundfont, songs keep time in silence
    bool synthTried_ = false;
    uint64_t synthLoads_ = 0;
    bool unloadPosted_ = false;
    uint64_t lastId_ = 0;
    int64_t quietFrames_ = 0;
    std::vector<float> scratch_;

    std::unique_ptr<MusicCache> cache_;
    std::filesystem::path keyedFont_; // the soundfont the keys name
    std::filesystem::path loadedFont_;
    std::unique_ptr<SongRecording> recording_; // a live pass from its start, while it lasts
    uint64_t recordingId_ = 0;
    std::string recordingKey_;
    bool recordingTail_ = false;       // the pass is whole; what follows is its fading tail
    std::unique_ptr<CachedSong> tail_; // a kept pass's tail after its song ended
    std::string tailRender_;           // or the key of the render whose tail that is
    int64_t tailPos_ = 0;

    // Songs being rendered ahead, by key, for as long as a track of theirs is open.
    std::map<std::string, std::shared_ptr<SongRender>> renders_;
    std::set<std::string> ahead_; // renders asked for before their song opens: kept going
    bool backgroundAllowed_ = false;
    // Songs asked for ahead, rendered one at a time in this order; the one rendering now.
    std::deque<std::filesystem::path> aheadQueue_;
    std::shared_ptr<SongRender> aheadNow_; // guarded by the hub's mutex, with aheadKey_
    std::string aheadKey_;
    int64_t heldFrames_ = 0;
};

} // namespace teien::media
