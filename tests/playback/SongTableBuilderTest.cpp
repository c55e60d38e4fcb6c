/*
 * Tests SongTableBuilder, which reads a generated MIDI file through MidiFile and fills the
 * SongState table while running on a fake timer host. As the table grows it hands chunks of it to
 * FakeSongOutput. The fixture writes each song into a temporary home, opens it with reader action
 * 1, starts the builder's queue timer and runs virtual time until idle, with every timer callback
 * costing 1 ms. The tests check the output calls, the stored records and times, the lead-in
 * offset, the handling of markers and lyrics, the error marks, and that both interruption and
 * other timers behave while a build runs.
 */
#include "playback/builder/SongTableBuilder.h"
#include "core/ZelLocalize.h"
#include "platform/AppFolder.h"
#include "platform/messages/MessageCatalogue.h"
#include "playback/MidiFile.h"
#include "playback/SongState.h"
#include "support/FakeLyricLineBuilder.h"
#include "support/FakeLyricsDisplay.h"
#include "support/FakeMarkerSink.h"
#include "support/FakePlayerView.h"
#include "support/FakeSongOutput.h"
#include "support/FakeTimerHost.h"
#include "support/TempAppHome.h"
#include "support/TimedTrack.h"
#include "support/fakes/FakeMixer.h"
#include "support/fakes/FakeNeighbours.h"

#include <gtest/gtest.h>

namespace {

// A song with a note on channel 0 every `everyMs` from `firstMs` until `lengthMs`, on track 2.
SmfWriter notesSong(int lengthMs, int everyMs = 250, int velocity = 100, int firstMs = 0)
{
    // Track 1 stays empty and the notes go on track 2, timed in milliseconds through TimedTrack.
    // Each note lasts half the spacing, so a 20,000 ms song at 250 ms gives 80 notes, which is 160
    // messages.
    SmfWriter song(1, TimedTrack::Division);
    song.addTrack();
    TimedTrack notes(song.addTrack());
    for (int ms = firstMs; ms < lengthMs; ms += everyMs) {
        notes.noteOn(quint32(ms), 0, 60, velocity);
        notes.noteOff(quint32(ms + everyMs / 2), 0, 60);
    }
    return song;
}

// Builds the table of a generated song with the fakes, on virtual time where each step of
// the build takes 1 ms.
class SongTableBuilderTest : public ::testing::Test {
protected:
    SongTableBuilderTest()
    {
        // The catalogue path is set before any build so that GetMessageText can resolve the
        // numbered texts the tests compare against.
        setMessageCataloguePath(AppFolder::dataFolder() + "lang/ZelMessE.txt");
        timers.setCallbackCostMs(1);
    }
    // Runs in the destructor body, so the reader and the temporary home still exist when action 2
    // is applied.
    ~SongTableBuilderTest() override { reader.setAction(2); }

    void open(const SmfWriter &song)
    {
        // Every open writes over the same song.mid, which lets loop tests reopen a new file in the
        // same home. A non-zero Errore is a fatal failure, which returns from open only.
        reader.setFileName(home.writeFile("song.mid", song.toBytes()));
        reader.setAction(1);
        ASSERT_EQ(reader.Errore(), 0);
    }

    void startBuild()
    {
        // Settings are handed over here, so a test must change them before calling build or
        // startBuild.
        builder.useSettings(settings);
        // startBuild only starts the queue timer; build then runs the fake timers until nothing is
        // pending and asserts that the builder has finished.
        builder.TimerQueue().start(SongTableBuilder::TimerQueueInterval);
    }

    void build()
    {
        startBuild();
        timers.runUntilIdle();
        ASSERT_FALSE(builder.isBuilding());
    }

    QList<quint8> statuses() const
    {
        QList<quint8> out;
        for (qint32 k = 1; k <= song.Table.MsgCount; ++k)
            out << song.Table.at(k).Status;
        return out;
    }

    TempAppHome home;
    SongState song;
    MidiFileHeader header;
    MidiFile reader{&header};
    VirtualClock clock;
    FakeTimerHost timers{clock};
    FakeSongOutput output{&song.Table};
    FakePlayerView player;
    FakeLyricsDisplay lyrics;
    FakeMarkerSink markers;
    FakeLyricLineBuilder lines{&song.Table};
    CallLog log;
    FakeMixer mixer{log};
    BuildSettings settings;
    // Members are constructed in declaration order, so the song, reader, header, timers, clock and
    // fakes passed here already exist when the builder is made.
    SongTableBuilder builder{song,   reader, header,
                             timers, clock,  {output, player, lyrics, markers, lines, mixer}};
};

} // namespace

