// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The screens outside the story by keys and pads: a focus between the controls a click reaches
// there, the way back, the CG viewer's pictures in turn.
#include "comforts/reader/ScreenKeys.h"

#include "comforts/reader/Context.h"
#include "game/Form.h"

#include <algorithm>

namespace teien::comforts {

void ScreenKeys::screenChanged() {
    const std::string key = ScreenKey(c_.w);
    if (key == shownKey_) return;
    // The last flag of the key is the CG viewer's.
    const bool fromViewer = !shownKey_.empty() && shownKey_.back() == '1';
    shownKey_ = key;
    focus_.clear();
    const bool gallery = c_.w.st.GalleryMode == True;
    const bool viewing = gallery && c_.w.st.CGViewing == True;
    // Back from a viewer the focus opened, the focus is on the picture seen last rather than
    // at the start.
    if (gallery && !viewing && fromViewer && viewerFromFocus_) {
        const int cell = c_.w.st.CGNumber - c_.w.st.CGPage;
        if (cell >= 0 && cell < 16) focus_ = c_.w.CGPic[cell].name;
    }
    if (!viewing) viewerFromFocus_ = false;
}

bool ScreenKeys::key(const std::string& key) {
    if (c_.inStory() || c_.busy()) return false;
    const bool viewer = c_.w.st.GalleryMode == True && c_.w.st.CGViewing == True;
    const bool grid = c_.w.st.GalleryMode == True && c_.w.st.CGViewing == False;
    if (viewer && (key == "Left" || key == "Right" || key == "PageUp" || key == "PageDown")) {
        stepViewer(key == "Left" || key == "PageUp" ? -1 : 1);
        return true;
    }
    if (grid && (key == "PageUp" || key == "PageDown")) {
        clickControl(key == "PageUp" ? c_.w.CGBack : c_.w.CGGo);
        return true;
    }
    if (key == "Left" || key == "Right" || key == "Up" || key == "Down") {
        moveFocus(key == "Left"    ? Direction::Left
                  : key == "Right" ? Direction::Right
                  : key == "Up"    ? Direction::Up
                                   : Direction::Down);
        return true;
    }
    if (key == "Return" || key == "Enter" || key == "Space") {
        for (const FocusTarget& t : FocusTargets(c_.w))
            if (t.name == focus_) {
                activate(t);
                break;
            }
        return true;
    }
    if (key == "Escape") {
        const Control* back = BackControl(c_.w);
        if (!back) return false; // the comfort menu, as in the story
        clickControl(*back);
        return true;
    }
    return false;
}

void ScreenKeys::moveFocus(Direction d) {
    const std::vector<FocusTarget> targets = FocusTargets(c_.w);
    int from = -1;
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (targets[i].name == focus_) from = int(i);
    const int to = NextTarget(targets, from, d);
    if (to < 0 || to == from) return;
    focus_ = targets[to].name;
    c_.w.trace("focus " + focus_);
    c_.outputs.speak(SpokenName(c_.w, targets[to]));
}

void ScreenKeys::activate(const FocusTarget& t) {
    if (t.cell) {
        viewerFromFocus_ = true;
        c_.w.move(t.centreX(), t.centreY());
    }
    c_.w.click(t.centreX(), t.centreY());
}

void ScreenKeys::clickControl(const Control& c) {
    if (!c.visible || !c.enabled) return;
    c_.w.click(c.absLeft() + c.width / 2, c.absTop() + c.height / 2);
}

void ScreenKeys::stepViewer(int delta) {
    GameState& st = c_.w.st;
    const int last = std::min<int>(st.CGCount, 999);
    int n = st.CGNumber + delta;
    while (n >= 1 && n <= last && st.CGOpen[n] != True)
        n += delta;
    if (n < 1 || n > last) return;
    // As a player would: back to the pages, on to the page holding it, a click on its picture.
    clickControl(c_.w.SystemBack);
    if (st.CGViewing != False || st.GalleryMode != True) return;
    for (int guard = 0; guard < 100 && n < st.CGPage; ++guard) {
        const auto page = st.CGPage;
        clickControl(c_.w.CGBack);
        if (st.CGPage == page) return;
    }
    for (int guard = 0; guard < 100 && n >= st.CGPage + 16; ++guard) {
        const auto page = st.CGPage;
        clickControl(c_.w.CGGo);
        if (st.CGPage == page) return;
    }
    const int cell = n - st.CGPage;
    if (cell < 0 || cell >= 16) return;
    for (const FocusTarget& t : FocusTargets(c_.w))
        if (t.name == c_.w.CGPic[cell].name) activate(t);
}

} // namespace teien::comforts
