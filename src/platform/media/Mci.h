#pragma once
// The MCI string device for MIDI: aliases, each a song with its own position, all sounding
// through one FluidSynth synthesizer that the mixer pulls.
#include "platform/MediaDevices.h"
#include "platform/media/Common.h"
#include "platform/media/MidiFile.h"

#include <filesystem>
#include <map>
#include <memory>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace teien::media {

// New settings for the synthesizer as the player runs it; the caller deletes them.
_fluid_hashtable_t* NewSynthSettings();

class Mci final : public MciDevice, public Source {
  public:
    // sound false: songs keep time but nothing is synthesized (no soundfont is loaded).
    Mci(Hub& hub, PathResolver resolve, std::filesystem::path soundfont, bool sound,
        std::function<void()> closeVideo);
    ~Mci() override;

    std::string send(const std::string& command) override;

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
    };

    std::string open(const std::string& rest);
    std::string play(Track& track, const std::vector<std::string>& words);
    std::string status(const Track& track, const std::string& item) const;
    void seek(Track& track, int64_t frame);
    void silence();
    void ensureSynth();

    Hub& hub_;
    PathResolver resolve_;
    std::filesystem::path soundfont_;
    std::function<void()> closeVideo_;
    std::map<std::string, Track> tracks_; // keyed by the lower-cased alias
    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr; // null: no soundfont, songs keep time in silence
    bool synthTried_ = false;
    uint64_t lastId_ = 0;
    int64_t quietFrames_ = 0;
    std::vector<float> scratch_;
};

} // namespace teien::media
