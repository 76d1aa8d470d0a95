// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SettingsDialog.h"

#include "ui/VolumeSlider.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace teien {

namespace {

using comforts::Fit;
using comforts::Settings;

// Looks a caption up in the context "Comforts", the same one the QT_TRANSLATE_NOOP marks below
// name; a caption marked under another context would not be found here. Without a translation the
// English source comes back.
QString text(const char* source) {
    return QCoreApplication::translate("Comforts", source);
}

// The pad's actions' captions that the menu does not show, for lupdate: padActions() holds them.
[[maybe_unused]] constexpr const char* kPadCaptions[] = {
    QT_TRANSLATE_NOOP("Comforts", "Read on"),
    QT_TRANSLATE_NOOP("Comforts", "Back / menu"),
    QT_TRANSLATE_NOOP("Comforts", "Screenshot"),
    QT_TRANSLATE_NOOP("Comforts", "Original text"),
};

} // namespace

// start_ and now_ begin as equal copies: now_ takes the changes, start_ stays as it was for
// reject() to hand back. Every control gets its value before its signal is connected, so building
// the dialog reports no change.
SettingsDialog::SettingsDialog(const Settings& start, const QStringList& voices,
                               std::function<void(const Settings&)> changed, QWidget* parent)
    : QDialog(parent), start_(start), now_(start), changed_(std::move(changed)) {
    setObjectName(QStringLiteral("settings"));
    setWindowTitle(text("Settings"));
    setModal(false);
    auto* outer = new QVBoxLayout(this);
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("pages"));
    outer->addWidget(pages_);
    auto* general = new QWidget;
    general->setObjectName(QStringLiteral("general-page"));
    auto* form = form_ = new QFormLayout(general);
    pages_->addTab(general, text("General"));

    // The field is a pointer to a member of Settings, so one helper serves every bool. The slot
    // outlives this constructor and so copies field; the inner function may capture by reference,
    // as set() runs it at once and does not keep it.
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
        // The range has to come before the value: a new QSpinBox runs from 0 to 99, so a wait of
        // 1500 set first would be cut to 99.
        spin->setRange(min, max);
        spin->setSingleStep(step);
        spin->setSuffix(suffix);
        spin->setValue(start.*field);
        connect(spin, &QSpinBox::valueChanged, this,
                [this, field](int v) { set([&](Settings& s) { s.*field = v; }); });
        form->addRow(text(caption), spin);
        return spin;
    };
    // The value goes in through VolumeSlider's constructor, ahead of the connection, so the
    // slider's first position is not reported as a change.
    auto slider = [&](const char* name, const char* caption, int Settings::*field) {
        auto* s = new VolumeSlider(name, start.*field);
        connect(s, &QSlider::valueChanged, this,
                [this, field](int v) { set([&](Settings& st) { st.*field = v; }); });
        form->addRow(text(caption), s);
        return s;
    };

    const QString ms = QStringLiteral(" ms");
    // The captions are marked where they are written, because lupdate cannot see them in the
    // helpers' text(caption), where they are a variable.
    check("click-advance", QT_TRANSLATE_NOOP("Comforts", "Click to read on"),
          &Settings::clickAdvances);
    check("skip-unread", QT_TRANSLATE_NOOP("Comforts", "Skip unread text"), &Settings::skipUnread);
    number("auto-wait", QT_TRANSLATE_NOOP("Comforts", "Auto: wait after a page"),
           &Settings::autoWaitMs, 0, 60000, 100, ms);
    number("auto-per-char", QT_TRANSLATE_NOOP("Comforts", "Auto: more for each character"),
           &Settings::autoPerCharMs, 0, 1000, 10, ms);

    // Each item carries its Fit as an int in its data, and both the first choice and the slot go
    // by that data, so the items can be reordered without changing what is stored.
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
    // 0 stands for the screen's own factor and 1 to 4 for a fixed one. A windowScale of 3 is found
    // by its data as the item "× 3".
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
    // A voice from the settings that the engine does not list gets an item of its own, so the box
    // shows it instead of nothing. With no voices at all and one named in the settings, that name
    // lands at index 1 and is selected.
    if (!wanted.isEmpty() && voice->findData(wanted) < 0) voice->addItem(wanted, wanted);
    voice->setCurrentIndex(voice->findData(wanted));
    connect(voice, &QComboBox::currentIndexChanged, this, [this, voice](int) {
        set([&](Settings& s) { s.speechVoice = voice->currentData().toString().toStdString(); });
    });
    form->addRow(text("Voice to read with"), voice);
    // The range is the one SpeechRate() maps to the engine's -1 to 1.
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
        // setSetting() works on a copy, so a text it refuses leaves now_ untouched. The comparison
        // matters because editingFinished comes at Enter and can come again when the focus leaves:
        // the second time nothing differs and nothing is reported.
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
    check("readings", QT_TRANSLATE_NOOP("Comforts", "Readings over kanji"), &Settings::readings);
    check("lookup-pointer", QT_TRANSLATE_NOOP("Comforts", "Look up the word the pointer rests on"),
          &Settings::lookupPointer);
    // Where kept cards go in Anki: taken when the editing ends, and only as a name.
    auto name = [&](const char* setting, const char* caption, std::string Settings::*field) {
        // Here the name is also the key given to setSetting(), not just the object's name. The
        // slot keeps the pointer and not the text, so setting has to be a string that lives as
        // long as the dialog, such as a literal.
        auto* edit = new QLineEdit(QString::fromStdString(start.*field));
        edit->setObjectName(QString::fromLatin1(setting));
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, setting, field] {
            Settings probe = now_;
            if (comforts::setSetting(probe, setting, edit->text().trimmed().toStdString()) &&
                probe.*field != now_.*field)
                set([&](Settings& s) { s.*field = probe.*field; });
        });
        form->addRow(text(caption), edit);
    };
    name("anki-deck", QT_TRANSLATE_NOOP("Comforts", "Anki deck for kept words"),
         &Settings::ankiDeck);
    name("anki-note-type", QT_TRANSLATE_NOOP("Comforts", "Anki note type"),
         &Settings::ankiNoteType);
    number("music-cache", QT_TRANSLATE_NOOP("Comforts", "Music kept as rendered, at most"),
           &Settings::musicCacheMb, 0, 65536, 256, QStringLiteral(" MB"));

    // This also creates padForm_ and fills padRows_, which orderFocus() and showPad() use.
    pages_->addTab(padPage(), text("Pad"));

    // Ok just closes, since every change was handed on as it was made; Cancel goes through
    // reject(), which takes the changes back.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);
    // Comes last because it walks both forms and looks the button box up among the dialog's
    // children.
    orderFocus();
}

