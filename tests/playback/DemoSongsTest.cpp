#include "core/LyricCounts.h"
#include "core/ZelUtilities.h"
#include "platform/AppFolder.h"
#include "platform/sound/SynthRenderer.h"
#include "playback/MidiFile.h"
#include "playback/MidiFileHeaderReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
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
    const int wordsTrack = file.header().lyricsTrack; // the "@" lines' track; both from 1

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
    InitFileTypes();
    const LyricCounter lyricCheck([] { return std::make_unique<MidiFileHeaderReader>(); },
                                  [](int) { return QString(); });
    const QStringList paths = demoSongPaths();
    ASSERT_GE(paths.size(), 6);
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        const SongReading song = readSong(path);
        EXPECT_EQ(song.errore, 0); // no warning
        EXPECT_GE(song.lengthMs, 60000);
        EXPECT_LE(song.lengthMs, 300000);
        // The import gives the code "K" to the songs this check finds lyrics in.
        EXPECT_EQ(lyricCheck.readInfo(path, true, true).HasLyrics, -1);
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

namespace {

// The song's channel messages rendered by the built-in synthesizer, as the player's engine
// would play them; the loudness of each `windowMs` of the song.
std::vector<double> renderedLoudness(const QString &path, int windowMs)
{
    constexpr int Rate = 22050;
    SynthRenderer synth(Rate);
    if (!synth.valid() || !synth.loadSoundFont("/usr/share/sounds/sf2/TimGM6mb.sf2"))
        return {};
    synth.setAnchor(0);
    MidiFile file;
    file.setFileName(path);
    file.setAction(1);
    int lengthMs = 0;
    for (int i = 1; i <= file.MessageCount(); ++i) {
        file.setMessageNumber(i);
        lengthMs = std::max(lengthMs, int(file.Time()));
        const quint8 status = file.Message();
        if (status >= 0xF0)
            continue;
        const std::uint8_t bytes[] = {status, file.Data1(), file.Data2()};
        const bool oneDataByte = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0;
        synth.push(bytes, oneDataByte ? 2 : 3, ClockMicros(file.Time()) * 1000);
    }
    file.setAction(2);

    const int frames = Rate * windowMs / 1000;
    std::vector<float> left(static_cast<size_t>(frames)), right(left.size());
    std::vector<double> loudness;
    for (std::int64_t first = 0; first < std::int64_t(lengthMs) * Rate / 1000; first += frames) {
        synth.render(left.data(), right.data(), frames, first);
        double sum = 0;
        for (int f = 0; f < frames; ++f)
            sum += double(left[f]) * left[f] + double(right[f]) * right[f];
        loudness.push_back(std::sqrt(sum / (2.0 * frames)));
    }
    return loudness;
}

} // namespace

TEST(DemoSongs, EachSongSoundsThroughTheBuiltInSynthesizerFromStartToEnd)
{
    for (const QString &path : demoSongPaths()) {
        SCOPED_TRACE(path.toStdString());
        const std::vector<double> loudness = renderedLoudness(path, 2000);
        ASSERT_GE(loudness.size(), 30u); // a minute and more
        // The last window holds the final chord dying away.
        for (size_t w = 0; w + 1 < loudness.size(); ++w) {
            EXPECT_GT(loudness[w], 0.001) << "silent from " << 2 * w << " s on";
        }
    }
}
