// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/graphics/Transitions.h"

#include "game/Form.h"
#include "game/Number.h"
#include "game/graphics/CGRecord.h"
#include "platform/Blit.h"

namespace teien {

namespace {

// Draws the change from CG N to CG N + 1 frame by frame. Starting an effect records both CGs, sets
// EffectKind, returns EffectStep to 0 and loads the Master pictures; each timer tick then draws
// the current step and advances it. The last tick goes through Finish, which clears the kind so
// that later ticks draw nothing.
constexpr int kWidth = 640, kHeight = 480;
enum Kind : std::uint8_t { kNone = 0, kSqueeze = 1, kShrink = 2, kFlip = 3 };

void StartEffect(Form& w, const std::string& numberText, Kind kind) {
    const int n = static_cast<int>(NumberArg(numberText, 1, 999));
    MarkCGSeen(w, n);
    // CG 999 has no successor: the old program failed on the flag for 1000, after setting 999.
    if (n + 1 > 999)
        throw GameError("インデックスが有効範囲にありません。(" + std::to_string(n + 1) + ")");
    MarkCGSeen(w, n + 1);
    WriteCGRecord(w);
    w.st.EffectKind = kind;
    w.st.EffectStep = 0;
    w.imgAhead.enabled = false;
    // While EffectFront is even, Timer1_Timer takes Master 0 as the incoming picture and Master 1
    // as the outgoing one.
    w.loadPicture(w.Master[0], CGPath(n + 1, std::to_string(n + 1)));
    w.loadPicture(w.Master[1], CGPath(n, numberText));
}

void Finish(Form& w, const QImage& in) {
    w.st.EffectKind = kNone;
    bitBlt(w.Picture1.surface(), 0, 0, kWidth, kHeight, in, 0, 0);
    w.imgAhead.enabled = true;
    w.imgAhead.visible = true;
}

void Squeeze(Form& w, const QImage& in, const QImage& out, int s) {
    QImage& pic = w.Picture1.surface();
    // The boundary moves left 32 pixels a tick: at step 5 the outgoing picture is squeezed into
    // 480 pixels and the incoming one into the other 160. Step 20 gives the incoming one all 640
    // and is the last.
    stretchBlt(pic, 0, 0, kWidth - 32 * s, kHeight, out, 0, 0, kWidth, kHeight);
    stretchBlt(pic, kWidth - 32 * s, 0, 32 * s, kHeight, in, 0, 0, kWidth, kHeight);
    w.st.EffectStep = static_cast<std::uint8_t>(s + 1);
    if (32 * (s + 1) > kWidth) Finish(w, in);
}

void Shrink(Form& w, const QImage& in, const QImage& out, int s) {
    QImage& pic = w.Picture1.surface();
    bitBlt(pic, 0, 0, kWidth, kHeight, in, 0, 0);
    // Step 10 gives 70 percent, 448 by 336 at 30, 30; step 33, the last, leaves 6 by 4.
    const int width = (100 - 3 * s) * kWidth / 100, height = (100 - 3 * s) * kHeight / 100;
    stretchBlt(pic, 3 * s, 3 * s, width, height, out, 0, 0, kWidth, kHeight);
    w.st.EffectStep = static_cast<std::uint8_t>(s + 1);
    if (3 * (s + 1) > 100) Finish(w, in);
}

void Flip(Form& w, const QImage& in, const QImage& out, int s) {
    QImage& pic = w.Picture1.surface();
    fillBlack(pic, 0, 0, kWidth, kHeight);
    const int t = s + 1;
    w.st.EffectStep = static_cast<std::uint8_t>(t);
    // The outgoing picture turns edge-on in 27 bands, narrower with each tick and shorter towards
    // the right. At t = 12 each is 12 wide, the first at x 156 and 480 high, the last at x 468 and
    // 324 high.
    if (t >= 1 && t <= 23) {
        for (int i = 0; i <= 26; ++i) {
            const int y = t * i / 4;
            stretchBlt(pic, (24 - t) * i + 13 * t, y, 24 - t, kHeight - 2 * y, out, 24 * i, 0, 24,
                       kHeight);
        }
    } else if (t == 24) {
        stretchBlt(pic, 319, 0, 1, kHeight, in, 0, 0, kWidth, kHeight);
        stretchBlt(pic, 320, 0, 1, kHeight, out, 0, 0, kWidth, kHeight);
    } else if (t >= 25 && t <= 47) {
        // d falls from 23 to 1 as the incoming picture opens out, now with its left side the
        // shorter: at t = 36 the first band is 330 high.
        const int d = 48 - t;
        for (int i = 0; i <= 26; ++i) {
            const int y = d * (25 - i) / 4; // truncates towards zero: the last band pokes out
            stretchBlt(pic, (t - 24) * i + 13 * d, y, t - 24, kHeight - 2 * y, in, 24 * i, 0, 24,
                       kHeight);
        }
    }
    // Tick 48 matches no branch above, so Finish paints over the black area.
    if (t >= 48) Finish(w, in);
}

} // namespace

void EffectA(Form& w, const std::string& numberText) {
    StartEffect(w, numberText, kSqueeze);
}

void EffectB(Form& w, const std::string& numberText) {
    StartEffect(w, numberText, kShrink);
}

void EffectC(Form& w, const std::string& numberText) {
    StartEffect(w, numberText, kFlip);
}

void Timer1_Timer(Form& w) {
    // Stretching is always nearest-neighbour here, so the old per-tick stretch mode has no
    // counterpart. The frame lands in Picture1's own image; the front end repaints it.
    const int front = w.st.EffectFront & 1;
    const QImage& in = w.Master[front].picture;
    const QImage& out = w.Master[front ^ 1].picture;
    const int s = w.st.EffectStep;
    switch (w.st.EffectKind) {
    case kSqueeze:
        Squeeze(w, in, out, s);
        break;
    case kShrink:
        Shrink(w, in, out, s);
        break;
    case kFlip:
        Flip(w, in, out, s);
        break;
    default:
        break;
    }
}

void WireTransitions(Form& w) {
    // The handler holds w by reference and is keyed by the timer's address, so the form must not
    // move while it is wired.
    w.onTimer[&w.Timer1] = [&w] { Timer1_Timer(w); };
}

} // namespace teien
