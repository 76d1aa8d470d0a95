// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ImportWindow.h"

#include "library/ArchiveImport.h"
#include "library/EntryName.h"
#include "library/UserFolders.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QProgressDialog>
#include <chrono>
#include <thread>

namespace teien {

namespace {

// Imports an archive on a worker thread while a local event loop keeps a progress window alive.
// The worker posts its figures to the dialog and finally a quit to the loop; the calling thread
// then joins it, reads the result and shows what was refused or failed. The bar counts in
// thousandths of the archive read.
constexpr int kSteps = 1000;

QString progressText(const QString& name, const library::ImportProgress& p) {
    return QStringLiteral("Importing %1…\n%2 files, %3")
        .arg(name)
        .arg(p.files)
        .arg(QString::fromStdString(library::formatBytes(p.bytes)));
}

} // namespace

std::filesystem::path importWithProgressWindow(const std::filesystem::path& archive) {
    const QString name =
        QString::fromStdString(library::decodeRawName(archive.filename().string()));
    // The null cancel text leaves out the cancel button.
    QProgressDialog dialog(progressText(name, {}), QString(), 0, kSteps);
    dialog.setWindowTitle(QStringLiteral("Teien"));
    dialog.setMinimumDuration(300);
    dialog.setValue(0);

    QEventLoop loop;
    library::ImportResult result;
    library::ImportOptions options;
    options.gamesDir = library::gamesDir();
    auto lastShown = std::chrono::steady_clock::now();
    options.progress = [&](const library::ImportProgress& p) {
        // Runs on the worker: hand the figures to the window a few times a second.
        const auto now = std::chrono::steady_clock::now();
        // lastShown starts at the current time, so the first figures also wait 100 ms.
        if (now - lastShown < std::chrono::milliseconds(100)) return;
        lastShown = now;
        // The call is queued to the dialog's thread, so name and p are copied: the worker has
        // moved on by the time it runs.
        QMetaObject::invokeMethod(&dialog, [&dialog, name, p] {
            dialog.setLabelText(progressText(name, p));
            // An archive size of 0 leaves the bar where it is and avoids dividing by zero.
            // Otherwise 3 of 4 million bytes gives 750.
            if (p.archiveSize)
                dialog.setValue(static_cast<int>(p.archiveBytesRead * kSteps / p.archiveSize));
        });
    };
    std::thread worker([&] {
        result = library::importArchive(archive, options);
        // Queued, so a worker that finishes before exec() starts still ends the loop.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // result belongs to the worker until this join; reading it earlier would be a race.
    worker.join();
    dialog.reset();

    // Refused entries are listed whether or not the import succeeded. The list stops at 20, so 25
    // of them end in "and 5 more".
    if (!result.refused.empty()) {
        QString text = QStringLiteral("These entries of %1 were not imported:\n").arg(name);
        for (std::size_t i = 0; i < result.refused.size() && i < 20; ++i)
            text += "\n" + QString::fromStdString(result.refused[i]);
        if (result.refused.size() > 20)
            text += QStringLiteral("\n… and %1 more").arg(result.refused.size() - 20);
        QMessageBox::warning(nullptr, QStringLiteral("Teien"), text);
    }
    if (!result.ok) {
        QMessageBox::critical(nullptr, QStringLiteral("Teien"),
                              QString::fromStdString(result.error));
        return {};
    }
    return result.game;
}

} // namespace teien