// Makes one button for each entry of padActions(), in that order. The same index then serves for
// padRows_, now_.pad and listening_, so rows must not be added, sorted or left out on their own.
// Called once, from the constructor.
QWidget* SettingsDialog::padPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pad-page"));
    auto* column = new QVBoxLayout(page);
    padForm_ = new QFormLayout;
    column->addLayout(padForm_);
    const auto& actions = comforts::padActions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        auto* row = new QPushButton;
        row->setObjectName(QString::fromLatin1(actions[i].setting));
        // The button is chosen on the pad itself: a press here waits for it.
        connect(row, &QPushButton::clicked, this, [this, i] { listen(int(i)); });
        padForm_->addRow(text(actions[i].caption), row);
        padRows_.push_back(row);
    }
    padDefaults_ = new QPushButton(text("Defaults"));
    padDefaults_->setObjectName(QStringLiteral("pad-defaults"));
    // A wait still on ends here too; otherwise showPad() would leave the prompt in one row instead
    // of its default button.
    connect(padDefaults_, &QPushButton::clicked, this, [this] {
        listening_ = -1;
        set([](Settings& s) { s.pad = comforts::defaultPadMap(); });
        showPad();
    });
    padForm_->addRow(padDefaults_);
    auto* note = new QLabel(text("Choose an action, then press the pad's button for it; an action "
                                 "that had the button takes this one's. The d-pad moves and "
                                 "Start opens the menu; Delete leaves an action without a "
                                 "button."));
    note->setWordWrap(true);
    column->addWidget(note);
    column->addStretch();
    // Waiting ends where the focus leaves the action.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        // The signal comes for every focus change in the program, so the widget left is compared
        // with the waiting row. Testing listening_ first keeps -1 from being used as an index.
        // Switching to another window also takes the focus from the row and ends the wait.
        if (listening_ >= 0 && old == padRows_[std::size_t(listening_)]) {
            listening_ = -1;
            showPad();
        }
    });
    showPad();
    return page;
}

