// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scenario/Dispatcher.h"

#include "game/Form.h"
#include "game/graphics/CGRecord.h"
#include "game/graphics/Transitions.h"
#include "game/playback/Movie.h"
#include "game/playback/Sound.h"
#include "game/scenario/Choices.h"
#include "game/scenario/Records.h"
#include "platform/Sjis.h"

namespace teien {

namespace {
// Turns one scenario command into calls on the sound, picture, video and choice code. The first
// character picks the action and the text after the second is its argument. The result steers the
// page reader: Continue makes it read on at once, Stop leaves the scenario where it is until
// something reads again.
void closeVideo(Form& w) {
    w.MMControl1.setCommand("Close");
    w.MMControl1.setCommand("stop");
}
} // namespace

Next CommandDeal(Form& w, const std::string& text) {
    if (text.empty()) return Next::Stop; // the page end
    const std::string letter = text.substr(0, sjis::charOffset(text, 1));
    // "c 12" gives the letter c and the argument "12"; the character between them is skipped
    // unchecked. Offsets count characters, not bytes, so a double-byte first character stays whole
    // and is passed over below.
    const std::string arg = text.substr(sjis::charOffset(text, 2));
    auto& st = w.st;
    if (letter.size() != 1) return Next::Continue;
    w.notifyCommand(letter[0], arg);
    switch (letter[0]) {
    case 'n':
        // With effects off the command ends this read; the next one goes on after it.
        if (st.SEFlag != 1) return Next::Stop;
        SoundSE(w, arg);
        return Next::Continue;
    case 'v':
        if (st.VoiceFlag != 1) return Next::Stop;
        SoundSE(w, arg);
        return Next::Continue;
    case 'r':
        if (st.SEFlag != 1) return Next::Stop;
        SoundSELoop(w, arg);
        return Next::Continue;
    case 'x':
        if (st.BgmFlag != 1) return Next::Stop;
        SoundBGM(w, arg);
        return Next::Continue;
    case 'y':
        // Looping music never gave control back to the reader: the next click reads on.
        if (st.BgmFlag == 1) SoundBGMLoop(w, arg);
        return Next::Stop;
    case 'c':
        closeVideo(w);
        CGLoad(w, arg);
        return Next::Continue;
    case 'a':
        closeVideo(w);
        EffectA(w, arg);
        return Next::Continue;
    case 'b':
        EffectB(w, arg);
        return Next::Continue;
    case 'd':
        EffectC(w, arg);
        return Next::Continue;
    case 'g':
        AVILoad(w, arg);
        return Next::Continue;
    case 'l':
        // Timer3 doubles as the mark of a looping video: l starts one only while it is off, k ends
        // one only while it is on.
        if (w.Timer3.enabled) return Next::Stop;
        AVILoad(w, arg);
        w.enableTimer(w.Timer3, true);
        return Next::Continue;
    case 'k':
        if (!w.Timer3.enabled) return Next::Stop;
        w.enableTimer(w.Timer3, false);
        return Next::Continue;
    case 'j':
        // A label that is not found leaves the position at the end of the file, so there is
        // nothing to read on.
        return LabelJump(w, arg) ? Next::Continue : Next::Stop;
    case 's':
        // A replay shows no choice, but the read stops there too. In the story ChoiceClick takes
        // it up again.
        if (st.SceneMode != True) SelectShow(w);
        return Next::Stop;
    case 'p':
        SaveDeal(w, arg);
        return Next::Continue;
    case 'f':
        Finish(w, arg);
        return Next::Continue;
    case 'h':
        // The marks count only in a replay; the story reads straight past them.
        if (st.SceneMode != True) return Next::Continue;
        if (Check(w, arg)) return Next::Stop;
        w.imgAhead.visible = w.imgAhead.enabled = false;
        return Next::Continue;
    case 'E':
        w.onStoryEnd();
        return Next::Stop;
    default:
        return Next::Continue;
    }
}

} // namespace teien
