// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The screens outside the story by keys and pads: a focus between the controls a click reaches
// there, the way back, the CG viewer's pictures in turn; and quitting a story under way.
#include "app/Window.h"
#include "comforts/Reader.h"
#include "platform/Escape.h"

#include <QCoreApplication>
#include <algorithm>

namespace teien::comforts {

std::string Translated(const char* english) {
    return QCoreApplication::translate("Comforts", english).toStdString();
}

void Reader::screenChanged() {
    const std::string key = ScreenKey(w_);
    if (key == screenKey_) return;
    // The last flag of the key is the CG viewer's.
    const bool fromViewer = !screenKey_.empty() && screenKey_.back() == '1';
    screenKey_ = key;
    screenFocus_.clear();
    const bool gallery = w_.st.GalleryMode == True;
    const bool viewing = gallery && w_.st.CGViewing == True;
    // Back from a viewer the focus opened, the focus is on the picture seen last rather than
    // at the start.
    if (gallery && !viewing && fromViewer && viewerFromFocus_) {
        const int cell = w_.st.CGNumber - w_.st.CGPage;
        if (cell >= 0 && cell < 16) screenFocus_ = w_.CGPic[cell].name;
    }
    if (!viewing) viewerFromFocus_ = false;
}

bool Reader::screenKey(const std::string& key) {
    if (story() || busy()) return false;
    const bool viewer = w_.st.GalleryMode == True && w_.st.CGViewing == True;
    const bool grid = w_.st.GalleryMode == True && w_.st.CGViewing == False;
    if (viewer && (key == "Left" || key == "Right" || key == "PageUp" || key == "PageDown")) {
        stepViewer(key == "Left" || key == "PageUp" ? -1 : 1);
        return true;
    }
    if (grid && (key == "PageUp" || key == "PageDown")) {
        clickControl(key == "PageUp" ? w_.CGBack : w_.CGGo);
        return true;
    }
    if (key == "Left" || key == "Right" || key == "Up" || key == "Down") {
        moveScreenFocus(key == "Left"    ? Direction::Left
                        : key == "Right" ? Direction::Right
                        : key == "Up"    ? Direction::Up
                                         : Direction::Down);
        return true;
    }
    if (key == "Return" || key == "Enter" || key == "Space") {
        for (const FocusTarget& t : FocusTargets(w_))
            if (t.name == screenFocus_) {
                activate(t);
                break;
            }
        return true;
    }
    if (key == "Escape") {
        const Control* back = BackControl(w_);
        if (!back) return false; // the comfort menu, as in the story
        clickControl(*back);
        return true;
    }
    return false;
}

void Reader::moveScreenFocus(Direction d) {
    const std::vector<FocusTarget> targets = FocusTargets(w_);
    int from = -1;
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (targets[i].name == screenFocus_) from = int(i);
    const int to = NextTarget(targets, from, d);
    if (to < 0 || to == from) return;
    screenFocus_ = targets[to].name;
    w_.trace("focus " + screenFocus_);
    speak(SpokenName(w_, targets[to]));
}

void Reader::activate(const FocusTarget& t) {
    if (t.cell) {
        viewerFromFocus_ = true;
        w_.move(t.centreX(), t.centreY());
    }
    w_.click(t.centreX(), t.centreY());
}

void Reader::clickControl(const Control& c) {
    if (!c.visible || !c.enabled) return;
    w_.click(c.absLeft() + c.width / 2, c.absTop() + c.height / 2);
}

void Reader::stepViewer(int delta) {
    GameState& st = w_.st;
    const int last = std::min<int>(st.CGCount, 999);
    int n = st.CGNumber + delta;
    while (n >= 1 && n <= last && st.CGOpen[n] != True)
        n += delta;
    if (n < 1 || n > last) return;
    // As a player would: back to the pages, on to the page holding it, a click on its picture.
    clickControl(w_.SystemBack);
    if (st.CGViewing != False || st.GalleryMode != True) return;
    for (int guard = 0; guard < 100 && n < st.CGPage; ++guard) {
        const auto page = st.CGPage;
        clickControl(w_.CGBack);
        if (st.CGPage == page) return;
    }
    for (int guard = 0; guard < 100 && n >= st.CGPage + 16; ++guard) {
        const auto page = st.CGPage;
        clickControl(w_.CGGo);
        if (st.CGPage == page) return;
    }
    const int cell = n - st.CGPage;
    if (cell < 0 || cell >= 16) return;
    for (const FocusTarget& t : FocusTargets(w_))
        if (t.name == w_.CGPic[cell].name) activate(t);
}

bool Reader::mayQuit() {
    if (!settings_.confirmQuit || !w_.scenario || w_.st.GameMode != True) return true;
    stopModes();
    w_.trace("ask quit");
    const bool quit = host_.askQuit();
    w_.trace(quit ? "quit yes" : "quit no");
    return quit;
}

void Reader::notice(const std::string& utf8) {
    w_.trace("notice \"" + escapeValue(utf8) + "\"");
    host_.notice(utf8);
}

} // namespace teien::comforts
