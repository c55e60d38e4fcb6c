// Files a host or a song names on a server's share that stops answering (a NAS dropped off): the
// program looks at them away from the window, which answers all the while; what cannot be had
// in time is refused by name or passed over, and the program goes on.
#include "ProgramRig.h"
#include "SecondCopy.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/mainwindow/frmMain.h"
#include "library/BookingQueuePanel.h"
#include "library/LibraryWindowServices.h"
#include "library/frmDataGrid.h"
#include "lyrics/LyricsWindowServices.h"
#include "lyrics/window/frmLyric.h"
#include "support/MountTableFile.h"
#include "support/Mp3TagWriter.h"
#include "support/ReadTimeLimit.h"
#include "support/StalledFolder.h"
#include "support/WindowTimer.h"

#include <QDir>
#include <QImage>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

constexpr int LimitMs = 1000; // the read time limit of these runs
constexpr int WindowAnswersMs = 250;

// A server's share beside the program folder: the mount table lists it as a network file system,
// so every look there is guarded, and the status calls on the paths below it wait until the object
// goes, or with `answerAfterMs` answer that late (a slow server). The mount point itself answers:
// the volume list's own wait is no part of these roads.
class Share {
public:
    explicit Share(ProgramRig &rig, int answerAfterMs = -1)
        : m_path(rig.home.root() + "/nas"),
          m_mounts(mountLine("/", "ext4") + mountLine(QFile::encodeName(m_path), "nfs4")),
          m_server({QFile::encodeName(m_path) + "/"}, answerAfterMs)
    {
        QDir().mkpath(m_path);
    }

    QString file(const QString &name) const { return m_path + "/" + name; }
    const StalledFolder &server() const { return m_server; }

private:
    QString m_path;
    MountTableFile m_mounts;
    StalledFolder m_server;
};

QString writePicture(const QString &path)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    TempAppHome::writeFileAt(path, "");
    picture.save(path, "PNG");
    return path;
}

// A local MP3 with timed lyrics whose IMG record names `picture` at 0.5 s.
QString writeSongWithPicture(ProgramRig &rig, const QString &picture)
{
    Mp3TagWriter tag;
    tag.title = "Song";
    tag.fields = {Mp3TagWriter::field("IND", "11"),
                  Mp3TagWriter::field("LYR", "[00:00.20]one\r\n[00:09.00]two"),
                  Mp3TagWriter::field("IMG", QFile::encodeName(picture) + "||x||00:00.50")};
    return rig.home.writeFile("songs/song.mp3", tag.bytes());
}

// The background picture the lyrics window holds: none, or the one read.
QSize backgroundShown()
{
    auto *lyrics = dynamic_cast<LyricsWindowServices *>(neighbours().lyrics);
    return lyrics && lyrics->window() ? lyrics->window()->picKar().image().size() : QSize();
}

int bookings(ProgramRig &rig)
{
    return rig.program->library().window()->bookingQueue().queue().QueueCount();
}

} // namespace

