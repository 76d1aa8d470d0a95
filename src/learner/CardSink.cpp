// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "learner/CardSink.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace teien::learner {

namespace {
// Builds the JSON request that adds a note through AnkiConnect and judges the JSON text that comes
// back. Nothing is sent here: a caller passes the string from ankiAddNote on and gives the answer
// to ankiAdded. The two share no state.
QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}
} // namespace

std::string ankiAddNote(const Note& note, const std::string& deck, const std::string& noteType) {
    QJsonObject fields{{"Front", text(note.front)}, {"Back", text(note.back)}};
    QJsonObject n{{"deckName", text(deck)},
                  {"modelName", text(noteType)},
                  {"fields", fields},
                  {"options", QJsonObject{{"allowDuplicate", false}}},
                  {"tags", QJsonArray{"teien"}}};
    if (!note.png.empty()) {
        // The length is passed because PNG data holds zero bytes; JSON cannot carry raw bytes, so
        // they go as Base64.
        const QByteArray png(note.png.data(), qsizetype(note.png.size()));
        n.insert("picture", QJsonArray{QJsonObject{{"data", QString::fromLatin1(png.toBase64())},
                                                   {"filename", text(note.pictureName)},
                                                   {"fields", QJsonArray{"Back"}}}});
    }
    const QJsonObject request{
        {"action", "addNote"}, {"version", 6}, {"params", QJsonObject{{"note", n}}}};
    return QJsonDocument(request).toJson(QJsonDocument::Compact).toStdString();
}

bool ankiAdded(const std::string& answer, std::string& why) {
    QJsonParseError fault{};
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray(answer.data(), qsizetype(answer.size())), &fault);
    const QJsonObject o = doc.object();
    // A successful answer has both keys too, with a null error, so a missing key means that
    // something else answered.
    if (fault.error != QJsonParseError::NoError || !doc.isObject() || !o.contains("error") ||
        !o.contains("result")) {
        why = "the answer is not AnkiConnect's";
        return false;
    }
    // Checked before the result, so that Anki's own reason, such as a duplicate, reaches the
    // player instead of the general message below.
    if (o.value("error").isString()) {
        why = "Anki refused the card: " + o.value("error").toString().toStdString();
        return false;
    }
    if (o.value("result").isNull()) {
        why = "Anki added no note";
        return false;
    }
    // Clears what an earlier failure may have left in the caller's string.
    why.clear();
    return true;
}

} // namespace teien::learner
