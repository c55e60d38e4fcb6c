/*
 * Tests seeking by the position slider, the freeze while the slider is held, and the countdown
 * tick that drives bars and meters. LongSong loads a 200 s karaoke song into a PlayerHarness,
 * advancing harness time until it is fully read and seekable. It then routes the harness's lyric
 * relocations into a LyricPrinter that draws into a RecordingLyricsDisplay, so a seek's rebuilt
 * rows can be read as text. Each test or loop round builds its own harness, and settings go
 * through sharedState() before the player acts.
 */
#include "RecordingLyricsDisplay.h"
#include "support/PlayerHarness.h"

#include "playback/lyricprint/LyricPrinter.h"
#include "playback/lyricprint/SongChordSource.h"
#include "playback/player/PlayerTimers.h"
#include "playback/transport/Countdown.h"
#include "playback/transport/PositionSlider.h"
#include "support/KaraokeSong.h"

#include "playback/NoChords.h"

#include <gtest/gtest.h>

namespace {
// A 200 s karaoke song read whole and playing, its lyric rows printed on `screen` by the
// player's lyric printing.
struct LongSong {
    // Advances in 10 ms steps for at most 20 s of harness time; a song still loading then is left
    // as it is, which is why tests assert ready() first.
    explicit LongSong(PlayerHarness &h) : h(h)
    {
        KaraokeSong song;
        song.lengthMs = 200000;
        h.play(h.writeSong("long.kar", song.toBytes()));
        while (h.now() < 20000 && !(h.song.TableComplete && h.window.sliOut->isEnabled()))
            h.runFor(10);
        // Filled after loading, one "line n" per line the harness counted, so a row's text names
        // the lyric line the printer started from.
        for (int n = 1; n <= h.lines.lineCount; ++n)
            screen.lines << QStringLiteral("line %1").arg(n);
        // The callback captures this, so a LongSong must live as long as its harness may relocate.
        h.lyrics.onRelocate = [this](qint32 t) { printer.RelocateLyrics(t); };
    }
    bool ready() const { return h.song.TableComplete && h.window.sliOut->isEnabled(); }

    // The line of the first lyric at or after t, and the first note-on at or after t.
    qint32 lyricLineFrom(qint32 t) const
    {
        const SongTable &table = h.song.Table;
        // Events are numbered from 1 to MsgCount. A return of 0 means no lyric lies at or after t.
        for (qint32 i = 1; i <= table.MsgCount; ++i) {
            const SongEvent &e = table.at(i);
            if (e.Status == SongEvent::Meta && e.Data1 == SongEvent::LyricType && e.Time >= t)
                return e.Line;
        }
        return 0;
    }
    const SongEvent *noteFrom(qint32 t) const
    {
        const SongTable &table = h.song.Table;
        for (qint32 i = 1; i <= table.MsgCount; ++i) {
            const SongEvent &e = table.at(i);
            // A note-on of velocity 0 acts as a note-off in MIDI, so it is skipped.
            if (e.isNoteOn() && e.Data2 > 0 && e.Time >= t)
                return &e;
        }
        // The pointer points into h.song.Table and holds only while the table is unchanged.
        return nullptr;
    }

    PlayerHarness &h;
    RecordingLyricsDisplay screen;
    NoChords chords;
    // Declared after screen and chords because it is built from them; members initialise in
    // declaration order.
    LyricPrinter printer{screen, h.song, h.settings, chords, h.engine.clock};
};
} // namespace

