// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scenario/Choices.h"

#include "game/Form.h"
#include "game/scenario/FileError.h"
#include "game/scenario/PageReader.h"
#include "platform/Sjis.h"

namespace teien {

// Shows a two-way choice and follows the answer. SelectShow stores the two targets in SelectJump
// and leaves the scenario just past the choice; ChoiceClick later jumps to the chosen target, or
// stays there for "Skip", and reads the next page.
bool LabelJump(Form& w, const std::string& target) {
    return SeekLabel(w, target);
}

void SelectShow(Form& w) {
    w.beep();
    w.imgAhead.visible = w.imgAhead.enabled = false;
    for (int i = 0; i < 2; ++i) {
        w.imgSel[i].visible = w.imgSel[i].enabled = true;
        w.lblSel[i].visible = w.lblSel[i].enabled = true;
    }
    w.Label1.visible = false;
    if (!w.scenario) throw GameError("ファイル番号が正しくありません。");
    // The lines alternate: target, caption, target, caption. Targets lack the label's leading full
    // stop, as SeekLabel expects.
    for (int i = 0; i < 2; ++i) {
        w.st.SelectJump[i] = w.scenario->readLine();
        w.lblSel[i].caption = sjis::toUtf8(w.scenario->readLine());
    }
    // One more line is consumed, so "Skip" reads on after it.
    w.scenario->readLine();
}

void ChoiceClick(Form& w, int index) {
    if (w.st.Loading == True) return;
    w.lblSel[0].caption.clear();
    w.lblSel[1].caption.clear();
    w.imgAhead.visible = w.imgAhead.enabled = true;
    for (auto& m : w.imgSel)
        m.visible = m.enabled = false;
    if (w.st.SelectJump[index] == "Skip") {
        PageRead(w);
        return;
    }
    try {
        if (!LabelJump(w, w.st.SelectJump[index])) return;
    } catch (const std::exception& e) {
        FileErrorStop(w, e.what());
    }
    PageRead(w);
}

} // namespace teien
