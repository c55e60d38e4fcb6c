// How long the song information window takes to fill for a long song: 5,000 lyric lines,
// 500 chords and 200 word-box lines, against setPlainText of the same joined text (the floor).
// The goal is under 200 ms.

#include "lyrics/window/SongInfoText.h"
#include "lyrics/window/frmMidiInfo.h"
#include "playback/lyricprint/SongChordSource.h"
#include "support/WidgetBenchMain.h"

#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

namespace {

// Reports a fixed 500 chords. Names cycle through n % 12, so chord 13 is "C1/G". Translation
// returns the text unchanged.
class Chords : public SongChordSource {
public:
    int SongChordCount() const override { return 500; }
    QString TranslatedSongChord(int n) const override { return QString("C%1/G").arg(n % 12); }
    QString TranslateChordText(const QString &text) const override { return text; }
};

SongInfoText::Source longSong()
{
    // The chords are static, because `song.chords` keeps a pointer to them after longSong returns.
    static const Chords chords;
    SongInfoText::Source song;
    song.tagInfo = "Title: A long song\r\nAuthor: Someone";
    song.chords = &chords;
    song.title = "A long song";
    // There are 5,000 lyric lines and 200 word-box lines. Every call builds them afresh.
    for (int i = 0; i < 5000; ++i)
        song.lyricLines << QString("Lyric line number %1 of the long song").arg(i);
    for (int i = 0; i < 200; ++i)
        song.wordBoxLines << QString("Word box line %1").arg(i);
    return song;
}

void BM_FillSongInfo(benchmark::State &state)
{
    const SongInfoText::Source song = longSong();
    // The lambda captures `song` by reference. `song` is declared first, so it outlives the
    // window.
    frmMidiInfo window({[&song] { return song; }, [] { return QString(); }, "DejaVu Sans"});
    for (auto _ : state) {
        // Each iteration refills the window from the same source.
        window.FillSongInfo();
        benchmark::DoNotOptimize(window.txtLyrics->blockCount());
    }
}
BENCHMARK(BM_FillSongInfo)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SetPlainTextFloor(benchmark::State &state)
{
    SongInfoText text;
    // The same text is built once, with the callback answering true for every box. Only
    // setPlainText is timed.
    text.fill(longSong(), [](SongInfoText::Box, const QString &) { return true; });
    QPlainTextEdit lyrics, chords;
    QString joined = text.lyrics();
    // Carriage returns are stripped, so only '\n' separates the lines handed to setPlainText.
    joined.remove('\r');
    QString chordText = text.chords();
    chordText.remove('\r');
    for (auto _ : state) {
        lyrics.setPlainText(joined);
        // Both edits are filled, giving a floor of the lyric box and the chord box together.
        chords.setPlainText(chordText);
        benchmark::DoNotOptimize(lyrics.blockCount());
    }
}
BENCHMARK(BM_SetPlainTextFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
