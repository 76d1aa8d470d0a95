// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Labels, jumps and the two-way choice.
#include <string>

namespace teien {
class Form;

// Rewinds and searches from the top for the label line; true when found, the reading position
// then after it. Not found: the position stays at the end of the file.
bool LabelJump(Form& w, const std::string& target);
void SelectShow(Form& w);
// imgSel_Click and lblSel_Click.
void ChoiceClick(Form& w, int index);

} // namespace teien
