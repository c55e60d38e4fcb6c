/*
 * Tests MediaDevice against a FakeMediaBackend that records its calls and answers on demand. Each
 * test builds a MediaDeviceBed, writes a one-byte file into a temporary directory and opens it
 * through MPEGOpen. The answer comes either as MPEGOpen's return value or later through the
 * callback. The tests then check the backend's call log and state: retrying a refused film as
 * sound, the volume arithmetic, film window placement, pause/resume/seek positions, the -1 end
 * signal, CD track stubs, and a close that drops an answer still pending.
 */
#include "playback/media/MediaDevice.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "support/FakeMediaBackend.h"
#include "support/fakes/FakeMixer.h"
#include "support/fakes/FakeNeighbours.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct MediaDeviceBed {
    MediaDeviceBed()
    {
        // The language catalogue is loaded so GetMessageText returns the texts the expectations
        // compare against.
        InitLanguages();
        useLanguageCatalogue(0);
        fakes.channels.setMasterControllers({{7, 10}, {127, -1}, {}});
        // The master level starts at 127, full scale, so the volume is only lowered where a test
        // sets another level.
        fakes.channels.master = 127;
    }
    QString file(const QString &name)
    {
        // Only the file's existence and its extension matter; the content is a placeholder byte.
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return path;
    }
    // Opens `path`; the answer's text, or "pending" while none came.
    QString open(const QString &path)
    {
        // The answer is reset before each open, so "pending" means the callback has not run yet.
        answer = QStringLiteral("pending");
        const QString now = device.MPEGOpen(path, [this](const QString &a) { answer = a; });
        // A non-empty return, such as a missing file, is an immediate answer; otherwise the
        // callback's text, if any, is used.
        return now.isEmpty() ? answer : now;
    }

    QTemporaryDir dir;
    FakeNeighbours fakes;
    Settings settings;
    FakeMediaBackend backend;
    // Members are built in declaration order, so backend and settings already exist when device
    // takes them.
    MediaDevice device{backend, settings.display};
    QString answer;
};

} // namespace

TEST(MediaDevice, AMissingFileIsRefusedWithoutTouchingTheBackend)
{
    MediaDeviceBed bed;
    EXPECT_EQ(bed.open(bed.dir.filePath("none.mp3")), GetMessageText(MediaDevice::MsgFileNotFound));
    // This checks that the catalogue really holds a text for MsgFileNotFound, so the comparison
    // above cannot pass by matching two copies of that placeholder.
    EXPECT_NE(GetMessageText(MediaDevice::MsgFileNotFound), QStringLiteral("!!?!!"));
    EXPECT_TRUE(bed.backend.calls.isEmpty());
}

