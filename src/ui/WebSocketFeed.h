// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The live text feed as a WebSocket server on this machine only (127.0.0.1 and ::1), where
// texthooker pages connect. Qt WebSockets and Qt Network live in a module with this class,
// loaded when a feed is asked for. What clients send is never read; at most kClients at a time.
#include "comforts/TextFeed.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWebSocket;
class QWebSocketServer;

namespace teien {

class WebSocketFeed final : public QObject, public comforts::TextFeed {
  public:
    static constexpr int kClients = 8;
    // json: send JSON objects rather than plain text. fault hears once when neither address
    // can be listened on (the port in use, say); the feed then stays silent.
    WebSocketFeed(int port, bool json, std::function<void(const std::string&)> fault,
                  QObject* parent = nullptr);
    ~WebSocketFeed() override;

    bool listening() const override { return !clients_.empty(); }
    bool wantsJson() const override { return json_; }
    void send(const std::string& utf8) override;
    // The port really listened on (useful with port 0 in tests); 0 when none.
    int port() const;
    int clients() const { return int(clients_.size()); }

  private:
    void accept(QWebSocketServer* server);
    bool json_;
    std::vector<QWebSocketServer*> servers_;
    std::vector<QWebSocket*> clients_;
};

// A WebSocketFeed made by the feed module; null with the loader's reasons in failure.
std::unique_ptr<comforts::TextFeed> MakeWebSocketFeed(int port, bool json,
                                                      std::function<void(const std::string&)> fault,
                                                      std::string& failure);

} // namespace teien

extern "C" {
using TeienMakeFeed = void (*)(int port, bool json,
                               const std::function<void(const std::string&)>& fault,
                               std::unique_ptr<teien::comforts::TextFeed>& out);
}
