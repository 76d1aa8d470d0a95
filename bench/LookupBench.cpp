// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The learners' look-up: one line's words and readings as the reader asks for them, and EDICT
// indexed as at the first look-up after it is installed or changed.
#include "LookupLines.h"
#include "learner/Lookup.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <filesystem>

namespace teien::bench {

// A line the look-up has not seen: split, every word start deinflected and found, the kanji read.
static void LookUpALine(benchmark::State& state) {
    QTemporaryDir dir;
    auto lookup = learner::makeLookup({{}, {}, dir.filePath("cache").toStdString()});
    lookup->words("猫");
    if (!lookup->failure().empty()) state.SkipWithError(lookup->failure().c_str());
    const auto lines = storyLines();
    std::size_t i = 0, words = 0;
    for (auto _ : state) {
        const std::string& line = lines[i++ % lines.size()];
        words += lookup->words(line).size();
        benchmark::DoNotOptimize(lookup->readings(line).size());
    }
    state.counters["words"] = double(words) / double(state.iterations());
}
BENCHMARK(LookUpALine)->Unit(benchmark::kMillisecond);

// EDICT's 19 MB read, converted from EUC-JP, sorted and written, then checked and mapped.
static void IndexEdict(benchmark::State& state) {
    QTemporaryDir dir;
    const std::filesystem::path cache = dir.filePath("cache").toStdString();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(cache);
        state.ResumeTiming();
        auto lookup = learner::makeLookup({{}, {}, cache});
        lookup->words("猫");
        if (!lookup->failure().empty()) state.SkipWithError(lookup->failure().c_str());
    }
}
BENCHMARK(IndexEdict)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace teien::bench
