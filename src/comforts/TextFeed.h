// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The live text feed: each page shown, each choice and each backlog page opened, sent as plain
// text or as a JSON object to tools outside the player (a texthooker page, a dictionary, a
// machine translator). The transport belongs to the front end; a scripted run traces it only.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace teien::comforts {

struct FeedMessage {
    const char* kind = "page"; // "page", "choice", "backlog"
    std::string text;          // plain UTF-8, as copying gives it
    std::string scenario;      // the scenario's KEY
    std::size_t offset = 0;    // where its first line starts in the scenario, in bytes
};

// {"kind":"page","text":"…","scenario":"KEY","offset":N}, on one line.
std::string FeedJson(const FeedMessage& m);

// Where the feed goes: "ws" or "ws:PORT" (a WebSocket server), "-" (standard output) or a file.
struct FeedTarget {
    enum class Kind { None, WebSocket, Lines } kind = Kind::None;
    int port = 6677;
    std::string file; // Lines: "-" for standard output, else a path
};
// None for "" and for text that names no target ("ws:0", "ws:x").
FeedTarget ParseFeedTarget(const std::string& address);

class TextFeed {
  public:
    virtual ~TextFeed() = default;
    // Whether anyone takes messages now; while nobody does, no message is even made.
    virtual bool listening() const = 0;
    // JSON Lines feeds take objects only; the others take the message as configured.
    virtual bool wantsJson() const { return false; }
    virtual void send(const std::string& utf8) = 0;
};

// JSON Lines to standard output or a file, flushed at each message.
class LinesFeed final : public TextFeed {
  public:
    // Opened at once; ok() is false (and a reason given) when the file cannot be written.
    explicit LinesFeed(const std::string& file);
    ~LinesFeed() override;
    bool ok() const { return out_ != nullptr; }
    const std::string& fault() const { return fault_; }
    bool listening() const override { return ok(); }
    bool wantsJson() const override { return true; }
    void send(const std::string& utf8) override;

  private:
    std::FILE* out_ = nullptr;
    bool owned_ = false;
    std::string fault_;
};

} // namespace teien::comforts
