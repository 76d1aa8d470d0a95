// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ComfortMenu.h"

#include <QCoreApplication>
#include <QMenu>
#include <map>

namespace teien {

QString ComfortText(const char* caption) {
    return QCoreApplication::translate("Comforts", caption);
}

QMenu* BuildComfortMenu(const std::vector<ComfortItem>& items,
                        std::function<void(const std::string& id)> chosen, QWidget* parent) {
    auto* menu = new QMenu(parent);
    std::map<std::string, QMenu*> groups;
    for (const ComfortItem& item : items) {
        QMenu* into = menu;
        if (item.group) {
            QMenu*& sub = groups[item.group];
            if (!sub) sub = menu->addMenu(ComfortText(item.group));
            into = sub;
        }
        // A tab in the text is where QMenu draws its shortcut column: the key is shown as a
        // shortcut is, right-aligned, but no QShortcut is made that could catch the key too.
        QString text = item.label.isEmpty() ? ComfortText(item.caption) : item.label;
        if (!item.shortcut.isEmpty()) text += QLatin1Char('\t') + item.shortcut;
        QAction* action = into->addAction(text);
        action->setCheckable(item.checkable);
        action->setChecked(item.checked);
        action->setEnabled(item.enabled);
        QObject::connect(action, &QAction::triggered, menu, [chosen, id = item.id] { chosen(id); });
    }
    return menu;
}

} // namespace teien
