// Measures a marker jump: from the click to the engine's start call, with the lyric rows
// rebuilt for the marker's time on the way. The engine is a fake that notes when it is
// started; the song event table, the pump index search and the lyric search are the real ones.
// A 300,000-record song and a 3,000-record one are measured in the same run; the marker is
// near the end of each song, so the searches walk most of the table. Goal: a median under
// 30 ms for the large song.
#include "core/Settings.h"
#include "core/neighbours/SharedState.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/queue/Clock.h"
#include "playback/MidiFile.h"
#include "playback/MidiOutput.h"
#include "playback/SongState.h"
#include "playback/builder/LyricsDisplay.h"
#include "playback/lyricprint/LyricPrinter.h"
#include "playback/markers/MarkerJump.h"
#include "playback/markers/MarkerList.h"
#include "playback/player/PlayState.h"
#include "playback/player/PlayerContext.h"
#include "playback/player/PlayerTimers.h"
#include "playback/timers/QtTimerHost.h"
#include "support/FakeCoreServices.h"
#include "support/OffscreenPlatform.h"
#include "support/StartTimingEngine.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// A karaoke window of `lines` display lines that keeps nothing.
class LinesDisplay : public LyricsDisplay {
public:
    explicit LinesDisplay(int lines) : m_lines(lines) {}
    int StartLyric(int firstRow) override { return firstRow; }
    void StartLyricA() override {}
    QString lblTitolo() const override { return {}; }
    void setLblTitolo(const QString &) override {}
    void setPicTime(int, const QString &) override {}
    LyricRowStore &rows() override { return m_rows; }
    int LyricLineCount() const override { return m_lines; }
    QString LyricLine(int n) const override { return QStringLiteral("line %1 of the song").arg(n); }

private:
    int m_lines;
    LyricRowStore m_rows;
};

// A song of `records` records over about records x 4 ms: notes, with a lyric syllable every
// 10 records (10 syllables a line) and a marker every 10 % of the song.
void fillSong(SongState &song, MarkerList &markers, int records)
{
    SongTable &table = song.Table;
    table.ClearMsgTable(records + 10);
    markers.ShowMarkers();
    const int markerEvery = records / 10;
    for (int i = 1; i <= records; ++i) {
        const qint32 time = 4 * i;
        if (i % markerEvery == 0) {
            const qint32 k = table.AddMsg(time, 0xFF, 6, 0, 1 + time / 2000, 1, 0, 0);
            table.at(k).Line = markers.AddMarker(QStringLiteral("verse"), 2 + i, 1, time, -1);
            markers.SetMarkerReady(table.at(k).Line, true);
        } else if (i % 10 == 0) {
            const qint32 k = table.AddMsg(time, 0xFF, SongEvent::LyricType, 0, 1, 1, 0, 0);
            table.at(k).Line = i / 100 + 1;
            table.at(k).CharPos = quint16((i / 10) % 10 * 3 + 1);
            table.at(k).Text = QStringLiteral("la ");
        } else {
            table.AddMsg(time, 0x90 | (i % 2), 60 + i % 12, i % 3 ? 100 : 0, 1, 1, 0, 0);
        }
    }
    song.SongLength = 4 * records;
    song.TableComplete = true;
}

double medianJumpMs(int records, int runs)
{
    StartTimingEngine engine;
    installMidiEngine(&engine);
    FakeCoreServices core;
    SteadyClock clock;
    QtTimerHost host;
    PlayerTimers timers(host, {});
    SongState song;
    PlayState play;
    Settings settings;
    MidiOutput output;
    MidiFile reader;
    PlayerContext context{song,  play, sharedState().player, settings, output, reader, timers, core,
                          clock, clock};
    MarkerList markers;
    fillSong(song, markers, records);
    LinesDisplay display(records / 100 + 1);
    NoChords chords;
    LyricPrinter printer(display, song, settings, chords, clock);

    PlayerState &player = sharedState().player;
    MarkerJump jump({markers,
                     context,
                     [&] {
                         output.setAction(MidiOutput::ActionPause);
                         player.Paused = true;
                     },
                     [&] {
                         player.Paused = false;
                         output.setAction(output.State() == 4 ? MidiOutput::ActionPause
                                                              : MidiOutput::ActionStart);
                     },
                     {},
                     [&](qint32 t) { printer.RelocateLyrics(t); },
                     {},
                     {}});

    output.setStartArgsSource([&] {
        return MidiOutput::StartArgs{play.OutputStartTime, player.Paused, 0};
    });
    output.setAction(MidiOutput::ActionStart);
    player.Paused = false;
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const int marker = i % 2 ? 9 : 8; // near the end, never the one already current
        const auto start = std::chrono::steady_clock::now();
        jump.GoToMarker(marker);
        ms.push_back(std::chrono::duration<double, std::milli>(engine.startedAt - start).count());
    }
    installMidiEngine(nullptr);
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    useOffscreenUnlessSet();
    QApplication app(argc, argv);
    const double large = medianJumpMs(300000, 21);
    const double small = medianJumpMs(3000, 21);
    std::printf("marker jump, click to engine start with rows rebuilt (median of 21):\n");
    std::printf("  300,000 records: %.3f ms (goal < 30 ms)\n", large);
    std::printf("    3,000 records: %.3f ms\n", small);
    return 0;
}
