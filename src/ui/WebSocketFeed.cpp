// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WebSocketFeed.h"

#include <QHostAddress>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>

namespace teien {

// Serves text to WebSocket clients on this machine: the constructor opens a server per loopback
// address, accept() takes in those who connect, and send() hands a message to the clients held at
// that moment. servers_ holds only servers that listen, so an empty list means that the feed is
// off, and its first entry tells the port. clients_ serves both as the list of receivers and as
// the count for the limit.
WebSocketFeed::WebSocketFeed(int port, bool json, std::function<void(const std::string&)> fault,
                             QObject* parent)
    : QObject(parent), json_(json) {
    QString why;
    for (const QHostAddress& address :
         {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)}) {
        auto* server =
            new QWebSocketServer(QStringLiteral("Teien"), QWebSocketServer::NonSecureMode, this);
        // ::1 on the port 127.0.0.1 took, so that one port serves both.
        const quint16 at = servers_.empty() ? quint16(port) : servers_.front()->serverPort();
        // One address may fail, as ::1 does without IPv6, and the other still serves; just the
        // first error is kept for the message.
        if (!server->listen(address, at)) {
            if (why.isEmpty()) why = server->errorString();
            delete server;
            continue;
        }
        connect(server, &QWebSocketServer::newConnection, this, [this, server] { accept(server); });
        servers_.push_back(server);
    }
    if (servers_.empty() && fault)
        fault("the text feed cannot listen on port " + std::to_string(port) + " (" +
              why.toStdString() + "); the game goes on without it");
}

WebSocketFeed::~WebSocketFeed() {
    for (QWebSocket* c : clients_)
        c->abort();
}

int WebSocketFeed::port() const {
    return servers_.empty() ? 0 : servers_.front()->serverPort();
}

void WebSocketFeed::accept(QWebSocketServer* server) {
    // One signal may stand for several waiting connections, so take them until none is left.
    while (QWebSocket* client = server->nextPendingConnection()) {
        if (int(clients_.size()) >= kClients) {
            client->close(QWebSocketProtocol::CloseCodePolicyViolated);
            client->deleteLater();
            continue;
        }
        client->setParent(this);
        clients_.push_back(client);
        // What a client says is never read: only its leaving matters.
        connect(client, &QWebSocket::disconnected, this, [this, client] {
            // Out of the list before the object goes, so send() meets no dead pointer;
            // deleteLater() because the socket is still in the midst of its own signal.
            clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
            client->deleteLater();
        });
    }
}

void WebSocketFeed::send(const std::string& utf8) {
    const QString text = QString::fromStdString(utf8);
    for (QWebSocket* c : clients_)
        c->sendTextMessage(text);
}

} // namespace teien

// Fills out even when neither address could be listened on; fault has then been called and port()
// gives 0. Keep the parameters equal to TeienMakeFeed, as a lookup by name checks no types.
extern "C" __attribute__((visibility("default"))) void
teien_make_feed(int port, bool json, const std::function<void(const std::string&)>& fault,
                std::unique_ptr<teien::comforts::TextFeed>& out) {
    out = std::make_unique<teien::WebSocketFeed>(port, json, fault);
}
