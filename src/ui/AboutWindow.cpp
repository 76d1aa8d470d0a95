// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AboutWindow.h"

#include "game/AboutForm.h"
#include "game/Form.h"
#include "game/VersionMenu.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>

namespace teien {

namespace {

// Keeps a real dialog in step with the frmAbout model, which alone decides whether it is open.
// SyncAboutWindow builds, shows or drops the dialog from the model's loaded and shown values. The
// button, Escape and the close box all end in press(), which hands the click to the game and then
// runs afterEvent; the dialog never closes itself. Captions and positions are copied from the
// model once, in the constructor.
QString text(const std::string& caption) {
    return QString::fromStdString(caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QRect rectOf(const Control& c) {
    return {c.left, c.top, c.width, c.height};
}

// Keeps a reference to the Form, which must outlive the dialog.
class AboutWindow : public QDialog {
  public:
    AboutWindow(QWidget* owner, Form& w, std::function<void()> afterEvent)
        : QDialog(owner), w_(w), afterEvent_(std::move(afterEvent)) {
        AboutForm& d = w.frmAbout;
        setObjectName(QStringLiteral("frmAbout"));
        setWindowTitle(text(d.form.caption));
        setWindowIcon(QIcon(QPixmap::fromImage(d.picIcon.picture)));
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
        setModal(false);
        // The old system's label font was 9 point; the credits are sized for it.
        QFont small = font();
        // Set in pixels because the controls are placed in pixels: 9 point at 96 dpi is 9 * 96 /
        // 72 = 12.
        small.setPixelSize(12);
        setFont(small);

        auto* icon = new QLabel(this);
        icon->setGeometry(rectOf(d.picIcon));
        icon->setPixmap(QPixmap::fromImage(d.picIcon.picture));
        for (Control* c : {&d.lblTitle, &d.lblVersion, &d.lblDescription, &d.Label1, &d.Label2,
                           &d.Label3, &d.lblDisclaimer}) {
            auto* label = new QLabel(text(c->caption), this);
            label->setGeometry(rectOf(*c));
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setWordWrap(true);
        }
        for (Control* c : {&d.Line1, &d.Line2}) {
            auto* line = new QFrame(this);
            line->setGeometry(rectOf(*c));
            // A plain child widget does not fill its own background; without this the rule's
            // colour would not show.
            line->setAutoFillBackground(true);
            QPalette p = line->palette();
            p.setColor(QPalette::Window, QColor::fromRgb(0xFF000000u | c->foreColor));
            line->setPalette(p);
        }
        // The dictionaries' notices, below the game's own design.
        QStringList notices;
        for (const std::string& n : DictionaryNotices())
            notices << QString::fromStdString(n);
        auto* credits = new QLabel(notices.join(QLatin1Char('\n')), this);
        credits->setObjectName(QStringLiteral("dictionaries"));
        credits->setWordWrap(true);
        credits->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        credits->setTextInteractionFlags(Qt::TextSelectableByMouse);
        const QRect rule = rectOf(d.Line1);
        const int width = rule.width() - 8;
        // The text starts where the form's own height ends, 4 pixels in from the rule on each
        // side, and its height follows from wrapping at that width.
        credits->setGeometry(rule.left() + 4, d.form.height, width, credits->heightForWidth(width));
        // bottom() is the last row inside the label, so 9 leaves a margin of 8: with top 200 and
        // height 50 it is 249, and the window is 258 high.
        setFixedSize(d.form.width, credits->geometry().bottom() + 9);

        auto* ok = new QPushButton(text(d.cmdOK.caption), this);
        ok->setObjectName(QStringLiteral("cmdOK"));
        ok->setGeometry(rectOf(d.cmdOK));
        ok->setDefault(true);
        ok->setFocus();
        connect(ok, &QPushButton::clicked, this, [this] { press(); });
    }

    // The value of the model's shown that was last acted on; SyncAboutWindow compares the two.
    int seen = 0;

    // Escape and the close box both act as the button.
    void reject() override { press(); }

  private:
    void press() {
        // The game must handle the click before afterEvent_ runs, so that whatever afterEvent_
        // looks at is already up to date.
        w_.dispatch([this] { AboutClick(w_, w_.frmAbout.cmdOK); });
        afterEvent_();
    }
    Form& w_;
    std::function<void()> afterEvent_;
};

} // namespace

void SyncAboutWindow(QWidget* owner, Form& w, const std::function<void()>& afterEvent) {
    // By name: AboutWindow has no meta-object of its own, so a lookup by type would take any
    // dialog of the window (the volume dialog) for it.
    auto* dialog = static_cast<AboutWindow*>(
        owner->findChild<QDialog*>(QStringLiteral("frmAbout"), Qt::FindDirectChildrenOnly));
    const AboutForm& d = w.frmAbout;
    if (!d.loaded) {
        if (dialog) {
            dialog->hide();
            // Deletion waits for the event loop, since this may be reached from the dialog's own
            // press(). Clearing the parent keeps the next findChild from returning the dying
            // dialog.
            dialog->deleteLater();
            dialog->setParent(nullptr);
        }
        return;
    }
    if (!dialog) {
        dialog = new AboutWindow(owner, w, afterEvent);
        dialog->move(owner->geometry().center() - dialog->rect().center());
    }
    // Only a changed count raises the window, so repeated calls do not pull the focus back to it.
    // When shown goes from 1 to 2, it is raised once and seen becomes 2.
    if (dialog->seen != d.shown) {
        dialog->seen = d.shown;
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    }
}

} // namespace teien
