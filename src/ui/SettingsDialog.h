#pragma once
// The settings dialog: every setting of teien.conf with a control. Each change is handed on at
// once, so the player sees and hears it with the dialog open; Escape or Cancel hands back the
// settings as they were when it opened.
#include "comforts/Settings.h"

#include <QDialog>
#include <QStringList>

#include <functional>

namespace teien {

class SettingsDialog : public QDialog {
  public:
    // voices: the speech engine's voices (empty when there is none); changed is called with the
    // whole settings after each change, and with the first ones again on a cancel.
    SettingsDialog(const comforts::Settings& start, const QStringList& voices,
                   std::function<void(const comforts::Settings&)> changed, QWidget* parent);

    void reject() override;

  private:
    void set(const std::function<void(comforts::Settings&)>& change);
    comforts::Settings start_, now_;
    std::function<void(const comforts::Settings&)> changed_;
};

} // namespace teien
