// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "バージョン情報" menu command and the version dialog's button and keys.
#include <string>

namespace teien {
class Form;
struct Control;

// VerData_Click: loads and shows the dialog, or brings the open one to the front.
void VerData_Click(Form& w);
// Closes and unloads the dialog.
void cmdOK_Click(Form& w);
// A click on one of the dialog's controls.
void AboutClick(Form& w, const Control& c);
// A key while the dialog is open: Enter and Escape both press its button. True when taken.
bool AboutKey(Form& w, const std::string& key);

} // namespace teien
