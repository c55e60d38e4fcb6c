// The first media song, or the recording window's first look for capture drivers, in a program
// whose media framework has not started yet: the framework starts away from the window, which
// goes on answering; what the host does meanwhile (Stop, another song, closing the program) is
// what happens.
#include "ProgramRig.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/CoreServices.h"
#include "core/neighbours/SharedState.h"
#include "core/mainwindow/frmMain.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/RecorderServices.h"
#include "core/neighbours/SongRequest.h"
#include "mixer/ChannelMixer.h"
#include "platform/guarded/BlockingCallPool.h"
#include "playback/player/SongPlayer.h"
#include "recording/RecordingState.h"
#include "recording/frmRecord.h"
#include "support/LaunchedMediaFile.h"
#include "support/MountTableFile.h"
#include "support/PipeInPlace.h"
#include "support/PulseAudioServer.h"
#include "support/ReadTimeLimit.h"
#include "support/ReadsThatStall.h"
#include "support/ServerAnswersLate.h"
#include "support/SinkRecording.h"
#include "support/WindowTimer.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Starts `rig` without a song, its media backend the program's own, made once the held
// framework start is let go.
void startWithOwnMedia(ProgramRig &rig)
{
    rig.lazyMedia = true;
    rig.writeSettings();
    rig.start({});
    rig.runFor(200);
}

QString mediaSong(ProgramRig &rig, const QString &name)
{
    return rig.home.writeFile("songs/" + name, QByteArray(1000, '\0'));
}

void play(ProgramRig &rig, const QString &file)
{
    rig.program->player().PlaySong(SongRequest::ofFile(file, SongRequest::Origin::Library));
}

std::string notice(const ProgramRig &rig)
{
    return rig.program->mainWindow()->panelText(2).toStdString();
}

std::string startingNotice(const QString &name)
{
    return GetMessageText(MessageNumber::MediaPlayerStarting).arg(name).toStdString();
}

QStringList opens(const ProgramRig &rig)
{
    return rig.startedMedia ? rig.startedMedia->calls.filter("open ") : QStringList();
}

QString openOf(const QString &file)
{
    return "open " + QUrl::fromLocalFile(file).toString() + " video";
}

} // namespace

// The window takes its events while the framework starts, longer than an open may take on its
// own: the status bar says the song is opening, and no time-out ends it; the master level the
// host sets meanwhile is kept. Once started, the song plays at that level and the notice goes.
TEST(MediaStart, TheWindowAnswersWhileTheFrameworkStartsAndTheSongThenPlays)
{
    ProgramRig rig;
    rig.mediaStart.limitMs = 30000; // far beyond the player's 12 s below in real time
    startWithOwnMedia(rig);
    const QString song = mediaSong(rig, "first.mp3");
    bool answeredWhileStarting = false;
    play(rig, song);
    ASSERT_TRUE(rig.runUntil([&] { return rig.mediaStart.holding(); }));
    QTimer::singleShot(0, [&] { answeredWhileStarting = rig.mediaStart.holding(); });
    rig.runFor(6000);
    rig.program->channels().setMasterLevel(0);
    rig.runFor(6000);
    EXPECT_TRUE(answeredWhileStarting) << "the window took no events while the framework started";
    EXPECT_EQ(notice(rig), startingNotice("first.mp3"));
    EXPECT_EQ(rig.beeper.count, 0) << "no time-out";
    EXPECT_EQ(rig.startedMedia, nullptr);

    rig.mediaStart.release();
    ASSERT_TRUE(rig.runUntil([&] { return rig.startedMedia && rig.startedMedia->playing; }));
    EXPECT_TRUE(rig.mediaStart.releasedInTime());
    EXPECT_EQ(opens(rig), QStringList{openOf(song)});
    EXPECT_EQ(rig.startedMedia->volumeSet, 0) << "the master level set during the start";
    EXPECT_EQ(notice(rig), "");
    EXPECT_TRUE(rig.program->player().isEnabled(PlayerServices::cmdPause)) << "it plays";
    EXPECT_EQ(rig.beeper.count, 0);
}

