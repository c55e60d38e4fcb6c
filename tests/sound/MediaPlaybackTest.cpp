#include "core/Settings.h"
#include "core/neighbours/SharedState.h"
#include "platform/media/LazyMediaBackend.h"
#include "platform/media/QtMediaBackend.h"
#include "playback/media/MediaDevice.h"
#include "support/MediaPlayerOnEngine.h"
#include "support/PulseAudioServer.h"
#include "support/SinkRecording.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Makes a media file with gst-launch-1.0; false when the tool or an element is missing.
bool makeMedia(const QString &pipeline, const QString &path)
{
    QProcess gst;
    gst.start(QStringLiteral("gst-launch-1.0"),
              QStringList{"-q"} + QProcess::splitCommand(pipeline) +
                  QStringList{"!", "filesink", "location=" + path});
    return gst.waitForFinished(60000) && gst.exitCode() == 0;
}

const QString ThreeSeconds =
    QStringLiteral("audiotestsrc wave=sine freq=440 volume=0.5 samplesperbuffer=4410 "
                   "num-buffers=30 ! audio/x-raw,rate=44100,channels=2 ! audioconvert");

// Runs the event loop until `done` or `ms` pass.
template <typename Done> bool waitFor(Done done, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return done();
}

struct Sound {
    const char *file;
    QString pipeline;
    qint32 tolerance;
};

} // namespace

TEST(MediaPlayback, WavAndMp3SongsPlayAndEndOnTheirOwn)
{
    PulseAudioServer server;
    if (!server.running())
        GTEST_SKIP() << "no private PulseAudio server could start: "
                     << server.error().toStdString();
    QTemporaryDir dir;
    const Sound sounds[] = {{"tone.wav", ThreeSeconds + " ! wavenc", 50},
                            {"tone.mp3", ThreeSeconds + " ! lamemp3enc", 100}};
    for (const Sound &s : sounds) {
        const QString path = dir.filePath(s.file);
        ASSERT_TRUE(makeMedia(s.pipeline, path)) << "gst-launch-1.0 could not make " << s.file;
        SinkRecording recording(server);
        ASSERT_TRUE(recording.start()) << recording.error().toStdString();

        MediaPlayerOnEngine m;
        m.player.PlaySong(SongRequest::ofFile(path, SongRequest::Origin::Library));
        ASSERT_TRUE(waitFor([&] { return !m.player.playState().SongLoading; }, 15000)) << s.file;
        ASSERT_EQ(sharedState().player.CurrentFileType, 2) << m.core.panels[2].toStdString();

        const qint64 heardFrom = recording.poll();
        qint32 first = -1;
        waitFor([&] { return (first = m.media.MPEGGetPosition()) > 0; }, 3000);
        EXPECT_GT(first, 0) << s.file;
        waitFor([&] { return m.media.MPEGGetPosition() > first + 500; }, 3000);
        EXPECT_GT(m.media.MPEGGetPosition(), first + 500) << s.file;
        EXPECT_NEAR(sharedState().player.Mp3Length, 3000, s.tolerance) << s.file;
        recording.poll();
        EXPECT_GT(recording.peak(heardFrom, qint64(recording.samples().size())), 2000) << s.file;

        // The media tick ends the song at its end: the player is idle again.
        EXPECT_TRUE(waitFor([] { return sharedState().player.CurrentFileType == 0; }, 8000))
            << s.file;
    }
}

TEST(MediaPlayback, AFilmShowsInAVisibleWindowWithItsTitle)
{
    PulseAudioServer server;
    if (!server.running())
        GTEST_SKIP() << "no private PulseAudio server could start: "
                     << server.error().toStdString();
    QTemporaryDir dir;
    const QString path = dir.filePath("clip.avi");
    ASSERT_TRUE(makeMedia("videotestsrc num-buffers=50 ! video/x-raw,width=160,height=120,"
                          "framerate=25/1 ! jpegenc ! avimux",
                          path));
    Settings settings;
    QtMediaBackend backend;
    MediaDevice media(backend, settings.display);
    QString answer = "pending";
    EXPECT_EQ(media.MPEGOpen(path, [&](const QString &a) { answer = a; }), "");
    ASSERT_TRUE(waitFor([&] { return answer != "pending"; }, 15000));
    EXPECT_EQ(answer, "");
    EXPECT_NE(media.VideoWindow, 0u);
    EXPECT_TRUE(backend.videoWindowVisible());
    EXPECT_TRUE(backend.hasVideo());
    EXPECT_NEAR(media.MPEGGetLength(), 2000, 100);
    media.MPEGClose();
    EXPECT_FALSE(backend.videoWindowVisible());
}

// The program's media backend is made at the first media song, so a start that plays none
// never starts the media framework; the song then plays on it.
TEST(MediaPlayback, TheProgramsBackendIsMadeAtTheFirstSongAndPlaysIt)
{
    PulseAudioServer server;
    if (!server.running())
        GTEST_SKIP() << "no private PulseAudio server could start: "
                     << server.error().toStdString();
    QTemporaryDir dir;
    const QString path = dir.filePath("tone.wav");
    ASSERT_TRUE(makeMedia(ThreeSeconds + " ! wavenc", path));
    int made = 0;
    LazyMediaBackend backend(&QtMediaBackend::startFramework, [&made] {
        ++made;
        return std::make_unique<QtMediaBackend>();
    });
    Settings settings;
    MediaDevice media(backend, settings.display);
    media.MPEGClose();
    EXPECT_EQ(made, 0) << "nothing opened, nothing made";

    QString answer = "pending";
    EXPECT_EQ(media.MPEGOpen(path, [&](const QString &a) { answer = a; }), "");
    ASSERT_TRUE(waitFor([&] { return answer != "pending"; }, 15000));
    EXPECT_EQ(answer, "");
    EXPECT_TRUE(waitFor([&] { return media.MPEGGetPosition() > 0; }, 3000));
    media.MPEGClose();
    EXPECT_EQ(made, 1);
}
