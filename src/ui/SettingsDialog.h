// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings dialog: every setting of teien.conf with a control. Each change is handed on at
// once, so the player sees and hears it with the dialog open; Escape or Cancel hands back the
// settings as they were when it opened.
#include "comforts/Settings.h"

#include <QDialog>
#include <QStringList>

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

  private:
    void set(const std::function<void(comforts::Settings&)>& change);
    void orderFocus();
    comforts::Settings start_, now_;
    std::function<void(const comforts::Settings&)> changed_;
    std::string startLanguage_, language_;
    std::function<void(const std::string&)> languageChosen_;
};

} // namespace teien
