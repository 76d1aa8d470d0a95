// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/VolumeDialog.h"

#include "ui/VolumeSlider.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QSlider>

#include <utility>

namespace teien {

namespace {
// caption: an English source text of the "Comforts" translations.
QSlider* addSlider(QFormLayout* form, const char* name, const char* caption, int value) {
    // Made without a parent: addRow() gives the slider to the widget the form lies on, which then
    // owns it.
    auto* slider = new VolumeSlider(name, value);
    form->addRow(QCoreApplication::translate("Comforts", caption), slider);
    return slider;
}
} // namespace

VolumeDialog::VolumeDialog(const Volumes& start, std::function<void(const Volumes&)> changed,
                           QWidget* parent)
    : QDialog(parent), changed_(std::move(changed)) {
    setWindowTitle(QCoreApplication::translate("Comforts", "Volume"));
    setModal(false);
    auto* form = new QFormLayout(this);
    // QT_TRANSLATE_NOOP only marks the caption for Qt's text extraction and passes it on in
    // English; addSlider() does the lookup, so both must name the same context.
    music_ = addSlider(form, "music", QT_TRANSLATE_NOOP("Comforts", "Music"), start.music);
    effects_ =
        addSlider(form, "effects", QT_TRANSLATE_NOOP("Comforts", "Sound effects"), start.effects);
    voice_ = addSlider(form, "voice", QT_TRANSLATE_NOOP("Comforts", "Voice"), start.voice);
    mute_ = new QCheckBox(QCoreApplication::translate("Comforts", "Mute"));
    mute_->setObjectName(QStringLiteral("mute"));
    mute_->setChecked(start.mute);
    form->addRow(mute_);
    // Connected only now: showing the start values is no change.
    const auto tell = [this] {
        // volumes() reads all four widgets afresh, so the callback gets the whole state whichever
        // of them moved; an empty callback is allowed.
        if (changed_) changed_(volumes());
    };
    for (QSlider* s : {music_, effects_, voice_})
        connect(s, &QSlider::valueChanged, this, tell);
    connect(mute_, &QCheckBox::toggled, this, tell);
}

Volumes VolumeDialog::volumes() const {
    // Filled by position, so the order here must stay that of the fields in Volumes; a swap of two
    // sliders would still compile.
    return {music_->value(), effects_->value(), voice_->value(), mute_->isChecked()};
}

} // namespace teien
