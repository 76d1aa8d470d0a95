// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A volume slider, 0 to 100, that shows when it has the keyboard focus: the window's style draws
// no focus on a slider, and a player working the dialogs by keys must see which one the arrows
// move.
#include <QSlider>

namespace teien {

class VolumeSlider : public QSlider {
  public:
    VolumeSlider(const char* name, int value, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace teien
