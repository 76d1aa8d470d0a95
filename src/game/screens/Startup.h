// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up and the two ways the window itself ends the program.
#include <string>

namespace teien {
class Window;

void Form_Load(Window& w);
// The picture Form_Load shows first.
std::string OpeningPicture(const Window& w);
void Form_Unload(Window& w);
void EndMenu_Click(Window& w);

} // namespace teien