TEST(Seek, HalfwayRestartsTheEngineThereWithTheRowsRebuilt)
{
    // The same seek is checked while playing and while paused.
    for (const bool paused : {false, true}) {
        PlayerHarness h;
        LongSong s(h);
        ASSERT_TRUE(s.ready());
        ASSERT_GT(h.song.SongLength, 190000);
        h.runFor(500);
        if (paused)
            h.player.cmdPause_Click();
        // Looping is switched on so the test can show that a seek turns it off.
        h.window.chkLoop->setChecked(true);

        const qint32 t = PositionSlider::timeAt(50, h.song.SongLength);
        const int notesBefore = int(h.notesOut().size());
        const qint64 seekWall = h.now();
        // A user move of the slider: it must relocate the lyrics once at t, restart output at t,
        // point the pump at the first message at or after t and rebuild row 1 from the next
        // lyric's line.
        h.window.sliOut->setValue(50);

        EXPECT_EQ(h.lyrics.relocations, QList<qint32>{t});
        EXPECT_EQ(h.player.playState().OutputStartTime, t);
        EXPECT_EQ(h.song.PumpIndex, h.song.Table.FindMsgAtOrAfter(t));
        const qint32 line = s.lyricLineFrom(t);
        ASSERT_GT(line, 1);
        EXPECT_EQ(s.screen.store.LyricRows[1], QStringLiteral("line %1").arg(line));
        EXPECT_FALSE(h.window.chkLoop->isChecked());
        EXPECT_EQ(sharedState().player.Paused, paused);
        EXPECT_FALSE(h.song.Seeking);

        const SongEvent *next = s.noteFrom(t);
        ASSERT_NE(next, nullptr);
        h.runFor(1000);
        // While paused no note may go out in a second; after Play the first note out must be the
        // one found from t.
        if (paused) {
            EXPECT_EQ(h.notesOut().size(), notesBefore);
            h.player.cmdPlay_Click();
            h.runFor(1000);
        }
        const auto notes = h.notesOut();
        ASSERT_GT(notes.size(), notesBefore) << paused;
        EXPECT_EQ(notes[notesBefore].key, next->Data1);
        if (!paused) {
            // The first note keeps its song-time distance from t. For example, with the note 250
            // ms after t it must go out 250 ms after the seek, within 15 ms.
            EXPECT_NEAR(notes[notesBefore].sentMs, seekWall + (next->Time - t), 15);
        }
    }
}

TEST(Seek, MovesMadeByThePositionDisplayOrWithoutASongDoNotSeek)
{
    {
        PlayerHarness h;
        // No song is loaded; the slider is enabled by hand so only the missing song can stop the
        // seek.
        h.window.sliOut->setEnabled(true);
        h.window.sliOut->setValue(50);
        EXPECT_TRUE(h.lyrics.relocations.isEmpty());
        EXPECT_TRUE(h.engine.capture().messages().empty());
    }
    PlayerHarness h;
    LongSong s(h);
    ASSERT_TRUE(s.ready());
    const qint32 start = h.player.playState().OutputStartTime;
    // A value set by the player itself, as when it shows progress, must neither relocate nor
    // restart output.
    h.player.setSliOutValue(70);
    EXPECT_TRUE(h.lyrics.relocations.isEmpty());
    EXPECT_EQ(h.player.playState().OutputStartTime, start);
    EXPECT_EQ(h.player.MidiOutput1().State(), 2);
}

TEST(Seek, AMediaSongWithTimedLyricsResumesItsLyricScanAtTheNewTime)
{
    PlayerHarness h;
    // Events are numbered 1..5 at these times.
    fillTable(h.song, {{1000}, {60000}, {99000}, {100000}, {150000}});
    sharedState().player.CurrentFileType = 2;
    sharedState().player.Mp3Length = 200000;
    h.song.Mp3HasLyrics = true;
    h.song.Mp3TimedLyrics = true;
    // Worked case: value 50 of a 200000 ms media length seeks to 100000. The first event at or
    // after it is number 4 (100000), and the passed time is that of event 3, 99000.
    h.window.sliOut->setValue(50);
    EXPECT_EQ(h.media.calls, QStringList{"seek 100000"});
    EXPECT_EQ(h.lyrics.relocations, QList<qint32>{100000});
    EXPECT_EQ(h.song.Mp3NextEvent, 4);
    EXPECT_EQ(h.song.Mp3PassedTime, 99000);
    EXPECT_TRUE(h.player.timers().Timer2->isActive());

    // Without timed lyrics only the media moves.
    h.song.Mp3TimedLyrics = false;
    // Value 10 seeks the media to 20000, but with untimed lyrics the relocation count stays at 1.
    h.window.sliOut->setValue(10);
    EXPECT_EQ(h.media.calls, (QStringList{"seek 100000", "seek 20000"}));
    EXPECT_EQ(h.lyrics.relocations.size(), 1);
}

TEST(Seek, HoldingTheSliderFreezesThePumpAndShowsTheTimeUnderTheThumb)
{
    PlayerHarness h;
    LongSong s(h);
    ASSERT_TRUE(s.ready());
    PlayerTimers &timers = h.player.timers();
    ASSERT_TRUE(timers.Timer1->isActive());

    // Pressing freezes the pump and both timers; two seconds then pass without one dispatch.
    h.player.positionSlider().sliOut_MouseDown();
    EXPECT_TRUE(h.player.playState().PumpStop);
    EXPECT_TRUE(h.song.SliderHeld);
    EXPECT_FALSE(timers.Timer1->isActive());
    EXPECT_FALSE(timers.Timer2->isActive());
    const int dispatched = int(h.handler.calls.size());
    h.runFor(2000);
    EXPECT_EQ(h.handler.calls.size(), dispatched);

    // A song of 200 000 ms: the thumb at 50 shows 01:40 and nothing seeks.
    h.song.SongLength = 200000;
    h.window.sliOut->setSliderDown(true);
    h.window.sliOut->setSliderPosition(50);
    EXPECT_EQ(h.window.picTime[0]->text(), "01:40");
    EXPECT_TRUE(h.lyrics.relocations.isEmpty());

    // Release unfreezes the pump and restarts both timers, and dispatch resumes within a second.
    h.player.positionSlider().sliOut_MouseUp();
    EXPECT_FALSE(h.player.playState().PumpStop);
    EXPECT_FALSE(h.song.SliderHeld);
    EXPECT_TRUE(timers.Timer1->isActive());
    EXPECT_TRUE(timers.Timer2->isActive());
    h.runFor(1000);
    EXPECT_GT(h.handler.calls.size(), dispatched);
}

