#pragma once

#include "support/OffscreenPlatform.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

// The main() of a benchmark that needs widgets, fonts or the data folder beside the program:
// offscreen unless a platform is set; `prepare` runs once before any timing, `finish` once
// after the last, while the application still exists (widgets kept between runs die there).
inline int runWidgetBenchmarks(int argc, char **argv, const std::function<void()> &prepare = {},
                               const std::function<void()> &finish = {})
{
    useOffscreenUnlessSet();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (prepare)
        prepare();
    benchmark::RunSpecifiedBenchmarks();
    if (finish)
        finish();
    benchmark::Shutdown();
    return 0;
}
