// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures, icons and pointers built into the program, drawn in our own style when the
// program is built (platform/art/DrawArt.cpp).
#include <QImage>
#include <QString>

namespace teien::art {

enum class Icon { Ahead, Select, PageBack, Back, PageGo, Play, Stop, ListBack, ListGo, Program };
constexpr int kIcons = int(Icon::Program) + 1;
enum class Button { NewGame, LoadGame, End, Locked };
constexpr int kButtons = int(Button::Locked) + 1;

QImage icon(Icon which);         // 32 x 32 (35 x 32 for Stop, ListBack, ListGo)
QImage button(Button which);     // 211 x 26; Locked shows three question marks
QImage masterPicture(int index); // 640 x 480
QImage cursor(Icon which);       // Ahead or Select: 32 x 32 with transparency

// What each built picture begins with; its rows of pixels follow, with no padding (every
// format built is 32-bit).
struct ArtHeader {
    quint32 width, height, format; // format: a QImage::Format
};

// "icon-3": the picture's name among the built ones.
inline QString artName(const char* kind, int index) {
    return QString::fromLatin1(kind) + QLatin1Char('-') + QString::number(index);
}

} // namespace teien::art
