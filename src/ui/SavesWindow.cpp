// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SavesWindow.h"

#include "platform/SmallFile.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace teien {

namespace {
constexpr QSize kPicture(160, 120);
// A quarter of the view as PNG is far smaller; more is no picture of ours.
constexpr std::size_t kMostPictureBytes = 8 << 20;

QString text(const char* english) {
    return QCoreApplication::translate("Comforts", english);
}

QString title(const comforts::SaveEntry& e) {
    if (e.name == "quick") return text("Quick save");
    if (e.name.rfind("auto", 0) == 0)
        return text("Automatic save %1").arg(QString::fromStdString(e.name.substr(4)));
    // The game's own name for the slot, as its menu shows it.
    static const char* const digits[] = {"１", "２", "３", "４", "５", "６"};
    const int slot = std::stoi(e.name.substr(4));
    const QString name = QString::fromUtf8("セーブ") + QString::fromUtf8(digits[slot - 1]);
    return e.present ? name + " (" + text("save point %1").arg(e.savePoint) + ")" : name;
}

QString describe(const comforts::SaveEntry& e) {
    QString out = title(e);
    if (!e.present) return out + "\n" + text("Empty");
    if (e.date.isValid())
        out += "\n" + QLocale().toString(e.date.toLocalTime(), QLocale::ShortFormat);
    if (!e.problem.empty()) out += "\n" + QString::fromStdString(e.problem);
    if (!e.line.empty()) out += "\n" + QString::fromStdString(e.line);
    return out;
}

QIcon pictureOf(const comforts::SaveEntry& e, const QPalette& palette) {
    // Every picture in a frame of the same size, so the texts beside them line up.
    QPixmap canvas(kPicture);
    canvas.fill(palette.color(QPalette::Base));
    QPainter painter(&canvas);
    if (!e.picture.empty()) {
        try {
            // Read by the path's own bytes: the folder's name need not be UTF-8.
            const std::string bytes = readSmallFile(e.picture, kMostPictureBytes);
            const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                                  int(bytes.size()), "PNG");
            if (!image.isNull()) {
                const QImage small =
                    image.scaled(kPicture, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                painter.drawImage((kPicture.width() - small.width()) / 2,
                                  (kPicture.height() - small.height()) / 2, small);
                return QIcon(canvas);
            }
        } catch (const std::system_error&) {
        }
    }
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawRect(QRect(QPoint(0, 0), kPicture - QSize(1, 1)));
    return QIcon(canvas);
}
} // namespace

SavesWindow::SavesWindow(std::vector<comforts::SaveEntry> saves, bool canQuickSave,
                         std::function<void(const std::string&)> act, QWidget* parent)
    : QDialog(parent), saves_(std::move(saves)), act_(std::move(act)) {
    setObjectName(QStringLiteral("saves"));
    setWindowTitle(text("Saves"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("list"));
    list_->setAccessibleName(text("Saves"));
    list_->setIconSize(kPicture);
    list_->setMinimumSize(520, 440);
    list_->setWordWrap(true);
    for (const comforts::SaveEntry& e : saves_) {
        auto* item = new QListWidgetItem(pictureOf(e, palette()), describe(e), list_);
        item->setData(Qt::AccessibleTextRole, describe(e).replace('\n', ", "));
    }
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox;
    load_ = buttons->addButton(text("Load"), QDialogButtonBox::AcceptRole);
    load_->setObjectName(QStringLiteral("load"));
    QPushButton* save = buttons->addButton(text("Quick save"), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("quicksave"));
    save->setEnabled(canQuickSave);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("close"));
    layout->addWidget(buttons);
    connect(load_, &QPushButton::clicked, this, [this] {
        const int row = list_->currentRow();
        if (row >= 0) choose("load:" + saves_[std::size_t(row)].name);
    });
    connect(save, &QPushButton::clicked, this, [this] { choose("quicksave"); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QListWidget::currentRowChanged, this, [this] { selectionChanged(); });
    connect(list_, &QListWidget::itemActivated, this, [this] {
        if (load_->isEnabled()) load_->click();
    });
    // The newest save the player can load is chosen first.
    int first = 0;
    for (std::size_t i = 0; i < saves_.size(); ++i)
        if (saves_[i].loadable && (!saves_[std::size_t(first)].loadable ||
                                   saves_[i].date > saves_[std::size_t(first)].date))
            first = int(i);
    list_->setCurrentRow(first);
    selectionChanged();
    list_->setFocus();
}

void SavesWindow::selectionChanged() {
    const int row = list_->currentRow();
    load_->setEnabled(row >= 0 && saves_[std::size_t(row)].loadable);
}

void SavesWindow::keyPressEvent(QKeyEvent* event) {
    // A pad's d-pad and A arrive here as keys sent to the window itself.
    const int row = list_->currentRow();
    switch (event->key()) {
    case Qt::Key_Up:
        list_->setCurrentRow(std::max(0, row - 1));
        return;
    case Qt::Key_Down:
        list_->setCurrentRow(std::min(list_->count() - 1, row + 1));
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (load_->isEnabled()) load_->click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void SavesWindow::choose(const std::string& action) {
    // Return reaches the list and then the window: one choice, however it came.
    if (chosen_) return;
    chosen_ = true;
    accept();
    // The action runs once the window is gone: a load may show a box of its own.
    QTimer::singleShot(0, parentWidget(), [act = act_, action] { act(action); });
}

} // namespace teien