TEST_F(SongTableBuilderTest, TheOutputStartsAfterTheFirstFiveSecondsAndTakesEachLaterChunk)
{
    open(notesSong(20'000));
    build();

    // 21 note-ons and 20 note-offs lie within the first 5000 ms of the file.
    ASSERT_GE(output.calls.size(), 2);
    // The first call covers records 1 to 41 with the arguments 1, 0, 0 and 2000. Each later call
    // starts just after the previous count, with 0, 0 and mode -1, so it extends what the output
    // already holds.
    EXPECT_EQ(output.calls[0], (FakeSongOutput::Call{1, 0, 0, 2000, 41}));
    for (qsizetype k = 1; k < output.calls.size(); ++k) {
        const FakeSongOutput::Call &c = output.calls[k];
        EXPECT_EQ(c.startIndex, output.calls[k - 1].msgCount + 1);
        EXPECT_EQ(c.endIndex, 0);
        EXPECT_EQ(c.startTime, 0);
        EXPECT_EQ(c.mode, -1);
        EXPECT_GT(c.msgCount, output.calls[k - 1].msgCount);
    }
    EXPECT_EQ(output.calls.back().msgCount, 160);
    EXPECT_EQ(song.Table.MsgCount, 160);
    // The output is reset once for the whole build, not once per chunk.
    EXPECT_EQ(output.resets, 1);
    EXPECT_TRUE(song.TableComplete);
}

TEST_F(SongTableBuilderTest, ASongShorterThanFiveSecondsIsHandedOverOnce)
{
    open(notesSong(4000));
    build();
    // 4000 ms at 250 ms gives 16 notes, 32 messages, all within the first five seconds, so they go
    // out in a single call.
    ASSERT_EQ(output.calls.size(), 1);
    EXPECT_EQ(output.calls[0].msgCount, 32);
}

// Such a song still plays its length, silently, so that it ends and the next song follows.
TEST_F(SongTableBuilderTest, ASongWithoutAnAudibleNoteIsOutputOnceItIsBuiltWhole)
{
    // Velocity 2 leaves no note counted as audible, so nothing is output until the table is
    // complete, and then all 160 records go out in one call.
    open(notesSong(20'000, 250, 2));
    build();
    EXPECT_EQ(output.calls, QList<FakeSongOutput::Call>({{1, 0, 0, 2000, 160}}));
    EXPECT_EQ(song.Table.MsgCount, 160);
    EXPECT_TRUE(song.TableComplete);
    EXPECT_FALSE(song.LoadingControls);
}

TEST_F(SongTableBuilderTest, OutOfRangeTimesTakeThePreviousTime)
{
    // SkipData and TurboStart are off so that neither a silence cut nor a lead-in shift changes
    // the stored times. A note-off at 10,000,000 ms gets the previous record's time of 1000 and a
    // "!" mark, while 9,999,999 is stored as it is with no mark.
    settings.SkipData = false;
    settings.TurboStart = false;
    struct Case {
        quint32 fileTime;
        qint32 stored;
        QString mark;
    };
    for (const Case &c : {Case{10'000'000, 1000, "!"}, Case{9'999'999, 9'999'999, ""}}) {
        SmfWriter file(1, TimedTrack::Division);
        TimedTrack(file.addTrack()).noteOn(1000, 0, 60, 100).noteOff(c.fileTime, 0, 60);
        player.lblErrore.clear();
        open(file);
        build();
        ASSERT_EQ(song.Table.MsgCount, 2);
        EXPECT_EQ(song.Table.at(2).Time, c.stored) << c.fileTime;
        EXPECT_EQ(player.lblErrore, c.mark) << c.fileTime;
    }
}

TEST_F(SongTableBuilderTest, WithSkipDataALongSilenceEndsTheReading)
{
    settings.TurboStart = false;
    // With SkipData on, a gap of more than 30,000 ms after the note-on ends the reading and keeps
    // only that record; a gap of exactly 30,000 ms still keeps both records.
    for (auto [gap, kept] : {std::pair{30'001, 1}, std::pair{30'000, 2}}) {
        SmfWriter file(1, TimedTrack::Division);
        TimedTrack(file.addTrack()).noteOn(1000, 0, 60, 100).noteOff(quint32(1000 + gap), 0, 60);
        open(file);
        build();
        EXPECT_EQ(song.Table.MsgCount, kept) << gap;
        EXPECT_TRUE(song.TableComplete);
    }
}

TEST_F(SongTableBuilderTest, TheEndShowsLengthPositionAndMarkerList)
{
    // TurboStart is off so the note-on stays at 1000 ms and the song length is the 2000 ms of the
    // note-off.
    settings.TurboStart = false;
    SmfWriter file(1, TimedTrack::Division);
    TimedTrack(file.addTrack()).marker(0, "Intro").noteOn(1000, 0, 60, 100).noteOff(2000, 0, 60);
    open(file);
    build();

    EXPECT_EQ(song.SongLength, 2000);
    EXPECT_EQ(song.SongLength, qint32(song.Table.LastMsgTime()));
    EXPECT_EQ(player.picTime[2], "00:02");
    EXPECT_EQ(lyrics.picTime[2], "00:02");
    EXPECT_EQ(player.picBar[2], "002-1");
    EXPECT_EQ(song.Mp3TagInfo, "\r\n" + GetMessageText(703) + "\r\n\r\n01 -> 1:1 - Intro");
    EXPECT_TRUE(player.lblWarnEnabled);
    EXPECT_TRUE(song.TableComplete);
    EXPECT_FALSE(song.LoadingControls);
    EXPECT_FALSE(song.Seeking);
}

TEST_F(SongTableBuilderTest, MarkersOfTheLeadInAreTimedFromTheSongStart)
{
    SmfWriter file(1, TimedTrack::Division);
    TimedTrack(file.addTrack())
        .controlChange(0, 0, 7, 100)
        .marker(500, "Count-in")
        .noteOn(2000, 0, 60, 100)
        .marker(3000, "Verse")
        .noteOff(3500, 0, 60);
    open(file);
    build();
    // The lead-in collapses to 10 ms before the first note: the song starts 1990 ms later.
    EXPECT_EQ(song.Table.StartOffset, 1990);
    ASSERT_EQ(markers.markers.size(), 2);
    // The Count-in marker falls inside the collapsed lead-in, so it lands at time 0.
    EXPECT_EQ(markers.markers[0].time, 0);
    // Markers after the lead-in move back by the same offset, both in the marker sink and in table
    // record 4, which holds the Verse marker.
    EXPECT_EQ(markers.markers[1].time, 3000 - 1990);
    EXPECT_EQ(song.Table.at(4).Time, 3000 - 1990);
}

TEST_F(SongTableBuilderTest, TheFirstMelodyNoteStartsTheCountdownAndNotesChainTheirDurations)
{
    // Channel 0 is made the melody and the notes start at 3000 ms. Record 0 then holds the wait
    // before the first note, and each note-on record holds the 250 ms to the next melody note.
    settings.SongMelodyChannel = 0;
    open(notesSong(6000, 250, 100, 3000));
    build();
    const SongTable &t = song.Table;
    EXPECT_TRUE(song.MelodyNotesSeen);
    // The wait before the first note, shortened with the lead-in (StartOffset 2990).
    EXPECT_EQ(t.at(0).Duration, 10);
    EXPECT_EQ(t.at(1).Duration, 250);
    EXPECT_EQ(t.at(3).Duration, 250);
    EXPECT_GT(song.SongTime, 0);
}

TEST_F(SongTableBuilderTest, AHeaderLyricsTrackWithEqualSizesTakesTextEvents)
{
    SmfWriter file = notesSong(3000);
    // A third track carries an @T text, a lyric and a text event. The reader reports it as the
    // lyrics track, the text event "Hello" goes to the line builder, and the @T text without its
    // prefix becomes the title.
    TimedTrack(file.addTrack()).text(0, "@TSong").lyric(1000, "Lyrics").text(1500, "Hello");
    open(file);
    ASSERT_EQ(reader.LyricsTrack(), 3);
    build();
    EXPECT_EQ(player.status, GetMessageText(691) + "3" + GetMessageText(692) + "1) ");
    EXPECT_EQ(lines.texts(), QStringList({"Hello"}));
    EXPECT_EQ(lyrics.title, "Song");
}

TEST_F(SongTableBuilderTest, TheTrackWithMostLyricTextIsTheSourceOfWholeLines)
{
    SmfWriter file(1, TimedTrack::Division);
    file.addTrack();
    TimedTrack words(file.addTrack());
    // Twelve lyrics of 20 bytes each on track 2 make 240 bytes of lyric text, so that track is
    // chosen as the source of lines.
    for (int k = 0; k < 12; ++k)
        words.lyric(quint32(100 + k * 200), QByteArray(20, char('a' + k)));
    open(file);
    build();
    EXPECT_EQ(song.LyricAmount, 240);
    EXPECT_EQ(song.LyricTrack, 2);
    EXPECT_EQ(player.status, GetMessageText(691) + "2" + GetMessageText(694));
}

TEST_F(SongTableBuilderTest, LyricEventsWinOverFewWordBoxes)
{
    // DefaultLyric 2 is set while the file holds 25 lyric events of 10 bytes and 10 word boxes,
    // each made of two system-exclusive messages. The 250 lyric bytes win, so every lyric goes to
    // the line builder, no record has Data1 10 with status 0xFF, and WordBoxLines stays empty.
    settings.DefaultLyric = 2;
    SmfWriter file = notesSong(8000);
    TimedTrack words(file.addTrack());
    for (int k = 0; k < 25; ++k)
        words.lyric(quint32(100 + k * 250), QByteArray(10, 'x'));
    TimedTrack boxes(file.addTrack());
    for (int k = 0; k < 10; ++k) {
        boxes.sysEx(quint32(200 + k * 500), QByteArray("\x43\x12$\x00\x04Row\xF7", 9));
        boxes.sysEx(quint32(300 + k * 500), QByteArray("\x43\x12$\x00\x08\xF7", 6));
    }
    open(file);
    ASSERT_EQ(reader.NrWBox(), 10);
    build();
    EXPECT_EQ(song.LyricAmount, 250);
    EXPECT_EQ(lines.calls.size(), 25);
    for (qint32 k = 1; k <= song.Table.MsgCount; ++k)
        EXPECT_NE(song.Table.at(k).Data1 == 10 && song.Table.at(k).Status == 0xFF, true) << k;
    EXPECT_TRUE(song.WordBoxLines.isEmpty());
    EXPECT_TRUE(player.status.endsWith(GetMessageText(696) + "10 "));
}

TEST_F(SongTableBuilderTest, InterruptAllEndsTheBuildAtItsNextTest)
{
    open(notesSong(60'000, 10));
    qint32 builtWhenInterrupted = -1;
    // The stopper fires at 50 ms of virtual time, sets InterruptAll and notes the built count. The
    // build must end with exactly that count, leave the table incomplete and leave no timer
    // active.
    auto stopper = timers.createTimer(true, [&] {
        song.InterruptAll = true;
        builtWhenInterrupted = song.Table.MsgCount;
    });
    stopper->start(50);
    startBuild();
    timers.runUntilIdle();

    EXPECT_FALSE(builder.isBuilding());
    EXPECT_FALSE(song.LoadingControls);
    EXPECT_FALSE(song.TableComplete);
    EXPECT_GT(builtWhenInterrupted, 0);
    EXPECT_EQ(song.Table.MsgCount, builtWhenInterrupted);
    EXPECT_LT(song.Table.MsgCount, reader.MessageCount());
    EXPECT_EQ(timers.activeCount(), 0);
}

TEST_F(SongTableBuilderTest, OtherTimersFireOnTimeWhileALargeSongBuilds)
{
    // 250,000 ms at one note every 10 ms gives 25,000 notes. A 10 ms timer logs the clock and the
    // built count during the build and stops itself once building ends. Ticks at exactly 10, 20,
    // 30 ms with rising counts show that the build yields between chunks instead of holding up
    // other timers.
    open(notesSong(250'000, 10)); // 50,000 messages
    ASSERT_EQ(reader.MessageCount(), 50'000);
    QList<qint64> ticks;
    QList<qint32> built;
    std::unique_ptr<HostTimer> tick;
    tick = timers.createTimer(false, [&] {
        if (!builder.isBuilding())
            return tick->stop();
        ticks << timers.nowMs();
        built << song.Table.MsgCount;
    });
    tick->start(10);
    startBuild();
    timers.runUntilIdle();

    EXPECT_TRUE(song.TableComplete);
    ASSERT_GT(ticks.size(), 100);
    for (qsizetype k = 0; k < ticks.size(); ++k) {
        EXPECT_EQ(ticks[k], 10 * (k + 1)) << k;
        if (k > 0) {
            EXPECT_GT(built[k], built[k - 1]) << k;
        }
    }
}
