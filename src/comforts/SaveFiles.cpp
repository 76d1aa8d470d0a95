// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/SaveFiles.h"

#include "platform/GameFolder.h"
#include "platform/SmallFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QJsonDocument>
#include <system_error>

namespace teien::comforts {

namespace {
// Far more than any snapshot needs; a bigger file is no save of ours.
constexpr std::uintmax_t kMaxBytes = 1 << 20;

std::string tr(const char* english) {
    return QCoreApplication::translate("Comforts", english).toStdString();
}

// A missing file, a file over the limit and broken JSON all come back as nothing, so callers
// cannot tell them apart; read() asks exists() first to give a missing save its own message.
std::optional<QJsonObject> readObject(const std::filesystem::path& file) {
    std::string bytes;
    try {
        bytes = readSmallFile(file, kMaxBytes);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray(bytes.data(), qsizetype(bytes.size())), &error);
    // Well-formed JSON can still be an array at the top, which has no header to read.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    return doc.object();
}
} // namespace

void SaveFolder::write(const std::string& name, const std::string& key, const std::string& line,
                       const Snapshot& s, const QImage& view) const {
    // The highest serial of all four names, the quick slot included, so one sequence orders the
    // whole folder. With quick at 7, auto1 at 5 and the rest missing (0 each), this save gets 8.
    long long serial = 0;
    for (const char* n : kNames)
        serial = std::max(serial, serialOf(n));
    QJsonObject o;
    o["format"] = Snapshot::kFormat;
    o["scenario"] = QString::fromStdString(key);
    // For showing only: nextAuto() and newestAuto() compare serials, so a clock set back does not
    // upset the order.
    o["date"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    o["serial"] = serial + 1;
    o["line"] = QString::fromStdString(line);
    o["snapshot"] = ToJson(s);
    const QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Indented);
    std::filesystem::create_directories(dir_);
    // The picture first: a save is whole once its JSON is there.
    if (!view.isNull()) {
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        // Whole-number halves: a view of 641 × 480 becomes 320 × 240. Both sides shrink by the
        // same factor, so ignoring the aspect ratio does not distort the picture.
        const QImage small =
            view.scaled(view.width() / kPictureScale, view.height() / kPictureScale,
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (small.save(&buffer, "PNG"))
            writeFileAtomically(png(name),
                                std::string(encoded.constData(), std::size_t(encoded.size())));
    } else {
        // The name may hold a picture from an earlier save, which would otherwise be shown with
        // the new page. There may be none to remove, hence the call that does not throw.
        std::error_code ec;
        std::filesystem::remove(png(name), ec);
    }
    // Needs this->, because the local byte array json hides the method of that name.
    writeFileAtomically(this->json(name), std::string(json.constData(), std::size_t(json.size())));
}

std::optional<SaveFile> SaveFolder::read(const std::string& name, const std::string& key,
                                         std::string& why) const {
    if (!exists(name)) {
        why = tr("There is no save here.");
        return std::nullopt;
    }
    const auto o = readObject(json(name));
    if (!o) {
        why = tr("This save is damaged and cannot be loaded.");
        return std::nullopt;
    }
    // A missing format is no number and fails here; toInt() gives 0 for a fraction such as 1.5,
    // which fails as well.
    const QJsonValue format = (*o)["format"];
    if (!format.isDouble() || format.toInt() < 1) {
        why = tr("This save is damaged and cannot be loaded.");
        return std::nullopt;
    }
    // Tested before the other fields, so a newer layout is reported as newer and not as damaged.
    if (format.toInt() > Snapshot::kFormat) {
        why = tr("This save was made by a newer version of Teien.");
        return std::nullopt;
    }
    SaveFile f;
    f.name = name;
    f.key = (*o)["scenario"].toString().toStdString();
    if (f.key != key) {
        why = tr("This save was made for another version of the story and cannot be loaded.");
        return std::nullopt;
    }
    f.date = QDateTime::fromString((*o)["date"].toString(), Qt::ISODateWithMs);
    f.serial = (*o)["serial"].toInteger();
    f.line = (*o)["line"].toString().toStdString();
    std::string detail;
    auto s = SnapshotFromJson((*o)["snapshot"].toObject(), detail);
    if (!s) {
        why = tr("This save is damaged and cannot be loaded.") + " (" + detail + ")";
        return std::nullopt;
    }
    f.snapshot = std::move(*s);
    return f;
}

// Only the JSON counts: a picture alone is no save. An error while looking gives false instead of
// an exception.
bool SaveFolder::exists(const std::string& name) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(json(name), ec);
}

// Gives 0 for a missing or damaged file, below the serials write() hands out, which start at 1.
long long SaveFolder::serialOf(const std::string& name) const {
    if (!exists(name)) return 0;
    const auto o = readObject(json(name));
    return o ? (*o)["serial"].toInteger() : 0;
}

// Index 0, the quick slot, is passed over. With serials 4, 2 and 3 the answer is auto2; a damaged
// file counts as 0 and so is replaced before good ones.
std::string SaveFolder::nextAuto() const {
    std::string oldest;
    long long oldestSerial = 0;
    for (std::size_t i = 1; i < kNames.size(); ++i) {
        if (!exists(kNames[i])) return kNames[i];
        const long long serial = serialOf(kNames[i]);
        if (oldest.empty() || serial < oldestSerial) {
            oldest = kNames[i];
            oldestSerial = serial;
        }
    }
    return oldest;
}

// The empty test lets the first existing file in even when its serial is 0.
std::string SaveFolder::newestAuto() const {
    std::string newest;
    long long newestSerial = 0;
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (exists(kNames[i]) && (newest.empty() || serialOf(kNames[i]) > newestSerial)) {
            newest = kNames[i];
            newestSerial = serialOf(kNames[i]);
        }
    return newest;
}

} // namespace teien::comforts
