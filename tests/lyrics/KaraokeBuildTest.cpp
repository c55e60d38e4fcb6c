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
