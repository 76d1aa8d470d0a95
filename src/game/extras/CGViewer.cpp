// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/extras/CGViewer.h"

#include "game/Form.h"
#include "game/graphics/CGRecord.h"

namespace teien {

namespace {

// Rounds down, as the old division of a floating-point position did.
int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// A picture that cannot be shown is reported and the gallery stays as it was.
bool showFull(Form& w, const std::string& path) {
    try {
        w.loadPicture(w.Picture1, path);
        return true;
    } catch (const GameError& e) {
        w.messageBox("ヴェルモラ庭園", e.what());
        return false;
    }
}

void enterView(Form& w) {
    w.Shape1.visible = false;
    w.st.CGViewing = True;
}

} // namespace

void Picture1_MouseMove(Form& w, int x, int y) {
    auto& st = w.st;
    if (st.GalleryMode != True) return;
    st.CGCellColumn = static_cast<std::int16_t>(floorDiv(x, 160));
    st.CGCellRow = static_cast<std::int16_t>(floorDiv(y, 120));
    if (st.CGViewing == False) {
        w.Shape1.left = 160 * st.CGCellColumn;
        w.Shape1.top = 120 * st.CGCellRow;
    }
}

void Picture1_Click(Form& w) {
    auto& st = w.st;
    if (st.GalleryMode != True || st.CGViewing != False) return;
    if (st.CGCellColumn < 0 || st.CGCellColumn > 3 || st.CGCellRow < 0 || st.CGCellRow > 3) return;
    const int n = st.CGPage + 4 * st.CGCellRow + st.CGCellColumn;
    // The last page reaches past the last CG; those cells hold nothing to show.
    if (n < 1 || n > 999) return;
    st.CGNumber = static_cast<std::int16_t>(n);
    if (st.CGOpen[n] == True) {
        CGShow(w);
        return;
    }
    if (showFull(w, w.appPath() + "\\data\\nothing.jpg")) enterView(w);
}

void CGShow(Form& w) {
    const int n = w.st.CGNumber;
    if (n < 1 || n > 999 || w.st.CGOpen[n] != True) {
        enterView(w);
        return;
    }
    if (showFull(w, CGPath(n, std::to_string(n)))) enterView(w);
}

} // namespace teien
