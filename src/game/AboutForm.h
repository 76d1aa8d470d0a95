// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmAbout: the version dialog as plain data, like the main window's controls. It is built
// anew each time it is shown and stays open beside the main window until its button closes it.
#include "platform/Control.h"

#include <string>
#include <vector>

namespace teien {

struct AboutForm {
    AboutForm();

    bool loaded = false;
    // Counts show requests, so the front end can bring an open dialog to the front again.
    int shown = 0;

    // Names carry the dialog's prefix: "frmAbout.cmdOK". `form` is the dialog window itself.
    Control form, picIcon, lblTitle, lblVersion, lblDescription, Label1, Label2, Label3, Line1,
        Line2, lblDisclaimer, cmdOK;

    // The form first, then its controls in design order.
    std::vector<Control*> controls();
    Control* control(const std::string& name);
    // Back to the design state, hidden.
    void reset();
};

// The notices of the dictionaries the learners' look-up reads, as their licences ask of a
// program that shows their words: shown below the game's own dialog, not a part of its design.
const std::vector<std::string>& DictionaryNotices();

// "ﾊﾞｰｼﾞｮﾝ 1.0.33" for version 1.0.33.
std::string VersionCaption(int major, int minor, int patch);

} // namespace teien
