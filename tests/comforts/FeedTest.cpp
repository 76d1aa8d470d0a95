// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The live text feed as scripted runs trace it: each page shown, each choice and each backlog
// page opened, plain or as JSON; nothing while skipping but the page where it stops.
#include "comforts/TextFeed.h"
#include "support/Harness.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>
#include <gtest/gtest.h>

using namespace teien;
using test::RunResult;
using test::runScript;
using test::TempGame;

namespace {
RunResult play(TempGame& game, const std::string& steps) {
    return test::playStory(game, test::kPagesAndAChoice, steps);
}
} // namespace

TEST(Feed, PagesChoicesAndTheBacklogPlainOrAsJson) {
    TempGame game;
    auto r = play(game, "option text-feed ws\nkey Enter\nkey PageUp\nkey Escape\n"
                        "option text-feed-json 1\nkey Enter\nkey Enter\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto fed = r.starting("feed ");
    ASSERT_EQ(fed.size(), 4u) << (fed.empty() ? "" : fed[0]);
    // The first page was shown before the feed was on.
    EXPECT_EQ(fed[0], "feed \"二頁\"");
    EXPECT_EQ(fed[1], "feed \"一頁\""); // the backlog page
    auto json = [](const std::string& line) {
        const std::string quoted = line.substr(6, line.size() - 7);
        // The trace writes a quote as \"; the JSON's own escapes pass as they are.
        std::string raw;
        for (std::size_t i = 0; i < quoted.size(); ++i)
            if (!(quoted[i] == '\\' && i + 1 < quoted.size() && quoted[i + 1] == '"'))
                raw += quoted[i];
        return QJsonDocument::fromJson(QByteArray::fromStdString(raw)).object();
    };
    const QJsonObject page = json(fed[2]), choice = json(fed[3]);
    EXPECT_EQ(page["kind"].toString(), "page");
    EXPECT_EQ(page["text"].toString().toStdString(), "三頁");
    EXPECT_EQ(page["scenario"].toString().size(), 16);
    // Where the page's line starts in the scenario's CP932 bytes: two pages of 4 + 2 and 1 + 2.
    EXPECT_EQ(page["offset"].toInt(), 2 * 9);
    EXPECT_EQ(choice["kind"].toString(), "choice");
    EXPECT_EQ(choice["text"].toString().toStdString(), "はい\nいいえ");
    // The line after ".s": three pages, "問い" and ".s".
    EXPECT_EQ(choice["offset"].toInt(), 3 * 9 + 6 + 4);
}

TEST(Feed, SkippingSendsOnlyWhereItStops) {
    TempGame game;
    auto r = play(game, "key Enter\nkey Enter\noption text-feed ws\nkey PageUp\nkey Escape\n"
                        "option skip-unread 1\nkey Tab\nwait 2000\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto fed = r.starting("feed ");
    // The backlog page, then no page skipped past: only the choice skipping stopped at.
    ASSERT_EQ(fed.size(), 2u);
    EXPECT_EQ(fed[0], "feed \"二頁\"");
    EXPECT_EQ(fed[1], "feed \"はい\\nいいえ\"");
}

TEST(Feed, TargetsAndJsonLines) {
    struct Case {
        const char* address;
        comforts::FeedTarget::Kind kind;
        int port;
    };
    using K = comforts::FeedTarget::Kind;
    const Case cases[] = {
        {"", K::None, 6677},     {"ws", K::WebSocket, 6677},    {"ws:9001", K::WebSocket, 9001},
        {"ws:0", K::None, 6677}, {"ws:70000", K::None, 6677},   {"ws:9x", K::None, 6677},
        {"-", K::Lines, 6677},   {"feed.jsonl", K::Lines, 6677}};
    for (const Case& c : cases) {
        const auto t = comforts::ParseFeedTarget(c.address);
        EXPECT_EQ(t.kind, c.kind) << c.address;
        if (t.kind == K::WebSocket) {
            EXPECT_EQ(t.port, c.port) << c.address;
        }
    }

    TempGame dir;
    const auto file = (dir / "feed.jsonl").string();
    {
        comforts::LinesFeed feed(file);
        ASSERT_TRUE(feed.ok());
        EXPECT_TRUE(feed.wantsJson());
        feed.send(comforts::FeedJson({"page", "一\n\"二\"", "abc", 7}));
        feed.send(comforts::FeedJson({"choice", "a\nb", "abc", 9}));
    }
    EXPECT_EQ(dir.read("feed.jsonl"),
              "{\"kind\":\"page\",\"offset\":7,\"scenario\":\"abc\",\"text\":\"一\\n\\\"二\\\"\"}\n"
              "{\"kind\":\"choice\",\"offset\":9,\"scenario\":\"abc\",\"text\":\"a\\nb\"}\n");
    comforts::LinesFeed nowhere((dir / "no" / "such" / "feed").string());
    EXPECT_FALSE(nowhere.ok());
    EXPECT_NE(nowhere.fault().find("No such file"), std::string::npos) << nowhere.fault();
}
