// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
namespace teien {
class Form;
// The title button's new game (outside the load screen).
void NewGameFromTitle(Form& w);
// "システム" › "ニューゲーム".
void NewGame_Click(Form& w);
} // namespace teien