// Stop (in All mode too, a KAR song booked after), another media song or a KAR song while the
// framework starts: only what the host asked for last plays, the notice goes with the song it
// named, and a media song after it plays without waiting again.
TEST(MediaStart, StopOrAnotherSongWhileTheFrameworkStartsIsWhatHappens)
{
    enum class Then { Stop, StopInAllMode, MediaSong, KarSong };
    const struct {
        const char *name;
        Then then;
    } cases[] = {
        {"Stop", Then::Stop},
        {"Stop in All mode", Then::StopInAllMode},
        {"another media song", Then::MediaSong},
        {"a KAR song", Then::KarSong},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const bool stop = c.then == Then::Stop || c.then == Then::StopInAllMode;
        ProgramRig rig;
        rig.mediaStart.limitMs = 5000;
        rig.lazyMedia = true;
        rig.writeSettings();
        const QString first = mediaSong(rig, "first.mp3");
        const QString second = mediaSong(rig, "second.mp3");
        if (c.then == Then::StopInAllMode) {
            rig.start({first, rig.writeSong("booked.kar", 60, 20)});
            rig.runFor(200);
            rig.program->player().setValue(PlayerServices::chKAll, 1);
            rig.press('N'); // the first booked song
        } else {
            rig.start({});
            rig.runFor(200);
            play(rig, first);
        }
        ASSERT_TRUE(rig.runUntil([&] { return rig.mediaStart.holding(); }));
        rig.runFor(500);
        switch (c.then) {
        case Then::Stop:
        case Then::StopInAllMode:
            rig.press('H');
            break;
        case Then::MediaSong:
            play(rig, second);
            break;
        case Then::KarSong:
            play(rig, rig.writeSong("third.kar", 67, 20));
            break;
        }
        rig.runFor(500);
        EXPECT_NE(notice(rig), startingNotice("first.mp3"));
        if (c.then == Then::MediaSong)
            EXPECT_EQ(notice(rig), startingNotice("second.mp3"));
        if (stop)
            EXPECT_EQ(notice(rig), "");
        EXPECT_EQ(rig.songsHeard(), c.then == Then::KarSong ? QList<int>{67} : QList<int>{})
            << "a KAR song does not wait for the media framework, and a stop stops";

        rig.mediaStart.release();
        ASSERT_TRUE(rig.runUntil([&] { return rig.mediaStart.releasedInTime(); }));
        rig.runFor(500);
        EXPECT_EQ(opens(rig),
                  c.then == Then::MediaSong ? QStringList{openOf(second)} : QStringList{});
        EXPECT_EQ(rig.startedMedia && rig.startedMedia->playing, c.then == Then::MediaSong);
        EXPECT_EQ(sharedState().player.Playing, c.then == Then::KarSong);
        EXPECT_EQ(rig.program->player().isEnabled(PlayerServices::cmdStop), !stop);
        EXPECT_EQ(rig.songsHeard(), c.then == Then::KarSong ? QList<int>{67} : QList<int>{})
            << "nothing follows a stop";
        EXPECT_NE(notice(rig), startingNotice("second.mp3"));
        EXPECT_EQ(rig.beeper.count, 0);

        // The next media song opens on the started framework at once.
        play(rig, first);
        rig.runFor(100);
        ASSERT_NE(rig.startedMedia, nullptr);
        EXPECT_TRUE(rig.startedMedia->playing);
        EXPECT_EQ(opens(rig).last(), openOf(first));
        EXPECT_EQ(notice(rig), "");
    }
}

