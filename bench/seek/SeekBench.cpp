// Seek latency: the time from a change of the position slider to the engine's start call,
// with the lyric rows rebuilt for the new time by the player's lyric printing. The engine is
// a fake that notes when start is called; the song event table, the lyric lines and the word
// boxes are real, so the table searches of the seek weigh as they do in the program. A song
// of 300,000 records is compared with one of 3,000. Goal: a median under 30 ms for the large
// song.
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/queue/VirtualClock.h"
#include "playback/SongState.h"
#include "playback/lyricprint/LyricPrinter.h"
#include "playback/player/PlayerDevice.h"
#include "playback/player/frmPlay.h"
#include "support/FakeCoreServices.h"
#include "support/FakeLyricLineBuilder.h"
#include "support/FakeLyricsDisplay.h"
#include "support/FakeNeighbours.h"
#include "support/FakeTimerHost.h"
#include "support/StartTimingEngine.h"
#include "support/TempAppHome.h"

#include <QApplication>
#include <QSlider>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {
using SteadyTime = std::chrono::steady_clock::time_point;

// The karaoke window's rows as texts, over the song's display lines.
class RowsDisplay : public FakeLyricsDisplay {
public:
    int LyricLineCount() const override { return int(lines.size()); }
    QString LyricLine(int n) const override { return lines.value(n - 1); }
    void SetLyricRow(int row, const QString &text) override { rowStore.LyricRows[row] = text; }
    QStringList lines;
};

// A song of `records` records, one every 10 ms: notes, and every tenth a syllable that starts
// a display line of its own; word-box records every 50th.
void fillSong(SongState &song, RowsDisplay &rows, qint32 records)
{
    SongTable &table = song.Table;
    table.ClearMsgTable(records + 10);
    int line = 0;
    for (qint32 i = 0; i < records; ++i) {
        const qint32 time = i * 10;
        if (i % 10 == 0) {
            table.AddMsg(time, SongEvent::Meta, SongEvent::LyricType, 0, 1, 1, 0, 0);
            table.at(table.MsgCount).Line = ++line;
            table.at(table.MsgCount).CharPos = 1;
            table.at(table.MsgCount).Text = QStringLiteral("la ");
            rows.lines << QStringLiteral("line %1").arg(line);
        } else if (i % 50 == 1) {
            table.AddMsg(time, SongEvent::Meta, SongEvent::WordBoxType, 4, 1, 1, 0, 0);
            table.at(table.MsgCount).Text = QStringLiteral("box");
        } else {
            table.AddMsg(time, quint8(0x90), quint8(60 + i % 12), 100, 1, 1, 0, 0);
        }
    }
    song.SongMessageCount = records;
    song.SongLength = (records - 1) * 10;
    song.TableComplete = true;
    song.WordBoxLines = QStringList{"box", "box", "box"};
}

struct SeekRig {
    explicit SeekRig(qint32 records)
    {
        InitLanguages();
        useLanguageCatalogue(0);
        installMidiEngine(&engine);
        fakes.channels.setMasterControllers({{7, 10, 93, 91}, {}, {}});
        player.InitResetSysex();
        fillSong(song, lyrics, records);
        lyrics.onRelocate = [this](qint32 t) { printer.RelocateLyrics(t); };
        sharedState().player.CurrentFileType = 1;
        sharedState().player.Playing = true;
        engine.statusValue = MidiEngine::Playing;
        window.sliOut->setEnabled(true);
    }
    ~SeekRig() { installMidiEngine(nullptr); }

    // Seeks to `percent`; returns the ms from the change to the engine's start.
    double seek(int percent)
    {
        const SteadyTime changed = std::chrono::steady_clock::now();
        window.sliOut->setValue(percent);
        return std::chrono::duration<double, std::milli>(engine.startedAt - changed).count();
    }

    TempAppHome home;
    FakeNeighbours fakes;
    StartTimingEngine engine;
    VirtualClock clock;
    FakeTimerHost timers{clock};
    FakeCoreServices core;
    SongState song;
    Settings settings;
    FakeLyricLineBuilder lines{&song.Table};
    RowsDisplay lyrics;
    NoChords chords;
    LyricPrinter printer{lyrics, song, settings, chords, clock};
    SongPlayer player{{timers, clock, core, song, settings, lines, fakes.mixer, &lyrics}};
    frmPlay window{player};
};

void BM_SliderSeek(benchmark::State &state)
{
    SeekRig rig(qint32(state.range(0)));
    static int percent = 30; // each repetition seeks elsewhere than the last
    for (auto _ : state) {
        percent = percent == 30 ? 70 : 30;
        state.SetIterationTime(rig.seek(percent) / 1000.0);
    }
    // The seek reached the engine's start and rebuilt the rows.
    const qint32 t = qint32(qint64(percent) * rig.song.SongLength / 100);
    if (rig.engine.lastArgs[0] != t || rig.lyrics.rowStore.LyricRows[1].isEmpty())
        state.SkipWithError("the seek did not restart the engine with the rows rebuilt");
    state.counters["records"] = double(rig.song.Table.MsgCount);
}
BENCHMARK(BM_SliderSeek)
    ->Arg(3000)
    ->Arg(300000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(31) // one seek each: the report's median is the median seek
    ->ReportAggregatesOnly(true);
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
