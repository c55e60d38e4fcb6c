// A song's syllables dispatched on a virtual clock onto the real lyrics window, offscreen:
// rows fill ahead of the singer and each syllable turns sung on time, in the right place.
#include "lyrics/display/KaraokeDisplay.h"
#include "lyrics/linebuilder/LyricLineState.h"
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/window/frmLyric.h"
#include "playback/SongState.h"
#include "playback/dispatch/DispatchHost.h"
#include "playback/dispatch/SongEventDispatcher.h"
#include "playback/lyricprint/LyricPrinter.h"
#include "playback/lyricprint/SongChordSource.h"

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/neighbours/SharedState.h"
#include "lyrics/PixelCounts.h"
#include "platform/queue/VirtualClock.h"
#include "support/KaraokePreset.h"
#include "support/TempAppHome.h"

#include <gtest/gtest.h>

namespace {

using KaraokePreset::Sung;
using KaraokePreset::Unsung;

// A DispatchHost that does nothing except count StopSong calls in stops; its queries return empty
// or zero values, and chord text passes through untranslated.
class QuietHost : public DispatchHost {
public:
    QChar ShortcutKey(int) const override { return {}; }
    void ExecuteShortcut(QChar) override {}
    void StopSong() override { ++stops; }
    bool FadeOutRunning() const override { return false; }
    void ShowPosition(int) override {}
    void LoadSelectedSongFile() override {}
    void setPlayerPicTime(const QString &) override {}
    void setPlayerPicBar(const QString &, long) override {}
    void setSliOut(int) override {}
    void setLblTempo(const QString &) override {}
    void setLblKey(const QString &) override {}
    void setLblProgram(int, const QString &) override {}
    void setLblOnColour(int, long) override {}
    void clearLblOn(int) override {}
    int pgrMidi(int) const override { return 0; }
    void setPgrMidi(int, int) override {}
    void ChordNoteEvent(int, int, int) override {}
    void RecognizeChord() override {}
    void FormatChord(const SongEvent &) override {}
    QString LastChordName() const override { return {}; }
    QString TranslateChordText(const QString &text) const override { return text; }
    QString ProgramName(int) const override { return {}; }
    QString InstrumentName(int, int, int) const override { return {}; }
    bool ChannelHasBank(int) const override { return false; }
    QStringList DrumNames() const override { return {}; }
    int stops = 0;
};

// Reports zero song chords, so the printer has no chord text to print.
class NoChords : public SongChordSource {
public:
    int SongChordCount() const override { return 0; }
    QString TranslatedSongChord(int) const override { return {}; }
    QString TranslateChordText(const QString &text) const override { return text; }
};

// Each screen line is these joined and trimmed plus " n", e.g. "Sing a long song 1"; in the events
// the fourth syllable carries the " n" so that character positions cover the whole line.
const QStringList Syllables = {"Sing ", "a ", "long ", "song"};

struct SongOnScreen {
    explicit SongOnScreen(bool callBack)
    {
        // Shared state is reset before any settings are touched. KaraokeCenteredH is set after the
        // preset is applied, so it holds whatever the preset leaves.
        sharedState() = SharedState{};
        coreState().ServiceFolder = home.appFolder() + "Service";
        settings.player.CallBack = callBack;
        KaraokePreset::apply(settings);
        settings.display.KaraokeCenteredH = true;

        // 6 lines of 4 syllables 500 ms apart from 2 s, melody notes every 250 ms.
        SongTable &table = song.Table;
        // Slot 0 is a blank event and real records start at index 1, which matches next = 1 and
        // MsgCount = size - 1.
        table.MsgTable.assign(1, SongEvent{});
        for (int n = 1; n <= 6; ++n) {
            lines.LyricLines << Syllables.join("").trimmed() + QString(" %1").arg(n);
            lines.LyricLineCount = n;
        }
        QList<SongEvent> events;
        // Gives 61 note-ons, from 0 to 15000 ms inclusive.
        for (int t = 0; t <= 15000; t += 250) {
            SongEvent note;
            note.Time = t;
            note.Status = 0x90;
            note.Data1 = 60;
            note.Data2 = 90;
            events << note;
        }
        for (int n = 1; n <= 6; ++n) {
            int pos = 1;
            for (int s = 0; s < 4; ++s) {
                SongEvent e;
                e.Time = 2000 + ((n - 1) * 4 + s) * 500;
                e.Status = 0xFF;
                e.Data1 = 5;
                e.Line = n;
                // CharPos is 1-based and advances by each syllable's length: "Sing " starts at 1,
                // "a " at 6, "long " at 8 and "song n" at 13.
                e.CharPos = quint16(pos);
                e.Text = s < 3 ? Syllables[s] : Syllables[s] + QString(" %1").arg(n);
                e.Duration = 500;
                pos += int(e.Text.size());
                events << e;
            }
        }
        // The sort is stable, so at an equal time a note, appended first, stays ahead of the
        // syllable; at 2000 the note is dispatched before "Sing ".
        std::stable_sort(events.begin(), events.end(),
                         [](const SongEvent &a, const SongEvent &b) { return a.Time < b.Time; });
        for (const SongEvent &e : events)
            table.MsgTable.push_back(e);
        table.MsgCount = qint32(table.MsgTable.size()) - 1;
        song.TableComplete = true;
        // The last record is the note at 15000, so SongLength is 15000, later than the final
        // syllable at 13500.
        song.SongLength = table.at(table.MsgCount).Time;

        window.resize(900, 300);
        display.setPrinter(&printer);
        printer.CurrentLyricLine = settings.display.KaraokeRows;
        display.ResetLyricWindows();
        display.StartLyric(1);
    }

