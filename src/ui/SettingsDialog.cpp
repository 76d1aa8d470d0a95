// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SettingsDialog.h"

#include "ui/VolumeSlider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

namespace teien {

namespace {

using comforts::Fit;
using comforts::Settings;

QString text(const char* source) {
    return QCoreApplication::translate("Comforts", source);
}

} // namespace

SettingsDialog::SettingsDialog(const Settings& start, const QStringList& voices,
                               std::function<void(const Settings&)> changed, QWidget* parent)
    : QDialog(parent), start_(start), now_(start), changed_(std::move(changed)) {
    setObjectName(QStringLiteral("settings"));
    setWindowTitle(text("Settings"));
    setModal(false);
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    outer->addLayout(form);

    auto check = [&](const char* name, const char* caption, bool Settings::*field) {
        auto* box = new QCheckBox(text(caption));
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(start.*field);
        connect(box, &QCheckBox::toggled, this,
                [this, field](bool on) { set([&](Settings& s) { s.*field = on; }); });
        form->addRow(box);
        return box;
    };
    auto number = [&](const char* name, const char* caption, int Settings::*field, int min, int max,
                      int step, const QString& suffix) {
        auto* spin = new QSpinBox;
        spin->setObjectName(QString::fromLatin1(name));
        spin->setRange(min, max);
        spin->setSingleStep(step);
        spin->setSuffix(suffix);
        spin->setValue(start.*field);
        connect(spin, &QSpinBox::valueChanged, this,
                [this, field](int v) { set([&](Settings& s) { s.*field = v; }); });
        form->addRow(text(caption), spin);
        return spin;
    };
    auto slider = [&](const char* name, const char* caption, int Settings::*field) {
        auto* s = new VolumeSlider(name, start.*field);
        connect(s, &QSlider::valueChanged, this,
                [this, field](int v) { set([&](Settings& st) { st.*field = v; }); });
        form->addRow(text(caption), s);
        return s;
    };

    const QString ms = QStringLiteral(" ms");
    check("click-advance", QT_TRANSLATE_NOOP("Comforts", "Click to read on"),
          &Settings::clickAdvances);
    check("skip-unread", QT_TRANSLATE_NOOP("Comforts", "Skip unread text"), &Settings::skipUnread);
    number("auto-wait", QT_TRANSLATE_NOOP("Comforts", "Auto: wait after a page"),
           &Settings::autoWaitMs, 0, 60000, 100, ms);
    number("auto-per-char", QT_TRANSLATE_NOOP("Comforts", "Auto: more for each character"),
           &Settings::autoPerCharMs, 0, 1000, 10, ms);

    auto* fit = new QComboBox;
    fit->setObjectName(QStringLiteral("fullscreen-fit"));
    fit->addItem(text("As the screen suits"), int(Fit::Auto));
    fit->addItem(text("Whole scale"), int(Fit::Whole));
    fit->addItem(text("Fill smoothly"), int(Fit::Smooth));
    fit->addItem(text("Sharp fill"), int(Fit::Sharp));
    fit->setCurrentIndex(fit->findData(int(start.fullscreenFit)));
    connect(fit, &QComboBox::currentIndexChanged, this, [this, fit](int) {
        set([&](Settings& s) { s.fullscreenFit = Fit(fit->currentData().toInt()); });
    });
    form->addRow(text("Fullscreen fit"), fit);
    check("fullscreen", QT_TRANSLATE_NOOP("Comforts", "Fullscreen"), &Settings::fullscreen);

    auto* scale = new QComboBox;
    scale->setObjectName(QStringLiteral("window-scale"));
    scale->addItem(text("As the screen's scale factor"), 0);
    for (int n = 1; n <= 4; ++n)
        scale->addItem(QStringLiteral("× %1").arg(n), n);
    scale->setCurrentIndex(scale->findData(start.windowScale));
    connect(scale, &QComboBox::currentIndexChanged, this, [this, scale](int) {
        set([&](Settings& s) { s.windowScale = scale->currentData().toInt(); });
    });
    form->addRow(text("Window size (from the next start)"), scale);

    slider("volume-music", QT_TRANSLATE_NOOP("Comforts", "Music"), &Settings::musicVolume);
    slider("volume-effects", QT_TRANSLATE_NOOP("Comforts", "Sound effects"),
           &Settings::effectsVolume);
    slider("volume-voice", QT_TRANSLATE_NOOP("Comforts", "Voice"), &Settings::voiceVolume);
    check("mute", QT_TRANSLATE_NOOP("Comforts", "Mute"), &Settings::mute);

    check("read-aloud", QT_TRANSLATE_NOOP("Comforts", "Read aloud"), &Settings::readAloud);
    auto* voice = new QComboBox;
    voice->setObjectName(QStringLiteral("speech-voice"));
    voice->addItem(text("The first Japanese voice"), QString());
    for (const QString& v : voices)
        voice->addItem(v, v);
    const QString wanted = QString::fromStdString(start.speechVoice);
    if (!wanted.isEmpty() && voice->findData(wanted) < 0) voice->addItem(wanted, wanted);
    voice->setCurrentIndex(voice->findData(wanted));
    connect(voice, &QComboBox::currentIndexChanged, this, [this, voice](int) {
        set([&](Settings& s) { s.speechVoice = voice->currentData().toString().toStdString(); });
    });
    form->addRow(text("Voice to read with"), voice);
    number("speech-rate", QT_TRANSLATE_NOOP("Comforts", "Reading pace"), &Settings::speechRate, -10,
           10, 1, QString());
    check("copy-pages", QT_TRANSLATE_NOOP("Comforts", "Copy each page"), &Settings::copyPages);
    check("confirm-quit", QT_TRANSLATE_NOOP("Comforts", "Ask before quitting a story"),
          &Settings::confirmQuit);

    auto* feed = new QLineEdit(QString::fromStdString(start.textFeed));
    feed->setObjectName(QStringLiteral("text-feed"));
    feed->setPlaceholderText(text("Off (ws, ws:PORT, - or a file)"));
    // Taken when the editing ends (Enter, or the focus moving on), and only when it names a
    // target: every prefix typed on the way to "ws:6677" would open a server of its own.
    connect(feed, &QLineEdit::editingFinished, this, [this, feed] {
        Settings probe = now_;
        if (comforts::setSetting(probe, "text-feed", feed->text().toStdString()) &&
            probe.textFeed != now_.textFeed)
            set([&](Settings& s) { s.textFeed = probe.textFeed; });
    });
    form->addRow(text("Live text feed"), feed);
    check("text-feed-json", QT_TRANSLATE_NOOP("Comforts", "Feed JSON objects"),
          &Settings::textFeedJson);
    check("original-toggles",
          QT_TRANSLATE_NOOP("Comforts", "T turns the original text on and off (else: while held)"),
          &Settings::originalToggles);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);
    orderFocus();
}

