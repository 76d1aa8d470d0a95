// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace teien {

namespace {
constexpr const char* kOurs = "teien-translator";

void install(QCoreApplication& app, const QString& file, const QString& dir) {
    auto* translator = new QTranslator(&app);
    translator->setObjectName(kOurs);
    if (translator->load(file, dir))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
} // namespace

void InstallTranslations(QCoreApplication& app, const QLocale& locale) {
    for (QTranslator* old : app.findChildren<QTranslator*>(kOurs, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    if (locale.language() != QLocale::Japanese) return;
    // Qt's first, so that ours win should a text be in both.
    install(app, "qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    install(app, "teien_ja", ":/i18n");
}

} // namespace teien