    // What the pump does: every record due by `nowMs` goes to the dispatch.
    void pumpTo(qint32 nowMs)
    {
        // The clock moves first so that the handlers run by each dispatch see the new time.
        clock.advanceToMs(nowMs);
        // next only grows, so each record is dispatched once and in table order, and none past
        // MsgCount.
        while (next <= song.Table.MsgCount && song.Table.at(next).Time <= nowMs)
            dispatcher.ProcessSongEvents(next++);
    }

    // The row metrics are divided by 15, the same scale the test applies to text widths, giving a
    // strip 10000 wide for the 1-based row.
    QRect band(int row) const
    {
        const int h = int(renderer.rows.LyricRowHeight / 15);
        return QRect(0, (row - 1) * h + int(renderer.rows.LyricTopMargin / 15), 10000, h);
    }

    TempAppHome home;
    Settings settings;
    LyricRenderer renderer{settings.display};
    frmLyric window{settings.display, renderer};
    LyricLineState lines;
    SongState song;
    KaraokeDisplay display{renderer, window, lines, settings.display};
    NoChords chords;
    VirtualClock clock;
    QuietHost host;
    LyricPrinter printer{display, song, settings, chords, clock};
    SongEventDispatcher dispatcher{song, printer, display, host, settings, clock};
    // Index of the next record to dispatch; it starts past the blank slot 0.
    qint32 next = 1;
};

// The parameter is settings.player.CallBack, run with it off and on.
class LyricsEndToEndTest : public ::testing::TestWithParam<bool> {};

TEST_P(LyricsEndToEndTest, SyllablesTurnSungOnTimeAndRowsRefillAhead)
{
    SongOnScreen s(GetParam());
    const QImage &image = s.window.picLyr().image();
    // At 1950 only melody notes are due, so the rows carry text but nothing is painted sung yet.
    s.pumpTo(1950);
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(s.renderer.rows.LyricRows[std::size_t(row)], s.lines.LyricLines[row]) << row;
        EXPECT_GT(countColour(image, Unsung, s.band(row)), 0) << row;
    }
    EXPECT_EQ(countColour(image, Sung), 0);

    const int pump = 50;
    int syllablesSung = 0;
    for (qint32 now = 2000; now <= 5400; now += pump) {
        s.pumpTo(now);
        // Counts the syllables whose time has come. For example, now = 4000 gives 2000 / 500 + 1 =
        // 5, and 5400 gives 3400 / 500 + 1 = 7, which the final check expects.
        const int due = (now - 2000) / 500 + 1;
        EXPECT_EQ(s.renderer.rows.SungFirst + s.renderer.rows.SungCount > 0, due > 0);
        // Within the line being sung, the sung part ends where the due syllables end.
        const int inLine = (due - 1) % 4 + 1;
        const int row = s.renderer.rows.HighlightRow;
        ASSERT_GE(row, 1);
        const QString text = s.renderer.rows.LyricRows[std::size_t(row)];
        QString sungText;
        for (int k = 0; k < inLine; ++k)
            sungText += k < 3 ? Syllables[k] : text.mid(sungText.size());
        // The sung edge is the centring offset plus the width of the trimmed sung text, scaled by
        // 15. The checks below allow one pixel either side of it.
        const int edge = int(
            (s.renderer.CentreOffset(text) + s.window.picLyr().TextWidth(sungText.trimmed())) / 15);
        const QRect rowBand = s.band(row);
        EXPECT_LE(rightmostColour(image, Sung, rowBand), edge + 1) << now;
        // Once the whole line is sung, no unsung pixels are required after the edge.
        if (inLine < 4) {
            EXPECT_GE(leftmostColour(image, Unsung, rowBand), edge - 1) << now;
        }
        syllablesSung = due;
        if (now == 4000) {
            // The first syllable of line 2: row 2 is sung, row 1 holds line 4.
            EXPECT_EQ(row, 2);
            EXPECT_EQ(s.renderer.rows.LyricRows[1], s.lines.LyricLines[4]);
        }
    }
    EXPECT_EQ(syllablesSung, 7);
}

INSTANTIATE_TEST_SUITE_P(CallBackOnAndOff, LyricsEndToEndTest, ::testing::Values(false, true));

} // namespace
