// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The screens by keys: a focus moved between the gallery's thumbnails with the repaint it
// causes, and the settings dialog opened with every control it holds.
#include "BenchGame.h"

#include "comforts/Comforts.h"
#include "platform/Render.h"
#include "session/ScriptRunner.h"
#include "ui/SettingsDialog.h"

#include <benchmark/benchmark.h>
#include <fstream>

namespace teien::bench {

static void FocusStepInTheGallery(benchmark::State& state) {
    BenchGame game;
    std::ofstream(game.dir() / "endlist.dat", std::ios::binary) << "4\r\n1\r\n1\r\n1\r\n1\r\n";
    ScriptRunner::Options o;
    o.session.game = game.dir();
    o.session.readFolder = game.dir() / ".read";
    ScriptRunner runner(o);
    const auto steps = parseScript("wait 3000\nkey Down\nkey Down\nkey Down\nkey Return\n"
                                   "expect CGGo visible 1\nkey Down\n");
    if (runner.run(steps) != 0) state.SkipWithError("the gallery did not open");
    comforts::Comforts& reader = runner.reader();
    int step = 0;
    for (auto _ : state) {
        // Along the first row and back, painting each step.
        reader.key(step++ % 6 < 3 ? "Right" : "Left");
        benchmark::DoNotOptimize(renderClient(reader.painted()));
    }
}
BENCHMARK(FocusStepInTheGallery)->Unit(benchmark::kMicrosecond);

static void OpenTheSettingsDialog(benchmark::State& state) {
    const comforts::Settings settings;
    const QStringList voices = {"ja-1", "ja-2", "ja-3"};
    for (auto _ : state) {
        SettingsDialog dialog(
            settings, voices, [](const comforts::Settings&) {}, nullptr);
        dialog.show();
        benchmark::DoNotOptimize(dialog.grab());
    }
}
BENCHMARK(OpenTheSettingsDialog)->Unit(benchmark::kMillisecond);

} // namespace teien::bench