TEST(MediaDevice, ARefusedFilmIsOpenedOnceMoreForItsSoundAlone)
{
    struct Case {
        std::deque<QString> refusals;
        QString answer;
        QStringList calls;
    };
    // Refusals are used one per open. A refused video open is followed by an audio-only open. If
    // that is refused too, the answer quotes the backend's reason and play is never called.
    const Case cases[] = {
        {{"no video"}, "", {"volume 1000", "open video", "open audio", "play"}},
        {{"no video", "no codec"},
         "The media file cannot be played. (no codec)",
         {"volume 1000", "open video", "open audio"}},
    };
    for (const Case &c : cases) {
        MediaDeviceBed bed;
        const QString path = bed.file("a.mp3");
        bed.backend.answerAtOnce = true;
        bed.backend.refusals = c.refusals;
        EXPECT_EQ(bed.open(path), c.answer);
        QStringList calls = bed.backend.calls;
        for (QString &call : calls)
            call.remove(" " + QUrl::fromLocalFile(path).toString());
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(MediaDevice, AnAudioSongPlaysAtTheMasterLevelOnAFullScaleEvenWhenTheDeviceSaysZero)
{
    for (int reported : {0, 800}) {
        MediaDeviceBed bed;
        bed.backend.reportedVolume = reported;
        bed.fakes.channels.master = 64;
        const QString path = bed.file("a.wav");
        EXPECT_EQ(bed.open(path), "pending");
        EXPECT_FALSE(bed.backend.playing);
        // Play starts only once the backend answers the open.
        bed.backend.answerOpen();
        // A reported volume of 0 counts as 1000. The level set is master × base / 127, so 64 ×
        // 1000 / 127 = 503 and 64 × 800 / 127 = 403 in integer arithmetic.
        const int base = reported == 0 ? 1000 : reported;
        EXPECT_EQ(bed.answer, "");
        EXPECT_EQ(bed.device.VideoWindow, 0u);
        EXPECT_EQ(bed.device.BaseVolume, base);
        EXPECT_EQ(bed.backend.volumeSet, 64 * base / 127);
        EXPECT_TRUE(bed.backend.playing);
        EXPECT_EQ(bed.backend.calls.last(), "play");
    }
}

TEST(MediaDevice, AFilmGetsItsOwnWindowPlacedAsTheSettingsSay)
{
    struct Case {
        bool alternate, fullScreen;
        std::optional<QPoint> at;
    };
    for (const Case &c :
         {Case{false, false, {}}, Case{false, true, {}}, Case{true, false, QPoint(1281, 0)}}) {
        MediaDeviceBed bed;
        bed.settings.display.VideoAlternate = c.alternate;
        bed.settings.display.VideoFullScreen = c.fullScreen;
        bed.backend.video = true;
        bed.backend.answerAtOnce = true;
        EXPECT_EQ(bed.open(bed.file("clip.avi")), "");
        // The film window title is the quoted file name followed by the catalogue's title text.
        EXPECT_EQ(bed.backend.filmTitle,
                  "\"clip.avi" + GetMessageText(MediaDevice::MsgFilmWindowTitle) + "\"");
        // Only the alternate setting gives the window a position; full screen maximises it
        // instead.
        EXPECT_EQ(bed.backend.filmAt, c.at);
        EXPECT_EQ(bed.backend.filmMaximised, c.fullScreen);
        EXPECT_NE(bed.device.VideoWindow, 0u);
    }
}

TEST(MediaDevice, APathWithBlanksQuotesAndKeywordsOpensThatVeryFile)
{
    MediaDeviceBed bed;
    // The name mixes quotes, %, #, blanks and command-like words; the opened URL must map back to
    // exactly this path.
    const QString path = bed.file("my \"best\" 100% #1 alias MPEGPlay wait.mp3");
    bed.backend.answerAtOnce = true;
    EXPECT_EQ(bed.open(path), "");
    EXPECT_EQ(bed.backend.openedUrl.toLocalFile(), path);
}

TEST(MediaDevice, TheVolumeFollowsTheMasterLevelAndBalance)
{
    struct Case {
        int level, balance, left, right;
    };
    // The cases fit level × 1000 / 127 for the louder side, with the other side scaled by (100 −
    // |balance|) / 100. For example, 100 gives 787 and 787 × 50 / 100 = 393. A positive balance
    // lowers the left side, and -1 leaves both sides equal.
    const Case cases[] = {
        {127, -1, 1000, 1000}, {64, -1, 503, 503},  {127, 20, 800, 1000},
        {127, -20, 1000, 800}, {100, 50, 393, 787},
    };
    for (const Case &c : cases) {
        MediaDeviceBed bed;
        bed.backend.answerAtOnce = true;
        bed.open(bed.file("a.mp3"));
        bed.device.MPEGSetVolume(c.level, c.balance);
        EXPECT_EQ(bed.device.LeftVolume, c.left) << c.level << " " << c.balance;
        EXPECT_EQ(bed.device.RightVolume, c.right) << c.level << " " << c.balance;
        // The balance cannot be heard: the louder side plays.
        EXPECT_EQ(bed.backend.volumeSet, std::max(c.left, c.right));
    }
}

TEST(MediaDevice, PauseResumeAndSeekKeepTheirPlace)
{
    MediaDeviceBed bed;
    bed.backend.answerAtOnce = true;
    bed.open(bed.file("a.mp3"));
    bed.backend.positionMs = 10000;
    bed.device.MPEGPause();
    // Resuming must use the position saved at pause (10000), not what the paused backend reports.
    bed.backend.positionMs = 10400; // a paused pipeline may report a little more
    bed.backend.calls.clear();
    bed.device.MPEGPlayFrom();
    EXPECT_EQ(bed.backend.calls, (QStringList{"position 10000", "play"}));

    bed.device.MPEGPause();
    bed.backend.calls.clear();
    // A seek while paused sets the position but keeps the media paused; the next play starts from
    // the seek point.
    bed.device.MPEGSeek(30000);
    EXPECT_EQ(bed.backend.calls, QStringList{"position 30000"});
    EXPECT_FALSE(bed.backend.playing);
    bed.backend.calls.clear();
    bed.device.MPEGPlayFrom();
    EXPECT_EQ(bed.backend.calls, (QStringList{"position 30000", "play"}));

    bed.backend.calls.clear();
    // A seek while playing sets the position and plays on.
    bed.device.MPEGSeek(50000);
    EXPECT_EQ(bed.backend.calls, (QStringList{"position 50000", "play"}));
}

TEST(MediaDevice, TheEndOfTheMediaOrAClosedFilmWindowGivesMinusOne)
{
    MediaDeviceBed bed;
    bed.backend.answerAtOnce = true;
    bed.backend.video = true;
    bed.open(bed.file("clip.avi"));
    bed.backend.positionMs = 1500;
    EXPECT_EQ(bed.device.MPEGGetPosition(), 1500);
    bed.backend.filmVisible = false;
    // A hidden film window counts as the end, just as an ended audio file does.
    EXPECT_EQ(bed.device.MPEGGetPosition(), -1);

    MediaDeviceBed audio;
    audio.backend.answerAtOnce = true;
    audio.open(audio.file("a.mp3"));
    audio.backend.positionMs = 2000;
    EXPECT_EQ(audio.device.MPEGGetPosition(), 2000);
    audio.backend.ended_ = true;
    EXPECT_EQ(audio.device.MPEGGetPosition(), -1);
}

TEST(MediaDevice, ACdStubPlaysItsTrackOfTheDefaultDrive)
{
    // The .cda suffix is matched in any case, and the track number comes from the name.
    for (const QString name : {"Track12.cda", "track12.CDA"}) {
        MediaDeviceBed bed;
        bed.backend.answerAtOnce = true;
        bed.backend.lengthMs = 241000;
        EXPECT_EQ(bed.open(bed.file(name)), "");
        EXPECT_EQ(bed.device.CDTrack, 12);
        // The stub opens that track on the default CD drive, with no video. Position and length
        // are taken straight from the backend, counted from the track's start.
        EXPECT_EQ(bed.backend.openedUrl.toString(), "cdda:///dev/cdrom#12");
        EXPECT_FALSE(bed.backend.openedWithVideo);
        bed.backend.positionMs = 3000; // from the track's start
        EXPECT_EQ(bed.device.MPEGGetPosition(), 3000);
        EXPECT_EQ(bed.device.MPEGGetLength(), 241000);
        bed.backend.ended_ = true;
        EXPECT_EQ(bed.device.MPEGGetPosition(), -1);
    }
    MediaDeviceBed noDisc;
    noDisc.backend.answerAtOnce = true;
    noDisc.backend.refusals = {"Could not open CD device for reading."};
    EXPECT_EQ(noDisc.open(noDisc.file("Track03.cda")),
              "The media file cannot be played. (Could not open CD device for reading.)");
    // A refused CD open is not retried as audio, so there is exactly one open call.
    EXPECT_EQ(noDisc.backend.calls.filter("open").size(), 1);
}

TEST(MediaDevice, ACloseDropsTheAnswerOfAnOpenStillUnderWay)
{
    MediaDeviceBed bed;
    bed.open(bed.file("a.mp3"));
    MediaBackend::Answer late = bed.backend.pending;
    // Closing before the open is answered must make the late answer do nothing: the callback does
    // not run, and play is never called.
    bed.device.MPEGClose();
    late(true, QString());
    EXPECT_EQ(bed.answer, "pending");
    EXPECT_FALSE(bed.backend.calls.contains("play"));
}
