// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
namespace teien {
class Form;
// The title's load button: the load screen.
void OpenLoadScreen(Form& w);
// EndImage: back to the title on the load screen, else the end of the program.
void EndImage_Click(Form& w);
// Resumes the story saved in slot 1 to 6. An empty slot is reported and nothing changes.
void LoadSlot(Form& w, int slot);
} // namespace teien
