// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/VolumeSlider.h"

#include <QPainter>

namespace teien {

// Sets up a horizontal slider by name and start value, and draws a frame over the style's own
// painting while it has the focus.
VolumeSlider::VolumeSlider(const char* name, int value, QWidget* parent)
    : QSlider(Qt::Horizontal, parent) {
    setObjectName(QString::fromLatin1(name));
    setRange(0, 100);
    setPageStep(10);
    setMinimumWidth(200);
    setFocusPolicy(Qt::StrongFocus);
    // After setRange(): QSlider's default range ends at 99 and would cut 100 down.
    setValue(value);
}

void VolumeSlider::paintEvent(QPaintEvent* event) {
    QSlider::paintEvent(event);
    if (!hasFocus()) return;
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.setBrush(Qt::NoBrush);
    // Drawn one pixel in, so the two-pixel pen stays inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
}

} // namespace teien