// Each road that names a file on a stalled share: the start does not wait for it, the window's
// thread answers within a quarter of a second throughout, the look goes to the share through
// the guard, and past the read time limit the road ends as the host should see it.
TEST(LooksOnAStalledShare, TheWindowAnswersOnEveryRoadAndWhatIsRefusedIsNamed)
{
    struct Road {
        const char *name;
        // Writes the road's files and settings; returns the program's arguments.
        std::function<QStringList(ProgramRig &, const Share &)> prepare;
        // What the host does once the program has started.
        std::function<std::unique_ptr<SecondCopy>(ProgramRig &, const Share &)> act;
        // What the host sees past the limit.
        std::function<void(ProgramRig &, const Share &)> check;
    };
    const QString seconds = QString::number(LimitMs / 1000);
    const QList<Road> roads{
        {"a song a second copy hands over",
         [](ProgramRig &rig, const Share &share) {
             rig.writeSettings();
             TempAppHome::writeFileAt(share.file("far.kar"), "MThd");
             return QStringList();
         },
         [](ProgramRig &rig, const Share &share) {
             return std::make_unique<SecondCopy>(rig, share.file("far.kar"));
         },
         [&seconds](ProgramRig &rig, const Share &share) {
             EXPECT_EQ(bookings(rig), 0);
             EXPECT_EQ(rig.program->core().panelText(2).toStdString(),
                       GetMessageText(MessageNumber::HandedOverNotAnswered)
                           .arg(share.file("far.kar"), seconds)
                           .toStdString());
         }},
        {"a picture a media song's IMG record names",
         [](ProgramRig &rig, const Share &share) {
             rig.writeSettings();
             rig.eachMs = [&rig] { rig.media.pass(1); };
             return QStringList{writeSongWithPicture(rig, writePicture(share.file("pic.png")))};
         },
         [](ProgramRig &, const Share &) { return nullptr; },
         [](ProgramRig &rig, const Share &) {
             EXPECT_EQ(backgroundShown(), QSize(0, 0)) << "the picture is passed over";
             EXPECT_EQ(sharedState().player.CurrentFileType, 2) << "the song plays on";
             EXPECT_TRUE(rig.media.playing);
             EXPECT_EQ(rig.program->core().panelText(2).toStdString(), "");
         }},
        {"the background picture of the lyrics",
         [](ProgramRig &rig, const Share &share) {
             rig.writeSettings(
                 "[OPTIONS]\nKaraokeBackPicture=" + writePicture(share.file("back.png")) + "\n");
             return QStringList();
         },
         [](ProgramRig &, const Share &) { return nullptr; },
         [](ProgramRig &rig, const Share &) {
             EXPECT_TRUE(rig.program->mainWindow()->isVisible());
             EXPECT_EQ(backgroundShown(), QSize(0, 0));
         }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        ProgramRig rig;
        ReadTimeLimit limit(LimitMs);
        Share share(rig);
        const QStringList arguments = road.prepare(rig, share);
        rig.start(arguments);
        EXPECT_LT(share.server().msSinceFirstCall(), LimitMs) << "the start waited for the share";

        WindowTimer window;
        const std::unique_ptr<SecondCopy> secondCopy = road.act(rig, share);
        rig.runAlongRealTime([] { return false; }, LimitMs + 800);
        EXPECT_GT(share.server().asked(), 0) << "the look went to the share with the guard";
        EXPECT_LT(window.longestGapMs(), WindowAnswersMs) << "the window held its events";
        road.check(rig, share);
        rig.eachMs = nullptr;
    }
}

// A picture on a share that answers slowly shows once read, as the song's background or the
// lyrics' own, the window answering meanwhile; a song's picture is dropped when the song no
// longer stands at its record.
TEST(LooksOnASlowShare, APictureShowsOnceReadWhileItsSongStillStandsAtItsRecord)
{
    struct Case {
        const char *name;
        bool background; // the lyrics' own background, else a song's IMG picture
        bool stopAtTheRecord;
        QSize shown;
    };
    const Case cases[] = {
        {"the background picture", true, false, QSize(8, 8)},
        {"a song's picture", false, false, QSize(8, 8)},
        {"a song's picture, the song stopped while it is read", false, true, QSize(0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRig rig;
        ReadTimeLimit limit(LimitMs);
        Share share(rig, 400);
        const QString picture = writePicture(share.file("pic.png"));
        rig.writeSettings(c.background ? "[OPTIONS]\nKaraokeBackPicture=" + picture + "\n"
                                       : QString());
        rig.eachMs = [&rig] { rig.media.pass(1); };
        rig.start(c.background ? QStringList() : QStringList{writeSongWithPicture(rig, picture)});
        WindowTimer window;
        ASSERT_TRUE(rig.runAlongRealTime([&] { return share.server().asked() > 0; }, 3000));
        EXPECT_EQ(backgroundShown(), QSize(0, 0)) << "not before it has been read";
        if (c.stopAtTheRecord)
            rig.press('H');
        rig.runAlongRealTime([] { return false; }, 1000);
        EXPECT_EQ(backgroundShown(), c.shown);
        EXPECT_LT(window.longestGapMs(), WindowAnswersMs);
        rig.eachMs = nullptr;
    }
}
