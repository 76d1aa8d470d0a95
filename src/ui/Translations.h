// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program speaks the system's language: Japanese, or English (its source texts) elsewhere.
#include <QLocale>

class QCoreApplication;

namespace teien {

// Installs the Japanese catalogue, and Qt's own for the standard buttons when it is there, if
// locale's language is Japanese; removes any earlier installed here otherwise.
void InstallTranslations(QCoreApplication& app, const QLocale& locale = QLocale::system());

} // namespace teien
