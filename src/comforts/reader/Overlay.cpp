// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/reader/Overlay.h"

#include "comforts/reader/Context.h"
#include "game/Form.h"

#include <algorithm>

namespace teien::comforts {

namespace {
// Yellow between two dark lines: plain on the black text window, the light captions and any
// picture alike.
constexpr std::uint32_t kFocusColour = 0xFFD800;
constexpr int kFocusWidth = 4;
constexpr std::uint32_t kModeColour = 0xFFD800;

// Grows the rectangle by the line width on every side, so that the border lies around the target
// and not on it: left 100 and width 50 become left 96 and width 58.
void frameAround(Control& frame, int left, int top, int width, int height) {
    frame.left = left - kFocusWidth;
    frame.top = top - kFocusWidth;
    frame.width = width + 2 * kFocusWidth;
    frame.height = height + 2 * kFocusWidth;
}
} // namespace

Overlay::Overlay(Context& c) : c_(c) {
    focusFrame_.name = "focus";
    focusFrame_.kind = ControlKind::Shape;
    focusFrame_.foreColor = kFocusColour;
    focusFrame_.border = kFocusWidth;
    place(modeMark_, "modeMark", ControlKind::Label, 590, 497, 62, 16);
    modeMark_.foreColor = kModeColour;
    modeMark_.backColor = 0x000000;
    modeMark_.opaque = true;
    modeMark_.font.pixelSize = 13;
}

void Overlay::setHidden(bool on) {
    // Only hiding is tied to the story; showing again works anywhere, so the window cannot get
    // stuck hidden.
    if (on && !c_.inStory()) return;
    hidden_ = on;
}

void Overlay::moveFocus(int delta) {
    if (focus_ < 0)
        focus_ = 0;
    else
        focus_ = std::clamp(focus_ + delta, 0, 1);
}

// The list points at live controls, among them this object's frame and mark, which each call sets
// anew. Use a list before asking for the next. Screenshots and the pictures of saves are rendered
// from it too.
std::vector<Control*> Overlay::painted() {
    Form& w = c_.w;
    std::vector<Control*> out;
    c_.language.startPaint();
    const bool backlogOpen = c_.backlog.isOpen();
    int top = 0;
    for (Control* c : w.controls()) {
        // Counted before the text window is left out, so top is the highest order of all the
        // window's controls, and what is added below at top + 1 or more lies over them.
        top = std::max(top, c->zOrder);
        const bool textWindow = c == &w.Label1 || c == &w.imgAhead || c == &w.imgSel[0] ||
                                c == &w.imgSel[1] || c == &w.lblSel[0] || c == &w.lblSel[1];
        if (textWindow && (hidden_ || backlogOpen)) continue;
        c_.language.pushTranslated(out, c);
    }
    if (hidden_) return out;
    // Swaps the label in place, keeping its position in the list. Nothing changes if Label1 was
    // left out above, or if drawn returns the label itself.
    std::replace(out.begin(), out.end(), static_cast<Control*>(&w.Label1),
                 c_.readings.drawn(&w.Label1));
    const std::string& screenFocus = c_.screens.focus();
    if (backlogOpen) {
        c_.backlog.paint(out, top);
    } else if (focus_ >= 0 && c_.choiceShown()) {
        // The one frame serves both kinds of focus, and an earlier paint may have left it a child
        // of the picture; these coordinates are the window's.
        focusFrame_.parent = nullptr;
        const Control& c = w.lblSel[focus_];
        frameAround(focusFrame_, c.absLeft(), c.absTop(), c.width, c.height);
        focusFrame_.zOrder = top + 1;
        out.push_back(&focusFrame_);
    } else if (!screenFocus.empty()) {
        for (const FocusTarget& t : FocusTargets(w))
            if (t.name == screenFocus) {
                // A cell fills the picture to its edges: its frame goes inside it.
                focusFrame_.parent = nullptr;
                // Moved in by the line width here and out again by frameAround, the frame ends on
                // the cell's own edges: left 100 and width 80 go in as 104 and 72 and come out as
                // 100 and 80.
                if (t.cell)
                    frameAround(focusFrame_, t.left + kFocusWidth, t.top + kFocusWidth,
                                t.width - 2 * kFocusWidth, t.height - 2 * kFocusWidth);
                else
                    frameAround(focusFrame_, t.left, t.top, t.width, t.height);
                // Over the picture area, the frame is one of its children, or it would be
                // drawn beneath it.
                const Control& picture = w.Picture1;
                // The target's centre decides, so one that only touches the picture's edge is
                // still framed in the window.
                if (picture.visible && picture.contains(t.centreX(), t.centreY())) {
                    focusFrame_.parent = &w.Picture1;
                    // A child's place is counted from inside its parent, so the picture's inner
                    // corner is taken off.
                    focusFrame_.left -= picture.innerLeft();
                    focusFrame_.top -= picture.innerTop();
                }
                focusFrame_.zOrder = top + 1;
                out.push_back(&focusFrame_);
            }
    }
    const bool skip = c_.modes.skipping();
    if ((skip || c_.modes.autoOn()) && c_.inStory() && !backlogOpen) {
        modeMark_.caption = skip ? Translated("SKIP") : Translated("AUTO");
        modeMark_.zOrder = top + 3;
        out.push_back(&modeMark_);
    }
    c_.lookUp.paint(out, top + 3);
    return out;
}

} // namespace teien::comforts
