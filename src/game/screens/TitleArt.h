// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title's buttons as the old form held them from its design: the game's own pictures, the
// very ones every later title loads. The first title after the opening shows these.
namespace teien {
class Form;

// Gives each title button the game's picture for it, where the game folder has one that can be
// shown: new game, load game and quit their own, the four extras the lock picture. The stand-ins
// drawn in our style stay for a picture the folder lacks. The pictures are still named "design",
// and read without a trace: nothing the game does is changed.
void DrawTitleButtonsFromGame(Form& w);

} // namespace teien
