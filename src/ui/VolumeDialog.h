// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The volume dialog: music, sound effects and voice from 0 to 100, and a mute. Every move is
// handed on at once, so the player hears the change while the dialog stays open.
#include <QDialog>

#include <functional>

class QCheckBox;
class QSlider;

namespace teien {

struct Volumes {
    int music = 100;   // the MIDI device
    int effects = 100; // sounds of ".n" and ".r"
    int voice = 100;   // sounds of ".v"
    bool mute = false;
    bool operator==(const Volumes&) const = default;
};

class VolumeDialog : public QDialog {
  public:
    // changed is called with the whole state after each slider move and each mute toggle.
    VolumeDialog(const Volumes& start, std::function<void(const Volumes&)> changed,
                 QWidget* parent);

    Volumes volumes() const;

  private:
    std::function<void(const Volumes&)> changed_;
    QSlider* music_ = nullptr;
    QSlider* effects_ = nullptr;
    QSlider* voice_ = nullptr;
    QCheckBox* mute_ = nullptr;
};

} // namespace teien
