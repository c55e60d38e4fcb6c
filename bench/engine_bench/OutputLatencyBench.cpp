// Output lateness on the steady clock: a song of several thousand tagged events a few ms
// apart plays into a capture output while the GUI thread takes every callback and is kept
// busy 20 ms out of every 50. Lateness is the capture's clock time minus the due time.
#include "platform/engine/CaptureOutput.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/engine/TimedMidiEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int EventCount = 4000;
constexpr int SpacingMs = 2;

int g_callbacks = 0;
void countCallback(std::int32_t)
{
    ++g_callbacks;
}

QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "engine_bench";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    return *QCoreApplication::instance();
}

double percentile(std::vector<ClockMicros> sorted, double p)
{
    const std::size_t i = std::min(sorted.size() - 1, std::size_t(p * double(sorted.size())));
    return double(sorted[i]);
}

void OutputLateness(benchmark::State &state)
{
    application();
    for (auto _ : state) {
        SteadyClock clock;
        CaptureDevices devices(clock);
        TimedMidiEngine engine(clock, devices);
        installMidiEngine(&engine);
        mMidiOutInit(-1, 0, -1, -1, 1, countCallback);
        mMidiOutOpen(-1);
        for (int i = 0; i < EventCount; ++i) {
            OutputEvent e;
            e.time = 100 + i * SpacingMs;
            e.tag = i + 1;
            e.status = std::uint8_t(i % 2 ? 0x80 : 0x90);
            e.data1 = std::uint8_t(40 + i % 40);
            e.data2 = 100;
            mMidiOutQueue(&e);
        }

        // The GUI thread: busy 20 ms of every 50, taking callbacks in between.
        QTimer busy;
        busy.setInterval(50);
        QObject::connect(&busy, &QTimer::timeout, [] {
            QElapsedTimer spin;
            spin.start();
            while (spin.elapsed() < 20) {
            }
        });
        busy.start();
        g_callbacks = 0;
        mMidiOutStart(0, 0, 0, 0);
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (g_callbacks >= EventCount)
                loop.quit();
        });
        check.start(5);
        loop.exec();

        std::vector<ClockMicros> lateness;
        for (const CaptureOutput::Message &m : devices.output().messages())
            lateness.push_back(m.sentAt - m.due);
        std::sort(lateness.begin(), lateness.end());
        const double p50 = percentile(lateness, 0.50);
        const double p99 = percentile(lateness, 0.99);
        const double max = double(lateness.back());
        state.counters["p50_us"] = p50;
        state.counters["p99_us"] = p99;
        state.counters["max_us"] = max;
        state.counters["realtime"] = engine.realTimeActive() ? 1 : 0;
        std::printf("output lateness over %zu events: p50 %.0f us, p99 %.0f us, max %.0f us "
                    "(real-time priority %s)\n",
                    lateness.size(), p50, p99, max, engine.realTimeActive() ? "on" : "refused");
        mMidiOutFinalize();
        installMidiEngine(nullptr);
    }
}
} // namespace

BENCHMARK(OutputLateness)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