// The program closes while the framework starts: its end waits for the start, which cannot be
// stopped halfway, and nothing is made or opened after it.
TEST(MediaStart, TheProgramClosesWhileTheFrameworkStarts)
{
    ProgramRig rig;
    rig.mediaStart.limitMs = 5000;
    startWithOwnMedia(rig);
    play(rig, mediaSong(rig, "first.mp3"));
    ASSERT_TRUE(rig.runUntil([&] { return rig.mediaStart.holding(); }));
    rig.runFor(200);
    EXPECT_TRUE(rig.program->mainWindow()->close());
    std::thread late([&rig] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        rig.mediaStart.release();
    });
    rig.program.reset();
    late.join();
    EXPECT_TRUE(rig.mediaStart.releasedInTime());
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.startedMedia, nullptr);
}

// The recording window of an ordinary start looks for capture drivers, which starts the media
// framework: the window answers meanwhile, Video is offered once the framework has started, and
// a media song after it opens without waiting.
TEST(MediaStart, TheRecordingWindowLooksForCaptureDriversOnceTheFrameworkHasStarted)
{
    qputenv("ZELVIO_CAPTURE", "testpattern");
    const auto ordinaryCamera = qScopeGuard([] { qunsetenv("ZELVIO_CAPTURE"); });
    ProgramRig rig;
    startWithOwnMedia(rig);
    auto *window = rig.program->mainWindow()->findChild<frmRecord *>("frmRecord");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    const RecordingState &state = *neighbours().recorder->recordingState();
    ASSERT_TRUE(rig.runUntil([&] { return rig.mediaStart.holding(); }))
        << "the drivers are looked for once the framework has started away from the window";
    bool answeredWhileStarting = false;
    QTimer::singleShot(0, [&] { answeredWhileStarting = rig.mediaStart.holding(); });
    rig.runFor(500);
    EXPECT_TRUE(answeredWhileStarting);
    EXPECT_EQ(state.CaptureDriverCount, 0);
    EXPECT_FALSE(window->chkVideo->isEnabled());

    rig.mediaStart.release();
    ASSERT_TRUE(rig.runUntil([&] { return state.CaptureDriverCount == 1; }));
    EXPECT_TRUE(window->chkVideo->isEnabled());
    EXPECT_EQ(rig.startedMedia, nullptr) << "no media song, no media backend";

    play(rig, mediaSong(rig, "first.mp3"));
    rig.runFor(100);
    ASSERT_NE(rig.startedMedia, nullptr);
    EXPECT_TRUE(rig.startedMedia->playing);
    EXPECT_EQ(notice(rig), "");
}

namespace {

// The program on the media framework main() gives it, with a private sound server.
class MediaOnItsFramework : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.running())
            GTEST_SKIP() << "no private PulseAudio server could start: "
                         << server.error().toStdString();
        rig.ownMedia = true;
        rig.writeSettings();
    }
    // The time Exit takes to end the program.
    qint64 exitMs()
    {
        QElapsedTimer exit;
        exit.start();
        EXPECT_TRUE(rig.program->mainWindow()->close());
        rig.program.reset();
        return exit.elapsed();
    }

    PulseAudioServer server;
    ProgramRig rig;
};

} // namespace

// A song given on the command line that stops delivering bytes: a named pipe whose writer fed it
// the first 40 % of an MP3 and holds it open, as a stalled download does. The window goes on
// with its events (its 100 ms timer never waits a second), the status bar says the song cannot
// be played, and Exit ends the program within 5 s.
TEST_F(MediaOnItsFramework, ASongThatStopsDeliveringBytesNeverHoldsTheWindowNorExit)
{
    QTemporaryDir dir;
    const QByteArray mp3 = LaunchedMediaFile::bytes(
        LaunchedMediaFile::ThreeSecondTone + " ! lamemp3enc", dir.path(), "tone.mp3");
    ASSERT_FALSE(mp3.isEmpty()) << "gst-launch-1.0 could not make an MP3";
    const QString song = rig.home.appFolder() + "stall.mp3";
    PipeInPlace pipe(song, std::chrono::seconds(20), mp3.left(mp3.size() * 2 / 5));
    ASSERT_TRUE(pipe.fedWhole());
    WindowTimer window;
    rig.start({song});
    const std::string notPlayable =
        "Error: " + GetMessageText(MessageNumber::MediaNotPlayable).toStdString();
    // Long enough for the framework to start and open the song where it would.
    EXPECT_TRUE(rig.runUntil([&] { return notice(rig) == notPlayable; }, 10000)) << notice(rig);
    EXPECT_LT(window.longestGapMs(), 1000) << "the window held its events";
    EXPECT_LT(exitMs(), 5000);
}

