// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Translation packs: a long game's pack loaded as at the start, and one translated page laid
// out in the text window as each page shown is.
#include "game/Design.h"
#include "game/Form.h"
#include "translation/Pack.h"
#include "translation/Translation.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <malloc.h>

namespace teien::bench {

namespace {
constexpr const char* kPage = "The garden gate stood open under the August moon, and beyond it "
                              "the lanterns were lit one by one, as if someone had been waiting.";

// A pack of n pages: three lines of Japanese each, a sentence of English for each.
std::filesystem::path writePack(const QTemporaryDir& dir, int n) {
    const std::filesystem::path folder = std::filesystem::path(dir.path().toStdString()) / "en";
    std::filesystem::create_directories(folder);
    std::ofstream po(folder / "text.po", std::ios::binary);
    po << "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
          "\"X-Teien-Scenario: 0123456789abcdef\\n\"\n\n";
    for (int i = 0; i < n; ++i)
        po << "#: datafile:" << 4 * i + 1 << "\nmsgctxt \"" << 120 * i << "\"\nmsgid \"\"\n"
           << "\"夏の夜、祖母の手紙に導かれて庭園の門をくぐった。" << i << "\\n\"\n"
           << "\"灯籠の明かりが、ひとつ、またひとつと灯っていく。\\n\"\n"
           << "\"誰かが、ずっと待っていたかのように。\"\nmsgstr \"" << kPage << " " << i
           << "\"\n\n";
    return folder;
}
} // namespace

// As at every start after the first: from the cache of the unchanged text.po.
static void LoadAPackOf20000Entries(benchmark::State& state) {
    QTemporaryDir dir;
    setenv("XDG_CACHE_HOME", dir.filePath("cache").toUtf8().constData(), 1);
    const auto folder = writePack(dir, 20000);
    std::string fault;
    if (!translation::LoadPack(folder, fault)) state.SkipWithError(fault.c_str());
    std::size_t heap = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto pack = translation::LoadPack(folder, fault);
        if (!pack) state.SkipWithError(fault.c_str());
        const translation::Translation t(std::move(*pack));
        heap = mallinfo2().uordblks - before;
        benchmark::DoNotOptimize(t.pack().entries.size());
    }
    state.counters["heap_MB"] = double(heap) / (1024.0 * 1024.0);
}
BENCHMARK(LoadAPackOf20000Entries)->Unit(benchmark::kMillisecond);

// The first start with a new or changed text.po: gettext's library reads it.
static void LoadAPackOf20000EntriesTheFirstTime(benchmark::State& state) {
    QTemporaryDir dir;
    setenv("XDG_CACHE_HOME", dir.filePath("cache").toUtf8().constData(), 1);
    const auto folder = writePack(dir, 20000);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir.filePath("cache").toStdString());
        state.ResumeTiming();
        std::string fault;
        auto pack = translation::LoadPack(folder, fault);
        if (!pack) state.SkipWithError(fault.c_str());
        benchmark::DoNotOptimize(pack->entries.size());
    }
}
BENCHMARK(LoadAPackOf20000EntriesTheFirstTime)->Unit(benchmark::kMillisecond);

static void LayOutOneTranslatedPage(benchmark::State& state) {
    QTemporaryDir dir;
    std::string fault;
    auto pack = translation::LoadPack(writePack(dir, 1), fault);
    if (!pack) {
        state.SkipWithError(fault.c_str());
        return;
    }
    const translation::Translation t(std::move(*pack));
    const Control box = DesignTextWindow();
    const std::string text = kPage;
    for (auto _ : state)
        benchmark::DoNotOptimize(t.lines(box, text));
}
BENCHMARK(LayOutOneTranslatedPage)->Unit(benchmark::kMicrosecond);

} // namespace teien::bench
