#include "platform/AppFolder.h"
#include "support/KaraokeBuildRig.h"
#include "support/TempAppHome.h"

#include <QDir>

#include <set>

#include <gtest/gtest.h>

// The demo songs (tools/demosongs, seeded into AppFolder/Demo/) built by the event table
// builder into what the karaoke window shows: title, display lines, chords and markers.

namespace {

constexpr int MelodyChannel = 3; // the MelodyChannel setting's default, 4 in the file

struct Expected {
    const char *file;
    const char *title;     // "@T" song name, " - ", "@T" author
    const char *firstLine; // the first display line
};

const Expected demoSongs[] = {
    {"AmazingGrace.kar", "Amazing Grace - John Newton", "Amazing grace! How sweet the sound"},
    {"Clementine.kar", "Oh My Darling, Clementine - Traditional", "In a cavern, in a canyon,"},
    {"JingleBells.kar", "Jingle Bells - James Lord Pierpont", "Dashing through the snow,"},
    {"OhSusanna.kar", "Oh! Susanna - Stephen Foster", "I come from Alabama"},
    {"TwinkleTwinkle.kar", "Twinkle, Twinkle, Little Star - Traditional",
     "Twinkle, twinkle, little star,"},
    {"WhenTheSaints.kar", "When the Saints Go Marching In - Traditional", "Oh when the saints"},
};

// What the file itself says: its lyric lines (syllables opening a line or a paragraph) and
// its last bar.
struct FileFacts {
    int lyricLines = 0;
    int lastBar = 0;
};

FileFacts readFacts(const QString &path)
{
    FileFacts facts;
    MidiFileHeader header;
    MidiFile file(&header);
    file.setFileName(path);
    file.setAction(1);
    for (int i = 1; i <= file.MessageCount(); ++i) {
        file.setMessageNumber(i);
        facts.lastBar = std::max(facts.lastBar, int(file.Bar()));
        const QString text = file.MsgText();
        if (file.Message() == 0xFF && file.Data1() == 0x01 && file.Track() == header.lyricsTrack &&
            (text.startsWith('/') || text.startsWith('\\')))
            ++facts.lyricLines;
    }
    file.setAction(2);
    return facts;
}

// One song built the way the player builds it, with its own line breaks kept: lines are not
// formed anew and a pause opens no line, so every display line is one of the song's lines.
struct Build : KaraokeBuildRig {
    explicit Build(const QString &path)
    {
        open(path);
        BuildSettings settings;
        settings.SongMelodyChannel = MelodyChannel;
        settings.Lines.CompleteReformat = false;
        settings.Lines.LineBreakTime = 0;
        build(settings);
    }

    // The bars that hold a chord symbol of the song.
    std::set<int> barsWithChords() const
    {
        std::set<int> bars;
        for (qint32 index : mixer.parsedChordIndices)
            bars.insert(song.Table.at(index).Bar);
        return bars;
    }
};

} // namespace

TEST(DemoSongsDisplay, TitleLinesChordsAndVerseMarkersOfEverySong)
{
    TempAppHome home;
    const QString folder = AppFolder::dataFolder() + "seed/Demo/";
    for (const Expected &expected : demoSongs) {
        SCOPED_TRACE(expected.file);
        const QString path = folder + expected.file;
        const FileFacts facts = readFacts(path);
        const Build build(path);
        ASSERT_TRUE(build.song.TableComplete);

        EXPECT_EQ(build.lyrics.title, expected.title);

        ASSERT_GT(facts.lyricLines, 0);
        EXPECT_EQ(build.lineState.LyricLineCount, facts.lyricLines);
        EXPECT_EQ(build.lineState.LyricLines.value(1), expected.firstLine);

        // Every bar from the first to the last carries a chord, given as a chord symbol.
        const std::set<int> bars = build.barsWithChords();
        ASSERT_FALSE(bars.empty());
        EXPECT_EQ(*bars.begin(), 1);
        EXPECT_EQ(int(bars.size()), facts.lastBar);
        EXPECT_EQ(*bars.rbegin(), facts.lastBar);
        for (const QString &chord : build.mixer.parsedChords)
            EXPECT_TRUE(chord.startsWith('%')) << chord.toStdString();

        // The marker list names the verses.
        QStringList verses;
        for (const MarkerSink::Marker &m : build.markers.markers) {
            if (m.text.startsWith("Verse"))
                verses << m.text;
        }
        EXPECT_GE(verses.size(), 2);
        EXPECT_EQ(verses.value(0), "Verse 1");
        EXPECT_EQ(verses.value(1), "Verse 2");
    }
}
