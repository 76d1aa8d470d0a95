// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up and the two ways the window itself ends the program.
#include <string>

namespace teien {
class Form;

void Form_Load(Form& w);
// The picture Form_Load shows first.
std::string OpeningPicture(const Form& w);
void Form_Unload(Form& w);
void EndMenu_Click(Form& w);

} // namespace teien
