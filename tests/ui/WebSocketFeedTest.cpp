// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The feed's WebSocket server: on this machine only, messages to every client, nothing read
// from them, at most eight, and a port in use told once.
#include "ui/WebSocketFeed.h"
#include "support/Harness.h"
#include "support/Wait.h"

#include <QTest>
#include <QWebSocket>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace teien;

namespace {
struct Client {
    QWebSocket socket;
    QStringList received;
    explicit Client(int port) {
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
                         [this](const QString& m) { received << m; });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
    }
};
} // namespace

TEST(WebSocketFeed, EveryClientGetsEachMessageAndNothingTheySendCounts) {
    test::ensureApp();
    std::vector<std::string> faults;
    WebSocketFeed feed(0, false, [&](const std::string& f) { faults.push_back(f); });
    ASSERT_GT(feed.port(), 0);
    EXPECT_FALSE(feed.listening()); // nobody yet: nothing is made
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < WebSocketFeed::kClients + 1; ++i)
        clients.push_back(std::make_unique<Client>(feed.port()));
    // Until every client is in or turned away: the ninth is closed, the others stay.
    const auto count = [&](QAbstractSocket::SocketState state) {
        return std::count_if(clients.begin(), clients.end(),
                             [&](const auto& c) { return c->socket.state() == state; });
    };
    EXPECT_TRUE(test::waitFor([&] {
        return count(QAbstractSocket::ConnectedState) == WebSocketFeed::kClients &&
               count(QAbstractSocket::UnconnectedState) == 1;
    }));
    EXPECT_EQ(feed.clients(), WebSocketFeed::kClients);
    EXPECT_TRUE(feed.listening());
    clients.front()->socket.sendTextMessage(QStringLiteral("quit"));
    feed.send("二頁\n終わり");
    EXPECT_TRUE(QTest::qWaitFor([&] { return clients[1]->received.size() == 1; }, 5000));
    int got = 0;
    for (auto& c : clients)
        if (c->received == QStringList{QString::fromUtf8("二頁\n終わり")}) ++got;
    EXPECT_EQ(got, WebSocketFeed::kClients); // the ninth was turned away
    EXPECT_TRUE(faults.empty());

    // A client that leaves is no longer sent to.
    clients.front()->socket.close();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return feed.clients() == WebSocketFeed::kClients - 1; }, 5000));

    // The same port again: told once, and the second feed stays silent.
    WebSocketFeed again(feed.port(), true, [&](const std::string& f) { faults.push_back(f); });
    EXPECT_EQ(again.port(), 0);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("cannot listen on port " + std::to_string(feed.port())),
              std::string::npos)
        << faults[0];
    EXPECT_FALSE(again.listening());
    EXPECT_TRUE(again.wantsJson());
}
