// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Going back and saves: a page's snapshot, going back one page with its picture and music, a
// quick save with its picture, and a ring of two hundred snapshots.
#include "BenchGame.h"

#include "comforts/Comforts.h"
#include "comforts/Snapshot.h"
#include "session/ScriptRunner.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <malloc.h>
#include <optional>
#include <string>
#include <vector>

namespace teien::bench {

namespace {
// From the title, reading on and letting each transition end.
const std::string kToChoice = [] {
    std::string s = "wait 3000\nclick NewGameImage\nwait 2500\n";
    for (int i = 0; i < 12; ++i)
        s += "key Return\nwait 2500\n";
    return s;
}();
// The lantern path, then `.j *Sky`: a new song (`.x`) and a new picture (`.c 8`).
const std::string kToSky = kToChoice + "key 2\nwait 2500\nkey Return\nkey Return\nkey Return\n";

// A copy of the demo read by a script, its saves kept in a folder of their own. The folders must
// be set before the runner looks for them, and put back for the benchmarks after.
struct Run {
    static constexpr const char* kFolders[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME",
                                               "XDG_CACHE_HOME"};
    explicit Run(const std::string& script) {
        for (const char* name : kFolders) {
            const char* old = std::getenv(name);
            saved.emplace_back(old ? std::optional<std::string>(old) : std::nullopt);
            setenv(name, folders.filePath(name).toUtf8().constData(), 1);
        }
        ScriptRunner::Options o;
        o.session.game = game.dir();
        o.session.readFolder = game.dir() / ".read";
        o.errors = &std::cerr;
        runner.emplace(o);
        ok = runner->run(parseScript(script)) == 0;
    }
    ~Run() {
        runner.reset();
        for (std::size_t i = 0; i < saved.size(); ++i)
            if (saved[i])
                setenv(kFolders[i], saved[i]->c_str(), 1);
            else
                unsetenv(kFolders[i]);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    std::vector<std::optional<std::string>> saved;
    QTemporaryDir folders;
    BenchGame game;
    std::optional<ScriptRunner> runner;
    bool ok = false;
};

bool atChoice(const Form& w) {
    return w.lblSel[0].visible && w.lblSel[1].caption.rfind("灯籠の小道", 0) == 0;
}
} // namespace

static void TakeASnapshotOfAPage(benchmark::State& state) {
    Run run(kToChoice);
    if (!run.ok || !atChoice(run.runner->window()))
        state.SkipWithError("the story did not reach its choice");
    const Form& w = run.runner->window();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const comforts::Snapshot s = comforts::TakeSnapshot(w, false);
        bytes = s.bytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(TakeASnapshotOfAPage)->Unit(benchmark::kMicrosecond);

// Across `.j *Sky`: the page before has another picture and another song.
static void GoBackOnePage(benchmark::State& state) {
    Run run(kToSky);
    if (!run.ok) state.SkipWithError("the story did not reach the hill");
    ScriptRunner& runner = *run.runner;
    comforts::Comforts& reader = runner.reader();
    const Form& w = runner.window();
    const std::string sky = w.Picture1.picturePath, song = w.playing.music;
    if (!sky.ends_with("008.jpg")) state.SkipWithError("the story did not reach the hill");
    reader.back();
    const std::string before = w.Picture1.picturePath, beforeSong = w.playing.music;
    if (before == sky || beforeSong == song)
        state.SkipWithError("going back kept the picture or the song");
    for (auto _ : state) {
        state.PauseTiming();
        reader.key("Return");
        runner.advance(500);
        const bool onSky = w.Picture1.picturePath == sky && w.playing.music == song;
        state.ResumeTiming();
        reader.back();
        if (!onSky || w.Picture1.picturePath != before || w.playing.music != beforeSong) {
            state.SkipWithError("the page read on to or gone back to is not the expected one");
            break;
        }
    }
}
BENCHMARK(GoBackOnePage)->Unit(benchmark::kMillisecond);

static void QuickSaveWithItsPicture(benchmark::State& state) {
    Run run(kToSky);
    if (!run.ok) state.SkipWithError("the story did not reach the hill");
    comforts::Comforts& reader = run.runner->reader();
    const comforts::SaveFolder folder = reader.saveFolder();
    for (auto _ : state)
        reader.quickSave();
    std::error_code ec;
    const auto json = std::filesystem::file_size(folder.json("quick"), ec);
    const auto png = std::filesystem::file_size(folder.png("quick"), ec);
    if (ec) {
        state.SkipWithError("the quick save was not written");
        return;
    }
    state.counters["json_bytes"] = double(json);
    state.counters["png_bytes"] = double(png);
}
BENCHMARK(QuickSaveWithItsPicture)->Unit(benchmark::kMillisecond);

// As many pages as going back keeps, on the page with the most to keep.
static void TwoHundredSnapshots(benchmark::State& state) {
    Run run(kToChoice);
    if (!run.ok || !atChoice(run.runner->window()))
        state.SkipWithError("the story did not reach its choice");
    const Form& w = run.runner->window();
    std::size_t heap = 0, bytes = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        std::deque<comforts::Snapshot> ring; // its own blocks count too
        for (int i = 0; i < 200; ++i)
            ring.push_back(comforts::TakeSnapshot(w, false));
        heap = mallinfo2().uordblks - before;
        bytes = 0;
        for (const comforts::Snapshot& s : ring)
            bytes += s.bytes();
        benchmark::DoNotOptimize(ring);
        state.PauseTiming();
        ring.clear();
        state.ResumeTiming();
    }
    state.counters["heap_KB"] = double(heap) / 1024.0;
    state.counters["bytes_KB"] = double(bytes) / 1024.0;
}
BENCHMARK(TwoHundredSnapshots)->Unit(benchmark::kMicrosecond);

} // namespace teien::bench
