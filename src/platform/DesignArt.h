// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures, icons and pointers built into the program, drawn at start in our own style.
#include <QImage>
#include <string>

namespace teien::art {

enum class Icon { Ahead, Select, PageBack, Back, PageGo, Play, Stop, ListBack, ListGo, Program };

QImage icon(Icon which);                      // 32 x 32 (35 x 32 for Stop, ListBack, ListGo)
QImage titleButton(const std::string& label); // 211 x 26
QImage lockedButton();                        // 211 x 26, three question marks
QImage masterPicture(int index);              // 640 x 480
QImage cursor(Icon which);                    // 32 x 32 with transparency

} // namespace teien::art
