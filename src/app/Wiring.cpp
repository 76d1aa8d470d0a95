/*
 * Fills the window's tables of menu and close handlers and the callbacks of its MIDI and video
 * devices. The handlers hold references to the window and its state, so the window must outlive
 * them.
 */
#include "app/Wiring.h"

#include "app/SoundSettings.h"
#include "app/Startup.h"
#include "app/Window.h"
#include "media/Sound.h"

namespace teien {

void Wire(Window& w) {
    auto& st = w.st;
    w.onMenu[&w.SEOn] = [&] { SetSoundSwitch(w, st.SEFlag, 1); };
    w.onMenu[&w.SEOff] = [&] { SetSoundSwitch(w, st.SEFlag, 0); };
    w.onMenu[&w.VoiceOn] = [&] { SetSoundSwitch(w, st.VoiceFlag, 1); };
    w.onMenu[&w.VoiceOff] = [&] { SetSoundSwitch(w, st.VoiceFlag, 0); };
    w.onMenu[&w.BgmOn] = [&] { SetSoundSwitch(w, st.BgmFlag, 1); };
    w.onMenu[&w.BgmOff] = [&] { SetSoundSwitch(w, st.BgmFlag, 0); };
    w.onMenu[&w.EndMenu] = [&] { EndMenu_Click(w); };
    w.onClose = [&] { Form_Unload(w); };

    w.media.mci().onTrackEnd = [&](const std::string& alias) {
        // Both spellings of the alias count as background music; a track ending under another
        // alias is ignored.
        if (alias == "MIDI1" || alias == "midi1") w.dispatch([&] { BgmTrackEnded(w); });
    };
    w.media.video().onFrame = [&](const QImage& frame) {
        // Frames land in the picture area's own image, from its top-left corner.
        QImage& surface = w.Picture1.picture;
        // Rows and columns stop at the smaller image, so a larger frame is cropped, not scaled.
        for (int y = 0; y < frame.height() && y < surface.height(); ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            auto* dst = reinterpret_cast<QRgb*>(surface.scanLine(y));
            std::copy(src, src + std::min(frame.width(), surface.width()), dst);
        }
    };
}

} // namespace teien
