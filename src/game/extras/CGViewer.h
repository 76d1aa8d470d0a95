// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame that follows the pointer over a gallery page and the full-size view of a cell.
namespace teien {
class Form;

// x, y inside the picture area.
void Picture1_MouseMove(Form& w, int x, int y);
void Picture1_Click(Form& w);
// Shows CG CGNumber full-size if it has been seen.
void CGShow(Form& w);

} // namespace teien