// A wait goes on through a change of style; the rows are merely labelled anew.
void SettingsDialog::setPadStyle(comforts::PadStyle style) {
    if (style == padStyle_) return;
    padStyle_ = style;
    showPad();
}

// Writes every row anew from now_.pad, padStyle_ and listening_, so it has to follow any change to
// one of them. The waiting prompt goes before all else. With no button for "back" and the backlog
// on one labelled Y, the row of "back" reads "Y + ←"; with neither set it reads "None".
void SettingsDialog::showPad() {
    const auto& actions = comforts::padActions();
    const std::string& backlog = now_.pad[std::size_t(comforts::padActionIndex("backlog"))];
    for (std::size_t i = 0; i < padRows_.size(); ++i) {
        const std::string& button = now_.pad[i];
        QString shown = QString::fromStdString(comforts::padButtonLabel(button, padStyle_));
        if (int(i) == listening_)
            shown = text("Press a pad button…");
        else if (button.empty() && actions[i].id == std::string_view("back") && !backlog.empty())
            // The d-pad's left with the backlog's button held does it too.
            shown = QString::fromStdString(comforts::padButtonLabel(backlog, padStyle_)) +
                    QStringLiteral(" + ←");
        else if (button.empty())
            shown = text("None");
        padRows_[i]->setText(shown);
    }
}

// One action waits at a time: choosing a second replaces the first, and redrawing all rows takes
// the prompt off the old one. The wait ends with a button taken, Start, Escape, Delete or
// Backspace, the defaults, or the focus leaving.
void SettingsDialog::listen(int action) {
    listening_ = action;
    showPad();
}

// False leaves the button to the caller, which is the case whenever no action waits. A press that
// ends the wait is taken, but the release after it finds no wait and gets false.
bool SettingsDialog::padButton(const std::string& button, bool down) {
    if (listening_ < 0) return false;
    if (button == "Start") {
        // Start is the pad's Escape: it stops the wait, not the dialog.
        if (down) {
            listening_ = -1;
            showPad();
        }
        return true;
    }
    // A button that cannot be mapped goes back to the caller and the wait stays on.
    if (!comforts::isMappableButton(button)) return false;
    // A release is taken but assigns nothing: if a pad button's press chose the action, its
    // release arrives with the wait already on and must not count as the answer.
    if (!down) return true;
    // The index is copied before the wait is cleared, and the wait is cleared before set(), so
    // that a changed_ handler asking listening() already gets -1.
    const auto action = std::size_t(listening_);
    listening_ = -1;
    set([&](Settings& s) { comforts::assignPadButton(s.pad, action, button); });
    // All rows are redrawn, as another action may have lost its button: if "Read on" had A and
    // "Screenshot" takes it, both texts change.
    showPad();
    return true;
}

