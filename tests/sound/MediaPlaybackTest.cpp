#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/SharedState.h"
#include "platform/media/LazyMediaBackend.h"
#include "platform/media/QtMediaBackend.h"
#include "playback/media/MediaDevice.h"
#include "support/LaunchedMediaFile.h"
#include "support/MediaPlayerOnEngine.h"
#include "support/MountTableFile.h"
#include "support/PipeInPlace.h"
#include "support/PulseAudioServer.h"
#include "support/ReadTimeLimit.h"
#include "support/ReadsThatStall.h"
#include "support/SinkRecording.h"
#include "support/StalledFolder.h"
#include "support/WindowTimer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using LaunchedMediaFile::ThreeSecondTone;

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

// A private sound server, and the status bar's text of a song that cannot be played in English,
// the language the player then speaks.
class MediaOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.running())
            GTEST_SKIP() << "no private PulseAudio server could start: "
                         << server.error().toStdString();
        InitLanguages();
        useLanguageCatalogue(0);
        refused = "Error: " + GetMessageText(MessageNumber::MediaNotPlayable).toStdString();
    }
    // The status bar's text of a song whose file did not answer within the read time limit.
    static std::string didNotAnswer(int seconds)
    {
        return "Error: " +
               GetMessageText(MessageNumber::MediaDidNotAnswer).arg(seconds).toStdString();
    }

    PulseAudioServer server;
    QTemporaryDir dir;
    std::string refused;
};

} // namespace

