// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The scenario engine's hot paths on stories of 1,000, 100,000 and 1,000,000 lines, with the
// marks looked for near the end: a long story must jump and load as fast as a short one.
#include "BenchGame.h"

#include "game/extras/Rooms.h"
#include "game/scenario/Choices.h"
#include "game/scenario/PageReader.h"
#include "game/scenario/ScenarioIndex.h"

#include <benchmark/benchmark.h>
#include <map>

namespace teien::bench {

namespace {
struct Fixture {
    Scenario scenario;
    std::unique_ptr<BenchGame> game;
};

// One story at a time: a million lines with its copies is worth keeping only while in use.
Fixture& fixture(std::size_t lines) {
    static std::size_t current = 0;
    static Fixture f;
    if (current != lines || !f.game) {
        f.game.reset();
        f.scenario = GenerateScenario(lines);
        f.game = std::make_unique<BenchGame>(f.scenario.bytes);
        current = lines;
    }
    // Another story may have taken the scenario cache: open this one again.
    Form& w = f.game->window();
    teien::OpenScenario(w);
    w.st.GameMode = True;
    w.st.TitleMode = False;
    return f;
}

bool failed(benchmark::State& state, const BenchGame& game) {
    const std::string failure = game.failure();
    if (failure.empty()) return false;
    state.SkipWithError(failure.c_str());
    return true;
}

void counters(benchmark::State& state, const Fixture& f) {
    state.counters["MB"] = static_cast<double>(f.scenario.bytes.size()) / 1e6;
}
} // namespace

static void PageRead(benchmark::State& state) {
    Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
    Form& w = f.game->window();
    for (auto _ : state) {
        w.scenario->seek(f.scenario.lastPage);
        teien::PageRead(w);
    }
    if (!failed(state, *f.game) && w.Label1.caption.empty()) state.SkipWithError("no page");
    counters(state, f);
}
BENCHMARK(PageRead)->Arg(1'000)->Arg(100'000)->Arg(1'000'000);

static void LabelJump(benchmark::State& state) {
    Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
    Form& w = f.game->window();
    teien::LabelJump(w, f.scenario.lastLabel); // the index is built once per file, not per jump
    bool found = true;
    for (auto _ : state)
        found = teien::LabelJump(w, f.scenario.lastLabel) && found;
    if (!failed(state, *f.game) && !found) state.SkipWithError("label not found");
    counters(state, f);
}
BENCHMARK(LabelJump)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// The scan from the top that the index replaced, for comparison.
static void LabelJumpByScan(benchmark::State& state) {
    Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
    LineReader& r = *f.game->window().scenario;
    const std::string& target = f.scenario.lastLabel;
    for (auto _ : state) {
        r.rewind();
        while (!r.atEnd()) {
            const std::string line = r.readLine();
            if (!line.empty() && line[0] == '.' && line.compare(1, std::string::npos, target) == 0)
                break;
        }
        benchmark::DoNotOptimize(r.position());
    }
    counters(state, f);
}
BENCHMARK(LabelJumpByScan)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

static void LoadPart(benchmark::State& state) {
    Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
    Form& w = f.game->window();
    w.st.SavePoint = f.scenario.lastSave;
    teien::LoadPart(w);
    for (auto _ : state) {
        w.scenario.reset(); // the load handlers close the story before they load
        teien::LoadPart(w);
    }
    if (!failed(state, *f.game) && w.scenario->position() < f.scenario.bytes.size() * 9 / 10)
        state.SkipWithError("save point not found");
    counters(state, f);
}
BENCHMARK(LoadPart)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// MusicPlay on the scene list: the story layout, the loading picture, the scan for ".h 1".
static void SceneStart(benchmark::State& state) {
    Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
    Form& w = f.game->window();
    for (auto _ : state) {
        w.st.SceneNumber = 1;
        w.st.SceneIndex = 1;
        teien::StartReplay(w);
    }
    if (!failed(state, *f.game) && w.scenario->position() <= f.scenario.lastPage)
        state.SkipWithError("scene mark not found");
    counters(state, f);
}
BENCHMARK(SceneStart)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// The scene start's own search through the index: open, find ".h 1", read its first page.
static void SceneMarkSeek(benchmark::State& state) {
    Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
    Form& w = f.game->window();
    teien::SeekLabel(w, "h 1");
    bool found = true;
    for (auto _ : state) {
        w.scenario.reset();
        teien::OpenScenario(w);
        found = teien::SeekLabel(w, "h 1") && found;
        teien::PageRead(w);
    }
    if (!failed(state, *f.game) && !found) state.SkipWithError("scene mark not found");
    counters(state, f);
}
BENCHMARK(SceneMarkSeek)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// Reopening an unchanged story: no read from disk, one copy into the reader.
static void OpenScenario(benchmark::State& state) {
    Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
    Form& w = f.game->window();
    for (auto _ : state) {
        w.scenario.reset();
        teien::OpenScenario(w);
    }
    counters(state, f);
}
BENCHMARK(OpenScenario)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// The one-time cost per scenario file, paid at its first jump, load or replay.
static void IndexBuild(benchmark::State& state) {
    Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        ScenarioIndex index(f.scenario.bytes);
        benchmark::DoNotOptimize(index.labelCount());
    }
    counters(state, f);
}
BENCHMARK(IndexBuild)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace teien::bench