// A film playing from a server that stops answering its reads: the window goes on with its
// events while the song's next read waits, and Exit ends the program within 5 s, without
// waiting for the read.
TEST_F(MediaOnItsFramework, ExitEndsTheProgramWhileAMediaSongsReadStalls)
{
    const QString film = rig.home.appFolder() + "clip.avi";
    ASSERT_TRUE(LaunchedMediaFile::make(LaunchedMediaFile::TenSecondFilm, film));
    // The film's folder as a server's share: its reads are guarded.
    MountTableFile mounts(mountLine("/", "ext4") +
                          mountLine(rig.home.appFolder().toUtf8(), "nfs4"));
    ReadTimeLimit limit(20000); // the read is not given up before Exit
    ReadsThatStall reads;
    rig.start({film});
    // The film plays (its open is the player's own, away from the window) and has moved on.
    ASSERT_TRUE(rig.runAlongRealTime(
        [&] { return rig.program->player().MPEGGetPosition() > 500; }, 10000))
        << notice(rig);
    reads.stall();
    WindowTimer window;
    ASSERT_TRUE(rig.runUntil([&] { return reads.held() > 0; }, 10000)) << notice(rig);
    rig.runFor(500);
    EXPECT_LT(window.longestGapMs(), 1000) << "the window held its events";
    EXPECT_EQ(sharedState().player.CurrentFileType, 2) << "the song still plays";
    EXPECT_LT(exitMs(), 5000);
}

// A song on a share that stops answering in the middle of the song (once it plays, its reads of
// bytes not read before never return, its last 64 KiB still read), booked before a karaoke song
// with All on.
// Once its read has gone unanswered for the read time limit, whatever the player did meanwhile
// (a seek or a new sound output flushes the read), the status bar says the file did not answer
// and the next booking plays, within the limit and five seconds; the stalled read holds one
// thread, not one more every flush.
TEST_F(MediaOnItsFramework, ASongWhoseShareStopsAnsweringMidSongEndsAndTheNextBookingPlays)
{
    const struct {
        const char *name;
        const char *encoder;
    } songs[] = {{"stall.wav", "wavenc"},
                 {"stall.mp3", "lamemp3enc target=bitrate bitrate=320 cbr=true"}};
    // Long enough that the player renews the standing song's output, flushing its read, more
    // than once before the limit.
    constexpr int LimitMs = 6000;
    ReadTimeLimit limit(LimitMs);
    for (const auto &song : songs) {
        SCOPED_TRACE(song.name);
        ProgramRig evening;
        evening.ownMedia = true;
        evening.writeSettings();
        const QString share = evening.home.appFolder() + "share/";
        QDir().mkpath(share);
        const QString stalling = share + song.name;
        ASSERT_TRUE(LaunchedMediaFile::make(LaunchedMediaFile::tone(10, song.encoder), stalling));
        MountTableFile mounts(mountLine("/", "ext4") + mountLine(share.toUtf8(), "nfs4"));
        ReadsThatStall reads;
        evening.start({stalling, evening.writeSong("next.kar", 67)});
        const QString didNotAnswer =
            "Error: " + GetMessageText(MessageNumber::MediaDidNotAnswer).arg(LimitMs / 1000);
        QStringList status;
        evening.timers.afterEachCallback = [&] {
            const QString text = evening.program->mainWindow()->panelText(2);
            if (status.isEmpty() || status.last() != text)
                status << text;
        };
        evening.program->player().setValue(PlayerServices::chKAll, 1);
        evening.press('N');
        ASSERT_TRUE(evening.runAlongRealTime(
            [&] { return evening.program->player().MPEGGetPosition() > 0; }, 15000))
            << status.join(" | ").toStdString();
        reads.stallPastWhatWasRead();
        ASSERT_TRUE(evening.runAlongRealTime([&] { return reads.held() > 0; }, 15000))
            << status.join(" | ").toStdString();
        EXPECT_EQ(evening.songsHeard(), QList<int>()) << "the media song played first";
        const int threadsAtTheStall = BlockingCallPool::instance().threadCount();
        EXPECT_TRUE(evening.runAlongRealTime([&] { return evening.songsHeard().contains(67); },
                                             LimitMs + 5000))
            << status.join(" | ").toStdString();
        EXPECT_TRUE(status.contains(didNotAnswer)) << status.join(" | ").toStdString();
        EXPECT_LE(BlockingCallPool::instance().threadCount(), threadsAtTheStall + 1);
        EXPECT_EQ(reads.held(), 1);
        evening.timers.afterEachCallback = nullptr;
    }
}

