// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/TextFeed.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace teien::comforts {

// Builds the feed's messages, reads its configured address and writes messages out line by line.
// ParseFeedTarget passes any address outside the "ws" forms on as a file, the string LinesFeed
// opens. FeedJson uses the compact form, which escapes line breaks in the text, because LinesFeed
// ends each message with a newline.
std::string FeedJson(const FeedMessage& m) {
    QJsonObject o;
    o.insert("kind", QString::fromLatin1(m.kind));
    o.insert("text", QString::fromStdString(m.text));
    o.insert("scenario", QString::fromStdString(m.scenario));
    o.insert("offset", static_cast<qint64>(m.offset));
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

FeedTarget ParseFeedTarget(const std::string& address) {
    FeedTarget t;
    if (address.empty()) return t;
    if (address == "ws") {
        t.kind = FeedTarget::Kind::WebSocket;
        return t;
    }
    if (address.starts_with("ws:")) {
        int port = 0;
        const char* first = address.data() + 3;
        const char* last = address.data() + address.size();
        const auto [end, ec] = std::from_chars(first, last, port);
        // The number must reach the end of the address: "ws:80x" and "ws:70000" both return t
        // while its kind is still None.
        if (ec != std::errc() || end != last || first == last || port < 1 || port > 65535) return t;
        t.kind = FeedTarget::Kind::WebSocket;
        t.port = port;
        return t;
    }
    t.kind = FeedTarget::Kind::Lines;
    t.file = address;
    return t;
}

LinesFeed::LinesFeed(const std::string& file) {
    if (file == "-") {
        out_ = stdout;
        return;
    }
    // Appended to, so that a pipe or a log kept across runs is not cut short.
    out_ = std::fopen(file.c_str(), "ab");
    // Only a stream opened here is closed by the destructor; standard output belongs to the
    // process.
    owned_ = out_ != nullptr;
    if (!out_) fault_ = file + ": " + std::strerror(errno);
}

LinesFeed::~LinesFeed() {
    if (owned_) std::fclose(out_);
}

void LinesFeed::send(const std::string& utf8) {
    if (!out_) return;
    std::fwrite(utf8.data(), 1, utf8.size(), out_);
    std::fputc('\n', out_);
    // Without the flush a reader would get messages only once the buffer filled.
    std::fflush(out_);
}

} // namespace teien::comforts
