// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The saves window: the quick and automatic saves with their pictures, and the game's six
// slots with where each resumes. Loads the one chosen, or saves to the quick slot.
#include "comforts/Comforts.h"

#include <QDialog>

#include <functional>
#include <vector>

class QListWidget;
class QPushButton;

namespace teien {

class SavesWindow : public QDialog {
  public:
    // act: called after the window has closed with "load:NAME" or "quicksave".
    SavesWindow(std::vector<comforts::SaveEntry> saves, bool canQuickSave,
                std::function<void(const std::string&)> act, QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void choose(const std::string& action);
    void selectionChanged();
    std::vector<comforts::SaveEntry> saves_;
    std::function<void(const std::string&)> act_;
    QListWidget* list_ = nullptr;
    QPushButton* load_ = nullptr;
    bool chosen_ = false;
};

} // namespace teien
