#include "support/KarTrackLayouts.h"
#include "support/KaraokeBuildRig.h"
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

    KaraokeBuildRig rig;
    ASSERT_TRUE(rig.open(home.writeFile("song.kar", file.toBytes())));
    BuildSettings settings;
    settings.Lines.CompleteReformat = false;
    rig.build(settings);

    ASSERT_TRUE(rig.song.TableComplete);
    EXPECT_EQ(rig.lyrics.title, "Song - Singer");
    ASSERT_EQ(rig.lineState.LyricLineCount, 3);
    EXPECT_EQ(rig.lineState.LyricLines[1], "Hello world");
    EXPECT_EQ(rig.lineState.LyricLines[2], "Next line");
    EXPECT_EQ(rig.lineState.LyricLines[3], QString::fromUtf8("caf\xC3\xA9"));

    QStringList placed;
    for (qint32 k = 1; k <= rig.song.Table.MsgCount; ++k) {
        const SongEvent &r = rig.song.Table.at(k);
        if (r.Status == 0xFF && r.Data1 == 5 && r.Line > 0)
            placed << QString("%1@%2:%3").arg(r.Text).arg(r.Line).arg(r.CharPos);
    }
    EXPECT_EQ(placed, QStringList({"Hel@1:1", "lo @1:4", "world@1:7", "Next @2:1", "line@2:6",
                                   QString::fromUtf8("caf\xC3\xA9@3:1")}));
    EXPECT_FALSE(rig.lyrics.startLyricCalls.isEmpty());
}

namespace {

// The syllables the build placed in lines, in table order.
QStringList placedSyllables(const KaraokeBuildRig &rig)
{
    QStringList placed;
    for (qint32 k = 1; k <= rig.song.Table.MsgCount; ++k) {
        const SongEvent &r = rig.song.Table.at(k);
        if (r.Status == 0xFF && r.Data1 == 5 && r.Line > 0)
            placed << r.Text;
    }
    return placed;
}

} // namespace

// The words come from the syllable track whichever track holds the "@" lines.
TEST(KaraokeBuild, SyllablesApartFromTheInfoLinesBecomeLines)
{
    using namespace KarTrackLayouts;
    for (Layout layout : {InfoWithWords, InfoOnTempoTrack, InfoOnItsOwnTrack}) {
        TempAppHome home;
        KaraokeBuildRig rig;
        ASSERT_TRUE(rig.open(home.writeFile("song.kar", song(layout))));
        BuildSettings settings;
        settings.Lines.CompleteReformat = false; // the song's own line breaks
        rig.build(settings);
        EXPECT_EQ(rig.lyrics.title, "Some Song") << layout;
        ASSERT_EQ(rig.lineState.LyricLineCount, 2) << layout;
        EXPECT_EQ(rig.lineState.LyricLines[1], lines()[0]) << layout;
        EXPECT_EQ(rig.lineState.LyricLines[2], lines()[1]) << layout;
        EXPECT_EQ(placedSyllables(rig).size(), syllables().size()) << layout;
    }
}

// A song that sings from its very first tick: with or without a title line at time 0, the
// first line begins with the first syllable and the title stays out of the lines.
TEST(KaraokeBuild, ASyllableAtTimeZeroBeginsTheFirstLine)
{
    for (const bool titled : {false, true}) {
        SmfWriter file(1, TimedTrack::Division);
        TimedTrack tempo(file.addTrack());
        if (titled)
            tempo.text(0, "@TFrom the start");
        TimedTrack words(file.addTrack());
        for (int n = 0; n < 16; ++n) {
            const quint32 ms = quint32(n) * 500;
            const QByteArray syllable = (n % 8 == 0 ? "/Word" : "word") + QByteArray::number(n);
            words.lyric(ms, syllable + " ").noteOn(ms, 0, 60, 100).noteOff(ms + 400, 0, 60);
        }

        TempAppHome home;
        KaraokeBuildRig rig;
        ASSERT_TRUE(rig.open(home.writeFile("song.kar", file.toBytes())));
        rig.build(BuildSettings{});
        EXPECT_EQ(rig.header.lyricsTrack, titled ? 2 : 0);
        EXPECT_EQ(rig.lyrics.title, titled ? "From the start" : "");
        ASSERT_EQ(rig.lineState.LyricLineCount, 2) << titled;
        EXPECT_TRUE(rig.lineState.LyricLines[1].startsWith("Word0 word1")) << titled;
        EXPECT_EQ(placedSyllables(rig).size(), 16) << titled;
    }
}