void SettingsDialog::orderFocus() {
    // Tab goes down the rows as they are shown, a row added later too, then to the buttons; the
    // dialog opens on its first control.
    auto* form = findChild<QFormLayout*>();
    std::vector<QWidget*> order;
    for (int row = 0; row < form->rowCount(); ++row)
        for (const auto role : {QFormLayout::FieldRole, QFormLayout::SpanningRole})
            if (QLayoutItem* item = form->itemAt(row, role); item && item->widget())
                order.push_back(item->widget());
    for (QAbstractButton* b : findChild<QDialogButtonBox*>()->buttons())
        order.push_back(b);
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    if (!order.empty()) order.front()->setFocus();
}

void SettingsDialog::set(const std::function<void(Settings&)>& change) {
    change(now_);
    if (changed_) changed_(now_);
}

void SettingsDialog::addLanguages(const std::vector<std::pair<std::string, QString>>& languages,
                                  const std::string& current,
                                  std::function<void(const std::string&)> chosen) {
    auto* form = findChild<QFormLayout*>();
    if (!form || languages.empty()) return;
    startLanguage_ = language_ = current;
    languageChosen_ = std::move(chosen);
    auto* list = new QComboBox;
    list->setObjectName(QStringLiteral("language"));
    for (const auto& [id, name] : languages) {
        list->addItem(name, QString::fromStdString(id));
        if (id == current) list->setCurrentIndex(list->count() - 1);
    }
    connect(list, &QComboBox::currentIndexChanged, this, [this, list](int index) {
        language_ = list->itemData(index).toString().toStdString();
        if (languageChosen_) languageChosen_(language_);
    });
    form->insertRow(0, text("Language"), list);
    orderFocus();
}

void SettingsDialog::reject() {
    if (language_ != startLanguage_ && languageChosen_) {
        language_ = startLanguage_;
        languageChosen_(language_);
    }
    if (!(now_ == start_)) {
        now_ = start_;
        if (changed_) changed_(now_);
    }
    QDialog::reject();
}

} // namespace teien