// The desktop's sound server is killed under a playing WAV and started again, as a desktop
// restarting it: the song plays on meanwhile with the no-sound notice and is heard again within
// seconds of the server's return, from where it has got to, never given up.
TEST_F(MediaOnItsFramework, AMediaSongIsHeardAgainOnARestartedServer)
{
    const QString wav = rig.home.appFolder() + "songs/long.wav";
    QDir().mkpath(rig.home.appFolder() + "songs");
    ASSERT_TRUE(LaunchedMediaFile::make(LaunchedMediaFile::tone(30, "wavenc"), wav));
    rig.start({wav});
    SongPlayer &player = rig.program->player();
    ASSERT_TRUE(rig.runAlongRealTime([&] { return player.MPEGGetPosition() > 1000; }, 15000))
        << rig.program->core().panelText(2).toStdString();
    const QString notice = GetMessageText(MessageNumber::SoundGoneWhilePlaying);

    server.stop();
    EXPECT_TRUE(rig.runAlongRealTime(
        [&] { return rig.program->core().panelText(1).contains(notice); }, 5000))
        << rig.program->core().panelText(1).toStdString();
    rig.runAlongRealTime([] { return false; }, 1000);
    const qint32 before = player.MPEGGetPosition();
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    SinkRecording recording(server);
    ASSERT_TRUE(recording.start(true)) << recording.error().toStdString();
    const qint64 from = recording.poll();
    EXPECT_TRUE(rig.runAlongRealTime(
        [&] {
            recording.poll();
            return recording.firstAbove(from, 2000) >= 0;
        },
        5000))
        << "heard again within 5 s of the server's return";
    EXPECT_EQ(sharedState().player.CurrentFileType, 2) << "the song is kept";
    EXPECT_GT(player.MPEGGetPosition(), before) << "and plays on";
    EXPECT_EQ(rig.program->core().panelText(2).toStdString(), "");
    EXPECT_TRUE(rig.runAlongRealTime(
        [&] { return !rig.program->core().panelText(1).contains(notice); }, 2000))
        << rig.program->core().panelText(1).toStdString();
}

// A sound server that accepts and never answers (stopped) while a media song starts, plays and
// is moved on: the window's calls into the media player return at once all the while.
TEST_F(MediaOnItsFramework, ASoundServerThatNeverAnswersHoldsNoCallOfTheWindow)
{
    const QString wav = rig.home.appFolder() + "songs/tone.wav";
    QDir().mkpath(rig.home.appFolder() + "songs");
    ASSERT_TRUE(LaunchedMediaFile::make(LaunchedMediaFile::tone(10, "wavenc"), wav));
    rig.start({});
    SongPlayer &player = rig.program->player();
    qint64 longestCall = 0;
    const auto timed = [&](const std::function<void()> &call) {
        QElapsedTimer took;
        took.start();
        call();
        longestCall = std::max(longestCall, took.elapsed());
    };
    {
        ServerAnswersLate late(server, 6000);
        WindowTimer window;
        timed([&] { player.PlaySong(SongRequest::ofFile(wav, SongRequest::Origin::Library)); });
        for (int i = 0; i < 8; ++i) {
            rig.runAlongRealTime([] { return false; }, 500);
            timed([&] { player.cmdForward_Click(); });
            timed([&] { player.cmdPause_Click(); });
            timed([&] { player.cmdPlay_Click(); });
        }
        EXPECT_LT(longestCall, 250) << "a call of the window's waited for the server";
        EXPECT_LT(window.longestGapMs(), 1000) << "the window held its events";
    }
    player.cmdStop_Click();
}