TEST(Seek, ReleasingASliderHeldWhileStoppedLeavesTheTimersOff)
{
    PlayerHarness h;
    PlayerTimers &timers = h.player.timers();
    // With no song loaded, press and release must not start timers that were off.
    h.player.positionSlider().sliOut_MouseDown();
    h.player.positionSlider().sliOut_MouseUp();
    EXPECT_FALSE(timers.Timer1->isActive());
    EXPECT_FALSE(timers.Timer2->isActive());
}

TEST(Countdown, BarsShowTheWaitForTheNextLineAndChord)
{
    using Bar = LyricsDisplay::CountdownBar;
    struct Case {
        bool fullScreen, secondWindow;
        int fileType;
        long width;     // twips of picNextLyr
        int max;        // HSNextLyr's maximum
        int nextLyr;    // -1: the bar keeps its value
        int ownNextLyr; // -1: not set
        int nextLyrA;   // -1: not set
    };
    // SongTime lies 500 ms ahead and SongTimeA 300 ms, so plain rows expect 500 and 300. The 100
    // twips row shows the bar capped at 250, a maximum of 400 below the 500 wait leaves the bar
    // unset, and file type 2 never sets NextLyrA.
    const Case cases[] = {
        {false, false, 1, 10000, 10000, 500, -1, 300},
        {true, false, 1, 10000, 10000, 1500, -1, 300},
        {false, true, 1, 10000, 10000, 1500, 500, 300},
        {false, false, 1, 100, 10000, 250, -1, 250},  // 2.5 x the picture's width
        {false, false, 1, 10000, 400, -1, -1, 300},   // beyond the maximum
        {false, false, 2, 10000, 10000, 500, -1, -1}, // a media song has no chord bar
    };
    for (const Case &c : cases) {
        PlayerHarness h;
        sharedState().lyrics.LyricFullScreen = c.fullScreen;
        sharedState().lyrics.Video2Loaded = c.secondWindow;
        sharedState().player.CurrentFileType = c.fileType;
        h.lyrics.widths[Bar::NextLyr] = c.width;
        h.lyrics.widths[Bar::NextLyrA] = c.width;
        h.lyrics.countdownMaxes[Bar::NextLyr] = c.max;
        h.song.SongTime = h.now() + 500;
        h.song.SongTimeA = h.now() + 300;
        h.player.countdown().Timer1_Timer();
        // value(bar, -1) reads -1 for a bar never written, matching the table's -1.
        EXPECT_EQ(h.lyrics.countdown.value(Bar::NextLyr, -1), c.nextLyr) << c.width << c.max;
        EXPECT_EQ(h.lyrics.countdown.value(Bar::OwnNextLyr, -1), c.ownNextLyr);
        EXPECT_EQ(h.lyrics.countdown.value(Bar::NextLyrA, -1), c.nextLyrA) << c.fileType;
        // A normal tick always leaves the timer running.
        EXPECT_TRUE(h.player.timers().Timer1->isActive());
    }
}

TEST(Countdown, MetersFallAndInterruptAllStopsTheTimer)
{
    PlayerHarness h;
    sharedState().player.CurrentFileType = 1;
    // A level of 40 reads 8 after one tick and 0 after the next.
    h.fakes.mixer.levels[3] = 40;
    h.player.countdown().Timer1_Timer();
    EXPECT_EQ(h.fakes.mixer.levels[3], 8);
    h.player.countdown().Timer1_Timer();
    EXPECT_EQ(h.fakes.mixer.levels[3], 0);

    // InterruptAll stops the timer at the next tick, and a further second shows nothing restarts
    // it.
    h.song.InterruptAll = true;
    h.player.countdown().Timer1_Timer();
    EXPECT_FALSE(h.player.timers().Timer1->isActive());
    h.runFor(1000);
    EXPECT_FALSE(h.player.timers().Timer1->isActive());
}