// Keys the focused button leaves unused come up to the dialog. Those for a pad row are worked here
// if no modifier is held; the rest go to QDialog.
void SettingsDialog::keyPressEvent(QKeyEvent* e) {
    const auto row = std::find(padRows_.begin(), padRows_.end(), focusWidget());
    if (row != padRows_.end() && e->modifiers() == Qt::NoModifier) {
        const auto action = std::size_t(row - padRows_.begin());
        // Escape ends just the wait here. With no wait it falls through to QDialog, which calls
        // reject() and so undoes the changes.
        if (listening_ >= 0 && e->key() == Qt::Key_Escape) {
            listening_ = -1;
            showPad();
            return;
        }
        // Works whether or not the row is waiting; the empty name leaves the action without a
        // button.
        if (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) {
            listening_ = -1;
            set([&](Settings& s) { comforts::assignPadButton(s.pad, action, ""); });
            showPad();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

// Gathers the controls into one list and chains them. A form's check boxes and plain buttons span
// the row while captioned controls sit in the field role, so both roles are asked for; captions
// are passed over. Run again after a row is added, it builds the whole order anew.
void SettingsDialog::orderFocus() {
    // Tab goes from the page's tab down the rows as they are shown, a row added later too, then
    // to the buttons; the dialog opens on its first control.
    std::vector<QWidget*> order{pages_->tabBar()};
    for (QFormLayout* form : {form_, padForm_})
        for (int row = 0; row < form->rowCount(); ++row)
            for (const auto role : {QFormLayout::FieldRole, QFormLayout::SpanningRole})
                if (QLayoutItem* item = form->itemAt(row, role); item && item->widget())
                    order.push_back(item->widget());
    for (QAbstractButton* b : findChild<QDialogButtonBox*>()->buttons())
        order.push_back(b);
    // Each call puts the second widget right after the first, so the pairs have to go from front
    // to back: for tabs, a, b that is (tabs, a), then (a, b).
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // order[0] is the tab bar, so index 1 is the first control of the General page: the language
    // list once addLanguages() has put it there.
    order[1]->setFocus();
}

// The way every change made in a control takes: now_ is altered first, then the whole of it is
// handed on before this returns. It reports even when the value stays the same, so callers that
// care compare beforehand.
void SettingsDialog::set(const std::function<void(Settings&)>& change) {
    change(now_);
    if (changed_) changed_(now_);
}

// The language is no part of Settings, so it has its own first value, present value and callback.
// With an empty list no row is added and languageChosen_ stays unset, which reject() allows for.
void SettingsDialog::addLanguages(const std::vector<std::pair<std::string, QString>>& languages,
                                  const std::string& current,
                                  std::function<void(const std::string&)> chosen) {
    QFormLayout* form = form_;
    if (languages.empty()) return;
    startLanguage_ = language_ = current;
    languageChosen_ = std::move(chosen);
    auto* list = new QComboBox;
    list->setObjectName(QStringLiteral("language"));
    for (const auto& [id, name] : languages) {
        list->addItem(name, QString::fromStdString(id));
        if (id == current) list->setCurrentIndex(list->count() - 1);
    }
    // Connected after the list is filled, because adding the first item already moves the index
    // from -1 to 0 and would count as a pick.
    connect(list, &QComboBox::currentIndexChanged, this, [this, list](int index) {
        language_ = list->itemData(index).toString().toStdString();
        if (languageChosen_) languageChosen_(language_);
    });
    form->insertRow(0, text("Language"), list);
    // The new row is not yet in the Tab order, and being the first it also takes the opening
    // focus.
    orderFocus();
}

// Cancel, Escape and closing the window all end up here. Language and settings are handed back
// separately, each only if it differs from the start: music turned from 80 to 50 is reported as 80
// again, but turned back to 80 by hand it causes no call.
void SettingsDialog::reject() {
    if (language_ != startLanguage_ && languageChosen_) {
        language_ = startLanguage_;
        languageChosen_(language_);
    }
    if (!(now_ == start_)) {
        // now_ is set back before the call, so a second reject() finds nothing left to undo.
        now_ = start_;
        if (changed_) changed_(now_);
    }
    QDialog::reject();
}

} // namespace teien
