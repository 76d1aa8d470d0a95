// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings dialog: every setting of teien.conf with a control. Each change is handed on at
// once, so the player sees and hears it with the dialog open; Escape or Cancel hands back the
// settings as they were when it opened.
#include "comforts/Settings.h"

#include <QDialog>
#include <QStringList>

class QFormLayout;
class QPushButton;
class QTabWidget;

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace teien {

class SettingsDialog : public QDialog {
  public:
    // voices: the speech engine's voices (empty when there is none); changed is called with the
    // whole settings after each change, and with the first ones again on a cancel.
    SettingsDialog(const comforts::Settings& start, const QStringList& voices,
                   std::function<void(const comforts::Settings&)> changed, QWidget* parent);

    void reject() override;
    // The languages the game can be played in, as (id, name), "" the original, with a list at
    // the top of the dialog; chosen is called at each pick, and with current again on a cancel.
    void addLanguages(const std::vector<std::pair<std::string, QString>>& languages,
                      const std::string& current, std::function<void(const std::string&)> chosen);

    // A gamepad button, pressed or let go, before it is worked as a key: true when the pad page
    // took it, as the button for the action waiting for one.
    bool padButton(const std::string& button, bool down);
    // How the pad names its buttons.
    void setPadStyle(comforts::PadStyle style);
    // The action waiting for a pad button, or -1.
    int listening() const { return listening_; }

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void set(const std::function<void(comforts::Settings&)>& change);
    void orderFocus();
    QWidget* padPage();
    void listen(int action);
    void showPad();
    comforts::Settings start_, now_;
    QTabWidget* pages_ = nullptr;
    QFormLayout* form_ = nullptr;
    QFormLayout* padForm_ = nullptr;
    std::vector<QPushButton*> padRows_; // by padActions()' order
    QPushButton* padDefaults_ = nullptr;
    comforts::PadStyle padStyle_ = comforts::PadStyle::Xbox;
    int listening_ = -1;
    std::function<void(const comforts::Settings&)> changed_;
    std::string startLanguage_, language_;
    std::function<void(const std::string&)> languageChosen_;
};

} // namespace teien
