// Builds the event table of a generated 300,000-message song with the builder's fakes and
// reports the build time and the longest single step (the window's longest stretch away from
// its event loop while a song loads). Goals: under 1 s in all, no step over 10 ms.
#include "platform/AppFolder.h"
#include "platform/messages/MessageCatalogue.h"
#include "support/KaraokeBuildRig.h"
#include "support/TimedTrack.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// 16 channels with a note every 32 ms for five minutes (300,000 messages), plus a lyric
// every 250 ms on a track of its own.
QByteArray largeSong()
{
    constexpr int LengthMs = 300'000;
    SmfWriter song(1, TimedTrack::Division);
    TimedTrack conductor(song.addTrack());
    conductor.meta(0, 0x51, QByteArray::fromHex("07A120"));
    for (int channel = 0; channel < 16; ++channel) {
        TimedTrack notes(song.addTrack());
        for (int ms = channel; ms < LengthMs; ms += 32) {
            notes.noteOn(quint32(ms), channel, 40 + channel, 90);
            notes.noteOff(quint32(ms + 16), channel, 40 + channel);
        }
    }
    TimedTrack words(song.addTrack());
    for (int ms = 1000; ms < LengthMs; ms += 250)
        words.lyric(quint32(ms), (ms / 250) % 4 == 3 ? "la " : "la");
    return song.toBytes();
}

void BM_BuildLargeSong(benchmark::State &state)
{
    setMessageCataloguePath(AppFolder::dataFolder() + "lang/ZelMessE.txt");
    QTemporaryDir dir;
    const QString path = dir.filePath("large.mid");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(largeSong());
    }
    qint64 longestStepNs = 0;
    qint64 steps = 0;
    qint32 messages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KaraokeBuildRig rig;
        rig.open(path);
        messages = rig.reader.MessageCount();
        state.ResumeTiming();

        rig.builder.BuildSongEventTable();
        rig.timers.runUntilIdle();

        state.PauseTiming();
        if (!rig.song.TableComplete)
            state.SkipWithError("the build did not complete");
        longestStepNs = std::max(longestStepNs, rig.timers.longestCallbackNs());
        steps = rig.timers.callbackCount();
        rig.reader.setAction(2);
        state.ResumeTiming();
    }
    state.counters["messages"] = messages;
    state.counters["steps"] = double(steps);
    state.counters["longest_step_ms"] = double(longestStepNs) / 1e6;
}

} // namespace

BENCHMARK(BM_BuildLargeSong)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
