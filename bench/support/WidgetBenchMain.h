#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

// The main() of a benchmark that needs widgets, fonts or the data folder beside the program:
// offscreen unless a platform is set; `prepare` runs once before any timing.
inline int runWidgetBenchmarks(int argc, char **argv, const std::function<void()> &prepare = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (prepare)
        prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
