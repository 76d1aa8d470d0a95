// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window's design gives without a window: its caption, and the boxes text is laid out
// in, for the checker and the translation tools.
#include "platform/Control.h"

namespace teien {

// The window's caption, the game's title.
constexpr char kWindowCaption[] = "ヴェルモラ庭園";

// The text window and a choice caption as the design places them. The text window keeps clear
// of the advance arrow over its corner.
Control DesignTextWindow();
Control DesignCaption(int index);

} // namespace teien
