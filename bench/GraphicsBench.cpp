// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One frame of each transition, the client-area paint that follows every frame in the real
// window, and the CG record rewrite that starts every transition.
#include "BenchGame.h"

#include "game/graphics/CGRecord.h"
#include "game/graphics/Transitions.h"
#include "platform/Render.h"
#include "platform/Sjis.h"

#include <benchmark/benchmark.h>

namespace teien::bench {

namespace {
BenchGame& storyOnScreen() {
    static BenchGame game;
    static bool ready = false;
    if (!ready) {
        Form& w = game.window();
        w.st.TitleMode = False;
        w.st.GameMode = True;
        CGLoad(w, "1");
        w.Label1.caption =
            sjis::toUtf8(sjis::fromUtf8("庭園の門をくぐると、静かな池が見えた。\r\n"));
        w.Label1.visible = true;
        ready = true;
    }
    return game;
}

using Start = void (*)(Form&, const std::string&);

// Frames are averaged over whole transitions: each kind's frames differ in what they draw.
void frames(benchmark::State& state, Start start) {
    BenchGame& game = storyOnScreen();
    Form& w = game.window();
    start(w, "1");
    const auto kind = w.st.EffectKind;
    for (auto _ : state) {
        if (w.st.EffectKind == 0) {
            w.st.EffectKind = kind;
            w.st.EffectStep = 0;
        }
        Timer1_Timer(w);
    }
    if (const std::string failure = game.failure(); !failure.empty())
        state.SkipWithError(failure.c_str());
}
} // namespace

static void SqueezeFrame(benchmark::State& state) {
    frames(state, EffectA);
}
BENCHMARK(SqueezeFrame)->Unit(benchmark::kMicrosecond);

static void ShrinkFrame(benchmark::State& state) {
    frames(state, EffectB);
}
BENCHMARK(ShrinkFrame)->Unit(benchmark::kMicrosecond);

static void FlipFrame(benchmark::State& state) {
    frames(state, EffectC);
}
BENCHMARK(FlipFrame)->Unit(benchmark::kMicrosecond);

static void PaintClient(benchmark::State& state) {
    Form& w = storyOnScreen().window();
    for (auto _ : state)
        benchmark::DoNotOptimize(renderClient(w.controls()));
}
BENCHMARK(PaintClient)->Unit(benchmark::kMicrosecond);

static void WriteCGRecord999(benchmark::State& state) {
    BenchGame& game = storyOnScreen();
    Form& w = game.window();
    w.st.CGCount = 999;
    for (int i = 1; i <= 999; ++i)
        w.st.CGOpen[i] = i % 3 ? True : False;
    for (auto _ : state)
        WriteCGRecord(w);
    if (const std::string failure = game.failure(); !failure.empty())
        state.SkipWithError(failure.c_str());
}
BENCHMARK(WriteCGRecord999)->Unit(benchmark::kMicrosecond);

} // namespace teien::bench
