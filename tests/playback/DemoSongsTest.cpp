#include "platform/AppFolder.h"
#include "playback/MidiFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <set>

#include <gtest/gtest.h>

// The demo songs the build generates (tools/demosongs) and the first start seeds into
// AppFolder/Demo/, read back through the player's own MIDI file reader.

namespace {

constexpr int MelodyChannel = 3; // the MelodyChannel setting's default, 4 in the file

QStringList demoSongPaths()
{
    const QDir folder(AppFolder::dataFolder() + "seed/Demo");
    QStringList paths;
    for (const QString &name : folder.entryList({"*.kar"}, QDir::Files, QDir::Name))
        paths << folder.filePath(name);
    return paths;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a song holds, as the reader reports it.
struct SongReading {
    qint16 errore = -1;
    int lengthMs = 0;
    int metaLyricCount = 0;     // the lyric check's count: text and lyric characters
    int syllables = 0;          // text events on the words track that are not "@" lines
    int verses = 0;             // of those, the ones that open a paragraph with a backslash
    int syllablesOffMelody = 0; // of those, the ones with no melody note struck with them
    int melodyNotes = 0;
    std::set<int> channelsWithNotes;
};

SongReading readSong(const QString &path)
{
    SongReading reading;
    MidiFile file;
    file.setFileName(path);
    file.setAction(1);
    reading.errore = file.Errore();
    const MidiFileHeader &header = file.header();
    for (int t = 1; t <= std::min<int>(file.NumberOfTracks(), MidiFileHeader::TableTracks); ++t)
        reading.metaLyricCount += header.table(MidiFileHeader::TrackTextSize, t) +
                                  header.table(MidiFileHeader::TrackLyricSize, t);
    const int wordsTrack = header.lyricsTrack; // the track of the "@" lines; both count from 1

    QList<int> syllableTimes;
    std::set<int> melodyTimes;
    for (int i = 1; i <= file.MessageCount(); ++i) {
        file.setMessageNumber(i);
        reading.lengthMs = std::max(reading.lengthMs, int(file.Time()));
        const quint8 status = file.Message();
        if ((status & 0xF0) == 0x90 && file.Data2() > 0) {
            reading.channelsWithNotes.insert(status & 0x0F);
            if ((status & 0x0F) == MelodyChannel) {
                ++reading.melodyNotes;
                melodyTimes.insert(file.Time());
            }
        }
        if (status == 0xFF && file.Data1() == 0x01 && file.Track() == wordsTrack &&
            !file.MsgText().startsWith('@')) {
            syllableTimes << file.Time();
            reading.verses += file.MsgText().startsWith('\\') ? 1 : 0;
        }
    }
    file.setAction(2);
    reading.syllables = int(syllableTimes.size());
    for (int time : syllableTimes)
        reading.syllablesOffMelody += melodyTimes.count(time) ? 0 : 1;
    return reading;
}

} // namespace

TEST(DemoSongs, EverySongReadsCleanlyWithLyricsOnTheMelodyAndALengthBetweenOneAndFiveMinutes)
{
    const QStringList paths = demoSongPaths();
    ASSERT_GE(paths.size(), 6);
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        const SongReading song = readSong(path);
        EXPECT_EQ(song.errore, 0); // no warning
        EXPECT_GE(song.lengthMs, 60000);
        EXPECT_LE(song.lengthMs, 300000);
        // The import's lyric check takes a file as a karaoke song from 320 on.
        EXPECT_GE(song.metaLyricCount, 320);
        EXPECT_GE(song.verses, 2);
        EXPECT_GE(song.syllables, 50);
        EXPECT_EQ(song.syllablesOffMelody, 0);
        EXPECT_GE(song.melodyNotes, song.syllables);
        // Melody, bass, accompaniment and drums each on their own channel.
        for (int channel : {0, 1, MelodyChannel, 9})
            EXPECT_TRUE(song.channelsWithNotes.count(channel)) << "channel " << channel;
    }
}

TEST(DemoSongs, TwoRunsOfTheGeneratorWriteTheSameBytesAsTheBuild)
{
    QTemporaryDir first, second;
    for (const QTemporaryDir *dir : {&first, &second}) {
        QProcess generator;
        generator.start(QStringLiteral(ZELVIO_DEMO_SONGS_TOOL), {dir->path()});
        ASSERT_TRUE(generator.waitForFinished(120000));
        ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    }
    const QStringList built = demoSongPaths();
    ASSERT_FALSE(built.isEmpty());
    EXPECT_EQ(QDir(first.path()).entryList(QDir::Files, QDir::Name).size(), built.size());
    for (const QString &path : built) {
        const QString name = QFileInfo(path).fileName();
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = readAll(path);
        EXPECT_EQ(readAll(first.filePath(name)), bytes);
        EXPECT_EQ(readAll(second.filePath(name)), bytes);
    }
}
