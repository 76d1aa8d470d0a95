#pragma once
// The audio libraries print their own diagnostics on the terminal. Teien says what matters in
// its own words, so their chatter is kept off it and only their real errors are passed on.
#include <functional>
#include <string>

namespace teien::media {

using Warn = std::function<void(const std::string&)>;

// While one lives, FluidSynth's errors are handed to hear and its warnings and notes are
// dropped; the newest one alive hears them, so a caller can hold the errors of one call.
class FluidSynthLog {
  public:
    explicit FluidSynthLog(Warn hear);
    ~FluidSynthLog();
    FluidSynthLog(const FluidSynthLog&) = delete;
    FluidSynthLog& operator=(const FluidSynthLog&) = delete;

  private:
    static void log(int level, const char* message, void* data);
    const Warn hear_;
};

// Keeps libasound, which SDL's ALSA driver loads, from printing "ALSA lib ..." lines while it
// looks for a device: SDL's own error, which Teien reports, still says why none opened.
void quietAlsa();

} // namespace teien::media
