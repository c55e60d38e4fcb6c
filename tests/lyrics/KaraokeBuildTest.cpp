#include "lyrics/linebuilder/LineBuilder.h"
#include "platform/engine/VirtualClock.h"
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
#include "support/TempAppHome.h"
#include "support/TimedTrack.h"

#include <gtest/gtest.h>

// A KAR file (title lines and syllables as text events of one track) read by the event
// table builder into lines of the real line builder.
TEST(KaraokeBuild, LyricEventsBecomeDisplayLinesWithTheirSyllablePositions)
{
    TempAppHome home;
    SmfWriter file(1, TimedTrack::Division);
    file.addTrack();
    TimedTrack notes(file.addTrack());
    for (quint32 ms = 500; ms < 4000; ms += 250)
        notes.noteOn(ms, 0, 60, 100).noteOff(ms + 100, 0, 60);
    TimedTrack words(file.addTrack());
    words.text(0, "@TSong").text(0, "@TSinger");
    quint32 ms = 1000;
    for (const char *s : {"/Hel", "lo ", "world", "\\Next ", "line", "/caf\xC3\xA9"}) {
        words.text(ms, s);
        ms += 300;
    }

    MidiFileHeader header;
    MidiFile reader(&header);
    reader.setFileName(home.writeFile("song.kar", file.toBytes()));
    reader.setAction(1);
    ASSERT_EQ(reader.Errore(), 0);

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
    FakeMixer mixer(log);
    SongTableBuilder builder(song, reader, header, timers, clock,
                             {output, player, lyrics, markers, lines, mixer});
    BuildSettings settings;
    settings.Lines.CompleteReformat = false;
    builder.useSettings(settings);
    builder.BuildSongEventTable();
    timers.runUntilIdle();
    reader.setAction(2);

    ASSERT_TRUE(song.TableComplete);
    EXPECT_EQ(lyrics.title, "Song - Singer");
    ASSERT_EQ(lineState.LyricLineCount, 3);
    EXPECT_EQ(lineState.LyricLines[1], "Hello world");
    EXPECT_EQ(lineState.LyricLines[2], "Next line");
    EXPECT_EQ(lineState.LyricLines[3], QString::fromUtf8("caf\xC3\xA9"));

    QStringList placed;
    for (qint32 k = 1; k <= song.Table.MsgCount; ++k) {
        const SongEvent &r = song.Table.at(k);
        if (r.Status == 0xFF && r.Data1 == 5 && r.Line > 0)
            placed << QString("%1@%2:%3").arg(r.Text).arg(r.Line).arg(r.CharPos);
    }
    EXPECT_EQ(placed, QStringList({"Hel@1:1", "lo @1:4", "world@1:7", "Next @2:1", "line@2:6",
                                   QString::fromUtf8("caf\xC3\xA9@3:1")}));
    EXPECT_FALSE(lyrics.startLyricCalls.isEmpty());
}
