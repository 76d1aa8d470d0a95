// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/Wiring.h"

#include "game/Form.h"
#include "game/SoundSettings.h"
#include "game/extras/Gallery.h"
#include "game/extras/Rooms.h"
#include "game/graphics/Transitions.h"
#include "game/playback/Movie.h"
#include "game/playback/Sound.h"
#include "game/scenario/Choices.h"
#include "game/scenario/PageReader.h"
#include "game/screens/LoadScreen.h"
#include "game/screens/ModeSelect.h"
#include "game/screens/NewGame.h"
#include "game/screens/Opening.h"
#include "game/screens/SaveSlots.h"
#include "game/screens/Startup.h"
#include "session/ExtrasWiring.h"

namespace teien {

// Fills the form's handler tables, keyed by the address of each control, menu item and timer, then
// sets two device callbacks. Nothing runs here; handlers read the state when they fire. They hold
// the form by reference, so it must outlive them: Session clears the device callbacks in its
// destructor because the media engine is destroyed after the form.
void Wire(Form& w) {
    auto& st = w.st;
    w.onStoryEnd = [&w] { EndStory(w); };
    w.onMenu[&w.SEOn] = [&] { SetSoundSwitch(w, st.SEFlag, 1); };
    w.onMenu[&w.SEOff] = [&] { SetSoundSwitch(w, st.SEFlag, 0); };
    w.onMenu[&w.VoiceOn] = [&] { SetSoundSwitch(w, st.VoiceFlag, 1); };
    w.onMenu[&w.VoiceOff] = [&] { SetSoundSwitch(w, st.VoiceFlag, 0); };
    w.onMenu[&w.BgmOn] = [&] { SetSoundSwitch(w, st.BgmFlag, 1); };
    w.onMenu[&w.BgmOff] = [&] { SetSoundSwitch(w, st.BgmFlag, 0); };
    w.onMenu[&w.EndMenu] = [&] { EndMenu_Click(w); };
    w.onClose = [&] { Form_Unload(w); };
    w.onMenu[&w.NewGame] = [&] { NewGame_Click(w); };
    for (int i = 0; i < 6; ++i) {
        // Slots count from 1 and the arrays from 0: saveItems[5] saves slot 6. i is captured by
        // value because the handler outlives the loop.
        w.onMenu[&w.saveItems[i]] = [&w, i] { SaveSlot(w, i + 1); };
        w.onMenu[&w.loadItems[i]] = [&w, i] { LoadSlot(w, i + 1); };
    }

    w.onClick[&w.imgAhead] = [&] { PageRead(w); };
    for (int i = 0; i < 2; ++i) {
        w.onClick[&w.imgSel[i]] = [&w, i] { ChoiceClick(w, i); };
        w.onClick[&w.lblSel[i]] = [&w, i] { ChoiceClick(w, i); };
    }

    // The title buttons double as the six load slots on the load screen.
    auto titleButton = [&](Control& c, int slot, std::function<void()> titleRole) {
        // The mode is tested at each click, so switching screens needs no rewiring. slot and
        // titleRole are copied, since Wire's locals are gone by then.
        w.onClick[&c] = [&w, slot, titleRole] {
            if (w.st.LoadMode == True)
                LoadSlot(w, slot);
            else
                titleRole();
        };
    };
    auto extra = [&](int index, std::function<void()> open) {
        return [&w, index, open] {
            // Reached only outside load mode: on the load screen CGImage loads slot 3 even while
            // ExtraOpen[1] is not 1.
            if (w.st.ExtraOpen[index] != 1) {
                w.Label1.caption = "ゲームをクリアーしてください。";
                return;
            }
            if (open) open();
        };
    };
    titleButton(w.NewGameImage, 1, [&] { NewGameFromTitle(w); });
    titleButton(w.LoadGameImage, 2, [&] { OpenLoadScreen(w); });
    titleButton(w.CGImage, 3, extra(1, [&] { OpenGallery(w); }));
    titleButton(w.SceneImage, 4, extra(2, [&] { OpenSceneList(w); }));
    titleButton(w.MusicImage, 5, extra(3, [&] { OpenMusicRoom(w); }));
    titleButton(w.AnimeImage, 6, extra(4, [&] { OpenAnimeRoom(w); }));
    w.onClick[&w.EndImage] = [&] { EndImage_Click(w); };

    w.onTimer[&w.Timer2] = [&] { Timer2_Timer(w); };
    w.onTimer[&w.Timer3] = [&] { Timer3_Timer(w); };
    WireTransitions(w);
    WireExtras(w);

    w.media.mci().onTrackEnd = [&](const std::string& alias) {
        // Ends of tracks under other aliases are ignored.
        if (alias == "MIDI1" || alias == "midi1") w.dispatch([&] { BgmTrackEnded(w); });
    };
    w.media.video().onFrame = [&](const QImage& frame) {
        // One that was on its way when the video closed is not drawn over the next screen.
        if (w.MMControl1.mode() == MultimediaControl::kModeNotOpen) return;
        // Frames land in the picture area's own image, from its top-left corner.
        QImage& surface = w.Picture1.surface();
        // Clipped, never scaled: a 640x480 frame on a 320x240 surface gives its first 240 rows,
        // 320 pixels each. A smaller frame leaves the rest of the surface as it was.
        for (int y = 0; y < frame.height() && y < surface.height(); ++y) {
            // Reading pixels as QRgb requires both images to hold 32 bits per pixel. Rows are
            // looked up one by one because the two images' strides may differ.
            const auto* src = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            auto* dst = reinterpret_cast<QRgb*>(surface.scanLine(y));
            std::copy(src, src + std::min(frame.width(), surface.width()), dst);
        }
    };
}

} // namespace teien
