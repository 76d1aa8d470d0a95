// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reading comforts: the read record of a million-line story, written every few seconds
// while the player reads; skipping ten thousand pages; paging through a full backlog.
#include "BenchGame.h"

#include "comforts/ReadRecord.h"
#include "platform/Render.h"
#include "session/ScriptRunner.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>
#include <string>

namespace teien::bench {

namespace {
void WriteReadRecord(benchmark::State& state) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    std::string scenario;
    scenario.reserve(lines * 3);
    for (std::size_t i = 0; i < lines; ++i)
        scenario += "x\r\n";
    std::random_device rd;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("teien-bench-read-" + std::to_string(rd()));
    auto record = comforts::ReadRecord::open(folder, scenario, [](const std::string&) {});
    std::size_t next = 0;
    bool saved = true;
    for (auto _ : state) {
        record.markRead(next++ % lines); // each write has a new line to record
        saved = record.save() && saved;
    }
    if (!saved) state.SkipWithError("the record was not written");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(WriteReadRecord)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
} // namespace

namespace {
std::string pages(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "\x95\xc5" + std::to_string(i) + "\r\n.\r\n"; // 頁N
    return s;
}

ScriptRunner::Options options(const BenchGame& game) {
    ScriptRunner::Options o;
    o.session.game = game.dir();
    o.session.readFolder = game.dir() / ".read";
    return o;
}
} // namespace

static void SkipTenThousandPages(benchmark::State& state) {
    BenchGame game(pages(10'000));
    const auto steps =
        parseScript("wait 3000\nclick NewGameImage\noption skip-unread 1\n"
                    "key Tab\nwait 301000\nexpect Label1 caption \"頁9999\\r\\n\"\n");
    for (auto _ : state) {
        ScriptRunner runner(options(game));
        if (runner.run(steps) != 0) state.SkipWithError("the skip did not reach the last page");
    }
}
BENCHMARK(SkipTenThousandPages)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BacklogStep(benchmark::State& state) {
    BenchGame game(pages(300));
    ScriptRunner runner(options(game));
    std::string read = "wait 3000\nclick NewGameImage\n";
    for (int i = 0; i < 250; ++i)
        read += "key Enter\n";
    if (runner.run(parseScript(read)) != 0) state.SkipWithError("the story did not run");
    comforts::Comforts& reader = runner.reader();
    int direction = 1;
    for (auto _ : state) {
        // Up to the oldest page and back again, painting each step.
        if (reader.backlog().isOpen() && reader.backlog().position() == 1) direction = -1;
        if (!reader.backlog().isOpen()) direction = 1;
        reader.wheel(direction);
        benchmark::DoNotOptimize(renderClient(reader.painted()));
    }
}
BENCHMARK(BacklogStep)->Unit(benchmark::kMicrosecond);

} // namespace teien::bench
