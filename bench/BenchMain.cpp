// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures, fonts and the dialogs need an application; the benchmarks run offscreen.
#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The modules lie in the build's src/, not beside the benchmarks.
    if (qEnvironmentVariableIsEmpty("TEIEN_MODULE_DIR"))
        qputenv("TEIEN_MODULE_DIR", TEIEN_MODULE_BUILT);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
