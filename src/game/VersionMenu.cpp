// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/VersionMenu.h"

#include "game/Form.h"

namespace teien {

void VerData_Click(Form& w) {
    AboutForm& d = w.frmAbout;
    if (!d.loaded) {
        d.reset();
        d.loaded = true;
        // Replaced before the dialog is first drawn: the design text is never seen.
        d.lblVersion.caption =
            VersionCaption(TEIEN_VERSION_MAJOR, TEIEN_VERSION_MINOR, TEIEN_VERSION_PATCH);
        for (Control* c : d.controls())
            c->visible = true;
    }
    ++d.shown;
    w.trace("show frmAbout");
}

void cmdOK_Click(Form& w) {
    if (!w.frmAbout.loaded) return;
    w.frmAbout.reset();
    w.trace("unload frmAbout");
}

void AboutClick(Form& w, const Control& c) {
    if (w.frmAbout.loaded && &c == &w.frmAbout.cmdOK && c.visible && c.enabled) cmdOK_Click(w);
}

bool AboutKey(Form& w, const std::string& key) {
    if (!w.frmAbout.loaded) return false;
    if (key != "Enter" && key != "Return" && key != "Escape") return false;
    cmdOK_Click(w);
    return true;
}

} // namespace teien