TEST(MediaPlayback, WavAndMp3SongsPlayAndEndOnTheirOwn)
{
    PulseAudioServer server;
    if (!server.running())
        GTEST_SKIP() << "no private PulseAudio server could start: "
                     << server.error().toStdString();
    QTemporaryDir dir;
    const Sound sounds[] = {{"tone.wav", ThreeSecondTone + " ! wavenc", 50},
                            {"tone.mp3", ThreeSecondTone + " ! lamemp3enc", 100}};
    for (const Sound &s : sounds) {
        const QString path = dir.filePath(s.file);
        ASSERT_TRUE(LaunchedMediaFile::make(s.pipeline, path))
            << "gst-launch-1.0 could not make " << s.file;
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
    ASSERT_TRUE(
        LaunchedMediaFile::make("videotestsrc num-buffers=50 ! video/x-raw,width=160,height=120,"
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
    ASSERT_TRUE(LaunchedMediaFile::make(ThreeSecondTone + " ! wavenc", path));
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

// Each media song the host can give opens while the window goes on with its events (its 100 ms
// timer never waits a second): it plays and is heard, or the status bar says it cannot be
// played, nothing plays and the player is idle again.
TEST_F(MediaOpen, EachSongPlaysOrSaysItCannotWhileTheWindowAnswers)
{
    const QByteArray mp3 =
        LaunchedMediaFile::bytes(ThreeSecondTone + " ! lamemp3enc", dir.path(), "tone.mp3");
    ASSERT_FALSE(mp3.isEmpty()) << "gst-launch-1.0 could not make an MP3";
    const auto write = [this](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    // Each row's song, with what stands around it while it opens, and what the status bar says
    // of a song that does not play.
    struct Row {
        const char *what;
        std::function<QString(std::vector<std::shared_ptr<void>> &around)> song;
        bool plays;
        std::string refusal = {};
    };
    const Row rows[] = {
        {"an MP3", [&](auto &) { return write("tone.mp3", mp3); }, true},
        {"an MP3 named with blanks, #, ?, % and an accent",
         [&](auto &) { return write(QString::fromUtf8("Nº #1? 100% été.mp3"), mp3); }, true},
        {"a named pipe fed the first 40 % of an MP3, then held open",
         [&](auto &around) {
             const QString path = dir.filePath("stall.mp3");
             around.push_back(std::make_shared<PipeInPlace>(path, std::chrono::seconds(15),
                                                            mp3.left(mp3.size() * 2 / 5)));
             return path;
         },
         false, refused},
        {"an MP3 on a server that stops answering",
         [&](auto &around) {
             around.push_back(
                 std::make_shared<MountTableFile>(MountTableFile::withNetworkFolder()));
             around.push_back(std::make_shared<StalledFolder>("/mnt/nas/"));
             return QStringLiteral("/mnt/nas/songs/far.mp3");
         },
         false, didNotAnswer(2)},
    };
    ReadTimeLimit limit(2000);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        SinkRecording recording(server);
        ASSERT_TRUE(recording.start()) << recording.error().toStdString();
        std::vector<std::shared_ptr<void>> around;
        const QString song = row.song(around);
        MediaPlayerOnEngine m;
        WindowTimer window;
        const qint64 heardFrom = recording.poll();
        m.player.PlaySong(SongRequest::ofFile(song, SongRequest::Origin::Library));
        if (row.plays) {
            EXPECT_TRUE(waitFor([&] { return m.media.MPEGGetPosition() > 1000; }, 10000))
                << m.core.panels[2].toStdString();
            recording.poll();
            EXPECT_GT(recording.peak(heardFrom, qint64(recording.samples().size())), 2000);
        } else {
            EXPECT_TRUE(waitFor([&] { return !m.core.panels[2].isEmpty(); }, 10000));
            EXPECT_EQ(m.core.panels[2].toStdString(), row.refusal);
            EXPECT_FALSE(m.media.MPEGIsPlaying());
            EXPECT_FALSE(m.player.playState().SongLoading);
        }
        EXPECT_LT(window.longestGapMs(), 1000) << "the window held its events";
        m.player.StopSong();
    }
}

// A media song whose server stops answering while it plays: the window goes on with its events;
// Stop stops it at once, and without Stop it ends once its read has waited the read time limit,
// the status bar saying it did not answer.
TEST_F(MediaOpen, ASongWhoseServerStopsAnsweringMidSongNeverHoldsTheWindow)
{
    const QString film = dir.filePath("clip.avi");
    ASSERT_TRUE(LaunchedMediaFile::make(LaunchedMediaFile::TenSecondFilm, film));
    // The song's folder as a server's share: its reads are guarded.
    MountTableFile mounts(mountLine("/", "ext4") + mountLine(dir.path().toUtf8(), "nfs4"));
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "Stop pressed" : "no Stop");
        // Far longer than Stop may take, so that a Stop that waited for the read shows.
        ReadTimeLimit limit(stop ? 10000 : 2000);
        ReadsThatStall reads;
        MediaPlayerOnEngine m;
        m.player.PlaySong(SongRequest::ofFile(film, SongRequest::Origin::Library));
        ASSERT_TRUE(waitFor([&] { return m.media.MPEGGetPosition() > 500; }, 10000))
            << m.core.panels[2].toStdString();
        reads.stall();
        WindowTimer window;
        if (stop) {
            waitFor([] { return false; }, 500);
            QElapsedTimer stopping;
            stopping.start();
            m.player.cmdStop_Click();
            EXPECT_LT(stopping.elapsed(), 2000) << "Stop waited for the read";
            EXPECT_EQ(sharedState().player.CurrentFileType, 0);
        } else {
            EXPECT_TRUE(waitFor([] { return sharedState().player.CurrentFileType == 0; }, 8000));
            EXPECT_EQ(m.core.panels[2].toStdString(), didNotAnswer(2));
        }
        EXPECT_LT(window.longestGapMs(), 2000) << "the window held its events";
    }
}

// An MP3 encoded in VBR without a VBR header, loud noise first and a quiet tone after: the
// framework first takes its length from the noise (about half of it) and corrects it as it
// reads on. Sought as soon as it plays, it is heard to its end and the time strip shows its
// real length. A CBR MP3 whose last five sixths are zero bytes (a damaged copy) states a length
// far longer than its sound: it is played once, to where its sound ends.
TEST_F(MediaOpen, AnMp3IsHeardToItsEndWhateverItsHeaderSays)
{
    const QString tone = QStringLiteral("audiotestsrc wave=sine freq=440 volume=0.5 "
                                        "samplesperbuffer=4410 num-buffers=%1 ! "
                                        "audio/x-raw,rate=44100,channels=2");
    const QString vbr = dir.filePath("vbr.mp3");
    ASSERT_TRUE(LaunchedMediaFile::make(
        "audiotestsrc wave=white-noise volume=0.5 samplesperbuffer=4410 num-buffers=20 ! "
        "audio/x-raw,rate=44100,channels=2 ! c. " +
            tone.arg(40) + " ! c. concat name=c ! audioconvert ! lamemp3enc",
        vbr));
    const QString cbr = dir.filePath("damaged.mp3");
    ASSERT_TRUE(LaunchedMediaFile::make(
        tone.arg(120) + " ! audioconvert ! lamemp3enc target=bitrate cbr=true bitrate=128", cbr));
    {
        QFile damaged(cbr);
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        const qint64 sound = damaged.size() / 6;
        damaged.seek(sound);
        damaged.write(QByteArray(damaged.size() - sound, '\0'));
    }
    struct Row {
        const char *what;
        QString song;
        qint32 seekTo; // once it plays; -1: no seek
        qint32 endsNear;
    };
    const Row rows[] = {{"a VBR MP3 without its header, sought at once", vbr, 1000, 6000},
                        {"a damaged CBR MP3", cbr, -1, 2000}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        SinkRecording recording(server);
        ASSERT_TRUE(recording.start()) << recording.error().toStdString();
        MediaPlayerOnEngine m;
        m.player.PlaySong(SongRequest::ofFile(row.song, SongRequest::Origin::Library));
        ASSERT_TRUE(waitFor([&] { return m.media.MPEGGetPosition() > 0; }, 15000))
            << m.core.panels[2].toStdString();
        if (row.seekTo >= 0)
            m.media.MPEGSeek(row.seekTo);
        qint32 furthest = 0;
        qint64 length = 0;
        bool wentBack = false;
        waitFor(
            [&] {
                if (sharedState().player.CurrentFileType == 0)
                    return true;
                const qint32 at = m.media.MPEGGetPosition();
                wentBack = wentBack || (furthest > 1000 && at >= 0 && at < furthest - 500);
                furthest = std::max(furthest, at);
                length = sharedState().player.Mp3Length;
                return false;
            },
            20000);
        EXPECT_EQ(sharedState().player.CurrentFileType, 0) << "the song ended";
        EXPECT_NEAR(furthest, row.endsNear, 400) << "played to where its sound ends";
        EXPECT_FALSE(wentBack) << "played once";
        if (row.seekTo >= 0)
            EXPECT_NEAR(length, row.endsNear, 400)
                << "the strip shows the real length";
        EXPECT_EQ(m.core.panels[2].toStdString(), "");
    }
}
