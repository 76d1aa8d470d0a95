// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Kept cards handed to Anki through AnkiConnect, the add-on that answers HTTP on this machine.
// Qt Network lives in a module with this class, loaded at the first card handed on.
#include "learner/CardSink.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <string>

class QNetworkAccessManager;

namespace teien {

class AnkiConnect final : public QObject, public learner::CardSink {
  public:
    struct Options {
        std::string deck = "Teien";
        std::string noteType = "Basic";
        QString host = QStringLiteral("127.0.0.1");
        int port = 8765;
        // Anki answers at once when it runs; a busy one is not waited on for long.
        std::chrono::milliseconds deadline{3000};
    };
    explicit AnkiConnect(Options options, QObject* parent = nullptr);
    ~AnkiConnect() override;

    // done is not called for a note still on its way when the sink goes.
    void add(const learner::Note& note, Done done) override;

  private:
    QString where() const;
    Options options_;
    QNetworkAccessManager* manager_;
};

// An AnkiConnect made by the Anki module; null with the loader's reasons in failure.
std::unique_ptr<learner::CardSink> MakeAnkiConnect(const AnkiConnect::Options& options,
                                                   std::string& failure);

} // namespace teien

extern "C" {
using TeienMakeAnki = void (*)(const teien::AnkiConnect::Options& options,
                               std::unique_ptr<teien::learner::CardSink>& out);
}
