// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AnkiConnect.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace teien {

// Posts one note at a time as JSON over HTTP to AnkiConnect and reports the outcome through a
// callback. add() only starts the request; the reply's finished signal later sorts the result into
// deadline passed, connection fault or an answer to parse. Each request has its own timer and
// captured state, so several can be under way at once.
AnkiConnect::AnkiConnect(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)), manager_(new QNetworkAccessManager(this)) {
    // Anki is on this machine: a proxy of the desktop's would only be in the way.
    manager_->setProxy(QNetworkProxy::NoProxy);
}

AnkiConnect::~AnkiConnect() = default;

QString AnkiConnect::where() const {
    return options_.host + QLatin1Char(':') + QString::number(options_.port);
}

void AnkiConnect::add(const learner::Note& note, Done done) {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(options_.host);
    url.setPort(options_.port);
    url.setPath(QStringLiteral("/"));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const std::string body = learner::ankiAddNote(note, options_.deck, options_.noteType);
    // QByteArray copies the body, so the local string may go while the request is still being
    // sent.
    QNetworkReply* reply = manager_->post(request, QByteArray(body.data(), qsizetype(body.size())));
    // The deadline is our own, so that its passing is told apart from other faults.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    deadline->setProperty("passed", false);
    connect(deadline, &QTimer::timeout, reply, [deadline, reply] {
        // Must be set before abort(), which emits finished at once: the handler below reads it.
        deadline->setProperty("passed", true);
        reply->abort();
    });
    deadline->start(options_.deadline);
    const std::string at = where().toStdString();
    connect(reply, &QNetworkReply::finished, this,
            [reply, deadline, at, seconds = options_.deadline.count(), done = std::move(done)] {
                reply->deleteLater();
                std::string why;
                bool ok = false;
                // Tested first, because an aborted reply also carries an error and would otherwise
                // be reported as a fault of the connection.
                if (deadline->property("passed").toBool()) {
                    why = "Anki did not answer at " + at + " within " + std::to_string(seconds) +
                          " ms";
                } else if (reply->error() == QNetworkReply::ConnectionRefusedError) {
                    why = "nothing answers at " + at + ": Anki with AnkiConnect is not running";
                } else if (reply->error() != QNetworkReply::NoError &&
                           reply->error() < QNetworkReply::ContentAccessDenied) {
                    // Faults of the connection; an HTTP status comes with a body to read.
                    why = "Anki at " + at + ": " + reply->errorString().toStdString();
                } else {
                    // Reached without an error or with a code from ContentAccessDenied (201) up:
                    // an HTTP 404 is 203, so its body is still parsed. ankiAdded fills in why.
                    const QByteArray answer = reply->readAll();
                    ok = learner::ankiAdded(answer.toStdString(), why);
                }
                // The timer lives until the reply is deleted, so it is stopped here to keep it
                // from firing on a finished request.
                deadline->stop();
                if (done) done(ok, why);
            });
}

} // namespace teien

// The signature must match TeienMakeAnki, as a lookup by name checks no types. The sink has no
// QObject parent, so out is its only owner.
extern "C" __attribute__((visibility("default"))) void
teien_make_anki(const teien::AnkiConnect::Options& options,
                std::unique_ptr<teien::learner::CardSink>& out) {
    out = std::make_unique<teien::AnkiConnect>(options);
}
