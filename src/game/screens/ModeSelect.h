// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen modes and the one layout switch every screen change goes through.
#include <string>

namespace teien {
class Form;

// Lays the window out for the first mode flag set: title, story, load screen, gallery, music
// room, scene replay, animation room.
void ModeSelect(Form& w);
// The story's mode flags and layout, from whatever screen is shown, as the title's new game
// sets them; what an extra leaves up goes with it (the gallery's page number and frame, the
// animation room's video).
void EnterStory(Form& w);
// The game path of the title theme, which every title screen plays.
std::string TitleTheme(const Form& w);
// The title theme. A theme that cannot be played leaves the title silent, with a warning.
void StartTitleTheme(Form& w);

// The end of the story: back to the title screen.
void EndStory(Form& w);

} // namespace teien
