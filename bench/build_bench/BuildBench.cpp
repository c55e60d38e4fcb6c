// Builds the event table of a generated 300,000-message song with the builder's fakes and
// reports the build time and the longest single step (the window's longest stretch away from
// its event loop while a song loads). Goals: under 1 s in all, no step over 10 ms.
#include "lyrics/linebuilder/LineBuilder.h"
#include "lyrics/linebuilder/LyricLineState.h"
#include "platform/AppFolder.h"
#include "platform/messages/MessageCatalogue.h"
#include "playback/MidiFile.h"
#include "playback/SongState.h"
#include "playback/builder/SongTableBuilder.h"
#include "support/FakeLyricsDisplay.h"
#include "support/FakeMarkerSink.h"
#include "support/FakeNeighbours.h"
#include "support/FakePlayerView.h"
#include "support/FakeSongOutput.h"
#include "support/FakeTimerHost.h"
#include "support/FixedWidthMeasurer.h"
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
        SongState song;
        LyricLineState lineState;
        FixedWidthMeasurer measurer;
        VirtualClock clock;
        FakeTimerHost timers(clock);
        LineBuilder lines(lineState, song, measurer, clock);
        FakeSongOutput output(&song.Table);
        FakePlayerView player;
        FakeLyricsDisplay lyrics;
        FakeMarkerSink markers;
        CallLog log;
        FakeMixer mixer{log};
        MidiFileHeader header;
        MidiFile reader(&header);
        reader.setFileName(path);
        reader.setAction(1);
        messages = reader.MessageCount();
        SongTableBuilder builder(song, reader, header, timers, clock,
                                 {output, player, lyrics, markers, lines, mixer});
        state.ResumeTiming();

        builder.BuildSongEventTable();
        timers.runUntilIdle();

        state.PauseTiming();
        if (!song.TableComplete)
            state.SkipWithError("the build did not complete");
        longestStepNs = std::max(longestStepNs, timers.longestCallbackNs());
        steps = timers.callbackCount();
        reader.setAction(2);
        state.ResumeTiming();
    }
    state.counters["messages"] = messages;
    state.counters["steps"] = double(steps);
    state.counters["longest_step_ms"] = double(longestStepNs) / 1e6;
}

} // namespace

BENCHMARK(BM_BuildLargeSong)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
