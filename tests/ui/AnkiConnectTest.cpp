// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Cards handed to AnkiConnect, here a server of the test's own on 127.0.0.1: taken, refused,
// never answered, or nobody there; each told to the caller once.
#include "ui/AnkiConnect.h"
#include "support/Harness.h"
#include "support/Wait.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace teien;

namespace {

// Answers each whole request as told, or never.
class FakeAnki {
  public:
    explicit FakeAnki(std::optional<QByteArray> answer) : answer_(std::move(answer)) {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { read(s); });
        });
    }
    int port() const { return server_.serverPort(); }
    QByteArray request; // the last whole one, head and body

  private:
    void read(QTcpSocket* s) {
        QByteArray& seen = buffers_[s];
        seen += s->readAll();
        const qsizetype end = seen.indexOf("\r\n\r\n");
        if (end < 0) return;
        qsizetype length = 0;
        for (const QByteArray& line : seen.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (seen.size() < end + 4 + length) return;
        request = seen;
        if (!answer_) return;
        s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                 QByteArray::number(answer_->size()) + "\r\nConnection: close\r\n\r\n" + *answer_);
        s->disconnectFromHost();
    }
    QTcpServer server_;
    std::optional<QByteArray> answer_;
    std::map<QTcpSocket*, QByteArray> buffers_;
};

int freePort() {
    QTcpServer probe; // a port free now, closed again
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    return probe.serverPort();
}

learner::Note note() {
    learner::Card c;
    c.sentence = "庭に猫がいる。";
    c.word = "猫";
    c.reading = "ねこ";
    c.meanings = {"(n) cat"};
    c.picture = QImage(4, 4, QImage::Format_RGB32);
    c.picture.fill(Qt::red);
    return learner::makeNote(c, "key");
}

} // namespace

TEST(AnkiConnect, EachAnswerIsToldOnce) {
    test::ensureApp();
    struct Case {
        const char* name;
        std::optional<QByteArray> answer; // nullopt: none; a server at all unless noServer
        bool noServer;
        bool ok;
        std::string why; // %s: 127.0.0.1:PORT
    };
    const Case cases[] = {
        {"taken", QByteArray(R"({"result": 1496198395707, "error": null})"), false, true, ""},
        {"refused", QByteArray(R"({"result": null, "error": "deck was not found: Teien"})"), false,
         false, "Anki refused the card: deck was not found: Teien"},
        {"silent", std::nullopt, false, false, "Anki did not answer at %s within 300 ms"},
        {"nobody", std::nullopt, true, false,
         "nothing answers at %s: Anki with AnkiConnect is not running"},
    };
    for (const Case& c : cases) {
        std::optional<FakeAnki> anki;
        if (!c.noServer) anki.emplace(c.answer);
        AnkiConnect::Options options;
        options.deck = "Teien";
        options.noteType = "Basic";
        options.port = anki ? anki->port() : freePort();
        // Short only where it is to pass: a loaded machine may be slow to answer.
        const bool silent = !c.answer && !c.noServer;
        options.deadline = std::chrono::milliseconds(silent ? 300 : 10000);
        AnkiConnect sink(options);
        int told = 0;
        bool ok = false;
        std::string why;
        sink.add(note(), [&](bool k, const std::string& w) {
            ++told;
            ok = k;
            why = w;
        });
        ASSERT_TRUE(test::waitFor([&] { return told > 0; })) << c.name;
        test::settle();
        EXPECT_EQ(told, 1) << c.name;
        EXPECT_EQ(ok, c.ok) << c.name;
        std::string expected = c.why;
        if (const auto at = expected.find("%s"); at != std::string::npos)
            expected.replace(at, 2, "127.0.0.1:" + std::to_string(options.port));
        EXPECT_EQ(why, expected) << c.name;
        if (!anki) continue;
        // The request as AnkiConnect reads it: a JSON POST of addNote.
        const qsizetype body = anki->request.indexOf("\r\n\r\n");
        ASSERT_GT(body, 0) << c.name;
        EXPECT_TRUE(anki->request.startsWith("POST / HTTP/1.1\r\n")) << c.name;
        EXPECT_TRUE(anki->request.left(body).contains("Content-Type: application/json"));
        const QJsonObject o = QJsonDocument::fromJson(anki->request.mid(body + 4)).object();
        EXPECT_EQ(o["action"].toString(), "addNote") << c.name;
        EXPECT_EQ(o["params"]["note"]["deckName"].toString(), "Teien") << c.name;
    }
}
