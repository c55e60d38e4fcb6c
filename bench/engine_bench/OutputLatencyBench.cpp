// Output lateness on the steady clock: a song of several thousand tagged events a few ms
// apart plays into a capture output while the GUI thread takes every callback, is kept busy
// 20 ms out of every 50, and in between calls into the engine as the player does (position
// reads, later events queued). Lateness is the capture's clock time minus the due time.
// Its peer, in the same run: a bare thread at the scheduler's priority sleeping on the same
// clock to the same due times (1 ms apart from the engine's), which shows the lateness the
// machine itself gives a waking thread. Goals: p99 under 1 ms and max under 3 ms.
#include "platform/engine/MidiOutApi.h"
#include "platform/queue/TimedMidiEngine.h"
#include "platform/sound/CaptureOutput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <time.h>
#include <vector>

namespace {
constexpr int EventCount = 4000;
constexpr int SpacingMs = 2;
constexpr int CallsPerMs = 50; // position reads and queued events, as a queueing tick makes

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

double percentile(const std::vector<ClockMicros> &sorted, double p)
{
    const std::size_t i = std::min(sorted.size() - 1, std::size_t(p * double(sorted.size())));
    return double(sorted[i]);
}

// Sleeps with clock_nanosleep to each due time from `firstDue` (clock µs) on, `SpacingMs`
// apart, at the engine scheduler's priority when the system grants it; notes how late each
// wake-up came.
class BareSleeper {
public:
    explicit BareSleeper(ClockMicros firstDue)
    {
        m_thread = std::thread([this, firstDue] { run(firstDue); });
    }
    ~BareSleeper() { join(); }
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    std::vector<ClockMicros> lateness;
    bool realTime = false;

private:
    void run(ClockMicros firstDue)
    {
        sched_param param{};
        param.sched_priority = TimedMidiEngine::SchedulerPriority;
        realTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
        lateness.reserve(EventCount);
        SteadyClock clock;
        for (int i = 0; i < EventCount; ++i) {
            const ClockMicros due = firstDue + ClockMicros(i) * SpacingMs * 1000;
            const timespec at{time_t(due / 1'000'000), long(due % 1'000'000) * 1000};
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
            }
            lateness.push_back(clock.now() - due);
        }
    }
    std::thread m_thread;
};

struct Lateness {
    double p50 = 0, p99 = 0, max = 0;
};

Lateness printFigures(const char *name, std::vector<ClockMicros> lateness, bool realTime,
                      benchmark::State &state, const std::string &counterPrefix)
{
    std::sort(lateness.begin(), lateness.end());
    const Lateness l{percentile(lateness, 0.50), percentile(lateness, 0.99),
                     double(lateness.back())};
    state.counters[counterPrefix + "p50_us"] = l.p50;
    state.counters[counterPrefix + "p99_us"] = l.p99;
    state.counters[counterPrefix + "max_us"] = l.max;
    std::printf("%-32s over %zu events: p50 %5.0f us, p99 %6.0f us, max %6.0f us "
                "(real-time priority %s)\n",
                name, lateness.size(), l.p50, l.p99, l.max, realTime ? "on" : "refused");
    return l;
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
        // Between the busy stretches, the player's calls: its queueing ticks and position reads.
        QTimer calls;
        calls.setInterval(1);
        std::int32_t laterTime = 100'000;
        QObject::connect(&calls, &QTimer::timeout, [&] {
            for (int k = 0; k < CallsPerMs; ++k) {
                mMidiOutPosition();
                OutputEvent e;
                e.time = laterTime++;
                e.status = 0xB0;
                e.data1 = 7;
                e.data2 = 100;
                mMidiOutQueue(&e);
            }
        });
        calls.start();
        g_callbacks = 0;
        // The engine plays its first event 100 ms after the start; the peer wakes 1 ms later.
        BareSleeper peer(clock.now() + 101'000);
        mMidiOutStart(0, 0, 0, 0);
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (g_callbacks >= EventCount)
                loop.quit();
        });
        check.start(5);
        loop.exec();

        peer.join();

        std::vector<ClockMicros> lateness;
        for (const CaptureOutput::Message &m : devices.output().messages())
            lateness.push_back(m.sentAt - m.due);
        const Lateness own =
            printFigures("output lateness", lateness, engine.realTimeActive(), state, "");
        const Lateness bare =
            printFigures("  peer: a bare sleeper", peer.lateness, peer.realTime, state, "peer_");
        // A microsecond floor keeps the ratio finite on a machine that wakes exactly on time.
        std::printf("  engine / peer: p99 %.2fx, max %.2fx (goals: p99 under 1000 us, max "
                    "under 3000 us)\n",
                    own.p99 / std::max(bare.p99, 1.0), own.max / std::max(bare.max, 1.0));
        state.counters["realtime"] = engine.realTimeActive() ? 1 : 0;
        mMidiOutFinalize();
        installMidiEngine(nullptr);
    }
}
} // namespace

BENCHMARK(OutputLateness)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
