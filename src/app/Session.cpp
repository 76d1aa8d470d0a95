#include "app/Session.h"

#include "app/Wiring.h"
#include "platform/SilentMedia.h"

namespace teien {

namespace {
std::unique_ptr<MediaEngine> makeMedia(const SessionOptions&, GameFolder& folder, Host&) {
    return std::make_unique<SilentMedia>(
        [&folder](const std::string& p) { return folder.find(p); });
}
} // namespace

Session::Session(const SessionOptions& options, Host& host)
    : folder(options.game), media(makeMedia(options, folder, host)), window(folder, host, *media) {
    Wire(window);
}

Session::~Session() {
    // Devices may call back into the window while they shut down.
    media->mci().onTrackEnd = nullptr;
    media->video().onFrame = nullptr;
}

} // namespace teien
