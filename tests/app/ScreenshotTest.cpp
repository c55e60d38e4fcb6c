// The program playing a karaoke song on an X display, seen through scripts/screenshot.sh:
// the lyrics window shows the song's first line and its syllables turn to the sung colour
// as they are sung, for the "@" lines on the words track or on a track of their own.
#include "support/KarTrackLayouts.h"
#include "support/TempAppHome.h"
#include "support/TimedTrack.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The script's lyric colours: sung magenta, unsung navy.
constexpr QRgb Sung = qRgb(230, 0, 230);
constexpr QRgb Unsung = qRgb(0, 0, 110);

// A KAR song: title lines, then a line of 10 syllables 500 ms apart from 2 s and a second
// line after it; the melody plays a note every 250 ms from the start.
QByteArray karaokeSong()
{
    SmfWriter file(1, TimedTrack::Division);
    file.addTrack().tempo(0, 500000).timeSignature(0, 4, 4);
    TimedTrack melody(file.addTrack());
    melody.programChange(0, 0, 0);
    for (quint32 ms = 0; ms < 14000; ms += 250)
        melody.noteOn(ms, 0, 60 + ms / 250 % 8, 100).noteOff(ms + 200, 0, 60 + ms / 250 % 8);
    TimedTrack words(file.addTrack());
    words.text(0, "@KMIDI KARAOKE FILE").text(0, "@LENG").text(0, "@TScreen test");
    words.text(0, "@TZelvio");
    const char *syllables[] = {"/Sing ", "a ",   "long ", "with ",  "the ",   "words ", "that ",
                               "turn ",  "red ", "now",   "/Here ", "comes ", "line ",  "two"};
    quint32 ms = 2000;
    for (const char *syllable : syllables) {
        words.text(ms, syllable);
        ms += 500;
    }
    return file.toBytes();
}

int pixelsOf(const QImage &shot, QRgb colour)
{
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += (line[x] | 0xFF000000u) == colour;
    }
    return count;
}

struct Shot {
    QString path;
    qint64 savedMs = 0; // when the file was written, ms since the epoch
    QImage image;
};

struct Song {
    const char *name;
    QByteArray (*bytes)();
};

class Screenshot : public ::testing::TestWithParam<Song> {};

} // namespace

// Shots every half second for 22 s. The first with sung pixels must come within 20 s; the
// first saved a second or more after it must show more of the line sung.
TEST_P(Screenshot, SyllablesTurnSungOnTheRunningProgram)
{
    TempAppHome home;
    const QString song = home.writeFile("Screen test.kar", GetParam().bytes());
    QStringList arguments{song};
    QStringList paths;
    for (int half = 1; half <= 44; ++half) {
        paths << home.root() + QString("/shot-%1.png").arg(half, 2, 10, QChar('0'));
        arguments << QString::number(half * 0.5) << paths.last();
    }

    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY"); // always a private Xvfb server, never the developer's desktop
    env.remove("WAYLAND_DISPLAY");
    env.insert("ZELVIO_BIN", ZELVIO_BIN_DIR);
    script.setProcessEnvironment(env);
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(ZELVIO_SCREENSHOT_SCRIPT, arguments);
    if (!script.waitForFinished(180 * 1000)) {
        script.terminate(); // the script then ends the program and the X server it started
        script.waitForFinished(10 * 1000);
        FAIL() << "the screenshot script did not finish: " << script.readAll().toStdString();
    }
    ASSERT_EQ(script.exitCode(), 0) << script.readAll().toStdString();

    auto load = [](const QString &path) {
        const QFileInfo info(path);
        return Shot{path, info.lastModified().toMSecsSinceEpoch(), QImage(path)};
    };
    Shot first;
    for (int i = 0; i < paths.size() && i < 40 && first.path.isEmpty(); ++i) {
        Shot shot = load(paths[i]);
        ASSERT_FALSE(shot.image.isNull()) << paths[i].toStdString();
        if (pixelsOf(shot.image, Sung) > 0)
            first = shot;
    }
    ASSERT_FALSE(first.path.isEmpty()) << "no sung syllable on the screen within 20 s";

    Shot later;
    for (const QString &path : paths) {
        Shot shot = load(path);
        if (shot.savedMs >= first.savedMs + 1000) {
            later = shot;
            break;
        }
    }
    ASSERT_FALSE(later.path.isEmpty()) << "no shot a second after " << first.path.toStdString();

    EXPECT_GT(pixelsOf(first.image, Unsung), 0) << first.path.toStdString();
    EXPECT_GT(pixelsOf(later.image, Unsung), 0) << later.path.toStdString();
    EXPECT_GT(pixelsOf(later.image, Sung), pixelsOf(first.image, Sung))
        << first.path.toStdString() << " then " << later.path.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Songs, Screenshot,
    ::testing::Values(Song{"InfoWithWords", karaokeSong},
                      Song{"InfoOnTempoTrack",
                           [] { return KarTrackLayouts::song(KarTrackLayouts::InfoOnTempoTrack); }},
                      Song{"InfoOnItsOwnTrack",
                           [] {
                               return KarTrackLayouts::song(KarTrackLayouts::InfoOnItsOwnTrack);
                           }}),
    [](const ::testing::TestParamInfo<Song> &info) { return std::string(info.param.name); });