// A 30-s WAV on a server's share, the read time limit 20 s, played until it has moved past
// `playedMs`; then the share stops answering at the bytes the player has not read yet, and the
// player's read waits on it. The share answers again once `reads` goes.
struct SongOnAStalledShare {
    void playThenStall(ProgramRig &rig, int playedMs)
    {
        const QString share = rig.home.appFolder() + "share/";
        QDir().mkpath(share);
        const QString wav = share + "song.wav";
        ASSERT_TRUE(LaunchedMediaFile::make(LaunchedMediaFile::tone(30, "wavenc"), wav));
        mounts = std::make_unique<MountTableFile>(mountLine("/", "ext4") +
                                                  mountLine(share.toUtf8(), "nfs4"));
        rig.start({wav});
        SongPlayer &player = rig.program->player();
        ASSERT_TRUE(rig.runAlongRealTime([&] { return player.MPEGGetPosition() > playedMs; },
                                         15000))
            << notice(rig);
        reads->stallPastWhatWasRead();
        ASSERT_TRUE(rig.runAlongRealTime([&] { return reads->held() > 0; }, 15000));
    }

    std::unique_ptr<MountTableFile> mounts;
    ReadTimeLimit limit{20000};
    std::unique_ptr<ReadsThatStall> reads = std::make_unique<ReadsThatStall>();
};

// A media song whose share stops answering mid-song, Forward pressed again and again meanwhile:
// no press waits on the media framework, whose pipeline the stalled read holds, and the window
// goes on with its events.
TEST_F(MediaOnItsFramework, ForwardOnASongWhoseShareStalledNeverWaits)
{
    SongOnAStalledShare song;
    ASSERT_NO_FATAL_FAILURE(song.playThenStall(rig, 500));
    SongPlayer &player = rig.program->player();
    WindowTimer window;
    qint64 longestPress = 0;
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer press;
        press.start();
        player.cmdForward_Click();
        longestPress = std::max(longestPress, press.elapsed());
        rig.runAlongRealTime([] { return false; }, 100);
    }
    EXPECT_LT(longestPress, 250) << "a press waited on the framework";
    EXPECT_LT(window.longestGapMs(), 1000) << "the window held its events";
    player.cmdStop_Click();
}

// A media song whose share stops answering for three seconds mid-song, long enough for the player
// to give the standing song a new sound output, and then answers again: the song goes on from
// where it stood, with no error.
TEST_F(MediaOnItsFramework, ASongWhoseShareAnswersAgainAfterAPausePlaysOn)
{
    SongOnAStalledShare song;
    ASSERT_NO_FATAL_FAILURE(song.playThenStall(rig, 1000));
    SongPlayer &player = rig.program->player();
    rig.runAlongRealTime([] { return false; }, 3000);
    const qint32 stoodAt = player.MPEGGetPosition();
    song.reads.reset(); // the share answers
    EXPECT_TRUE(rig.runAlongRealTime([&] { return player.MPEGGetPosition() > stoodAt + 1000; },
                                     8000))
        << notice(rig);
    EXPECT_EQ(sharedState().player.CurrentFileType, 2) << "the song plays on";
    EXPECT_EQ(notice(rig), "");
    player.cmdStop_Click();
}
