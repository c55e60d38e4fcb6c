// A host's account at its process limit: the system refuses the program every new thread.
// Each road that would start one answers as a call that failed, and the program goes on.
#include "ProgramRig.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/SongRequest.h"
#include "library/SourceIdReader.h"
#include "platform/guarded/GuardedFile.h"
#include "platform/guarded/GuardedLook.h"
#include "platform/media/LazyMediaBackend.h"
#include "platform/queue/TimedMidiEngine.h"
#include "platform/queue/VirtualClock.h"
#include "platform/sound/CaptureOutput.h"
#include "platform/sound/StreamSlot.h"
#include "playback/player/SongPlayer.h"
#include "recording/CaptureRig.h"
#include "support/MountTableFile.h"
#include "support/RefusedThreadStarts.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

// Lets the window's queued calls in until `done`, for at most two seconds.
bool deliverUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(2000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return done();
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The status bar's text once the program has taken `file` from the library, with the song's
// folder on a server's share.
QString playedFromAShare(const QString &name, const QByteArray &bytes)
{
    ProgramRig rig;
    rig.writeSettings();
    rig.start({});
    rig.runFor(200);
    const QString file = rig.home.writeFile("share/" + name, bytes);
    MountTableFile mounts(mountLine("/", "ext4") +
                          mountLine((rig.home.appFolder() + "share").toUtf8(), "nfs4"));
    {
        RefusedThreadStarts refused;
        rig.program->player().PlaySong(SongRequest::ofFile(file, SongRequest::Origin::Library));
        rig.runFor(500);
    }
    return rig.program->core().panelText(2);
}

} // namespace

TEST(RefusedThreads, EveryCallerAnswersAsAFailedCallAndTheProgramGoesOn)
{
    QTemporaryDir dir;
    const QString share = dir.filePath("share");
    QDir().mkpath(share);
    const QByteArray shareFile = QFile::encodeName(share + "/song.mp3");
    {
        QFile file(QFile::decodeName(shareFile));
        file.open(QIODevice::WriteOnly);
        file.write("0123456789");
    }
    const QString eagain = systemReason(EAGAIN);
    InitLanguages();
    useLanguageCatalogue(0); // the texts below are English

    struct Row {
        const char *caller;
        std::function<QString()> answer;
        QString expected;
    };
    const Row rows[] = {
        {"a call on the blocking-call pool",
         [] {
             bool ran = false;
             RefusedThreadStarts refused;
             const bool answered =
                 BlockingCallPool::instance().run([&ran] { ran = true; }, std::chrono::seconds(1));
             return QString("answered %1, ran %2").arg(answered).arg(ran);
         },
         "answered 0, ran 0"},
        {"a look at a file on a server's share",
         [&] {
             MountTableFile mounts(mountLine("/", "ext4") + mountLine(share.toUtf8(), "nfs4"));
             RefusedThreadStarts refused;
             const bool noThread =
                 GuardedLook::attempt(
                     shareFile, [] {}, std::chrono::seconds(1)) == GuardedLook::Outcome::NoThread;
             return QString("no thread %1, passed over %2")
                 .arg(noThread)
                 .arg(GuardedLook::unanswered(shareFile));
         },
         "no thread 1, passed over 0"},
        {"a media file's open on a server's share",
         [&] {
             MountTableFile mounts(mountLine("/", "ext4") + mountLine(share.toUtf8(), "nfs4"));
             RefusedThreadStarts refused;
             const GuardedFile::Result opened = GuardedFile().open(shareFile);
             return opened.status == GuardedFile::Status::Failed ? systemReason(opened.error)
                                                                 : QString("not failed");
         },
         eagain},
        {"the built-in synthesizer's sound stream",
         [] {
             StreamSlot slot([](const AudioStreamFormat &, AudioStream::Render) {
                 return std::unique_ptr<AudioStream>();
             });
             RefusedThreadStarts refused;
             slot.open(AudioStreamFormat{}, {});
             return QString("failed %1").arg(slot.state() == StreamSlot::State::Failed);
         },
         "failed 1"},
        {"the engine's scheduler",
         [] {
             VirtualClock clock;
             CaptureDevices devices(clock);
             TimedMidiEngine engine(clock, devices);
             RefusedThreadStarts refused;
             return QString("init %1").arg(engine.init(true, {}, nullptr));
         },
         "init 0"},
        {"the media framework's first start",
         [] {
             bool started = false;
             LazyMediaBackend backend([&started] { started = true; },
                                      [] { return std::unique_ptr<MediaBackend>(); });
             RefusedThreadStarts refused;
             QString answer = "none";
             backend.open(QUrl::fromLocalFile("/tmp/song.mp3"), false,
                          [&answer](bool loaded, const QString &) {
                              answer = loaded ? "loaded" : "refused";
                          });
             deliverUntil([&answer] { return answer != "none"; });
             return QString("%1, unavailable %2, started %3")
                 .arg(answer)
                 .arg(backend.unavailable())
                 .arg(started);
         },
         "refused, unavailable 1, started 0"},
        {"a capture of the performance",
         [] {
             CaptureRig capture;
             RefusedThreadStarts refused;
             const bool started = capture.cap->CaptureSequence(QString());
             capture.deliver();
             return QString("started %1, errors %2")
                 .arg(started)
                 .arg(capture.errors.empty() ? 0 : capture.errors.front());
         },
         "started 0, errors 2911"},
        {"the song list's count of its rows",
         [] {
             ProgramRig rig;
             const QString database = rig.writeDatabase({{"One", "one.kar"}});
             SourceIdReader reader;
             RefusedThreadStarts refused;
             qsizetype ids = -1;
             reader.start(
                 {database, "SELECT ID FROM [All Songs]", "[ID]", "", "SELECT ID FROM [All Songs]"},
                 [&ids](SourceIdReader::Result result) { ids = qsizetype(result.ids.size()); });
             deliverUntil([&ids] { return ids >= 0; });
             return QString("rows %1").arg(ids);
         },
         "rows 1"},
        {"a karaoke song on a share, played", [] { return playedFromAShare("song.kar", "MThd"); },
         GetMessageText(MessageNumber::SongCannotOpen).arg(eagain).arg(1003)},
        {"a media song on a share, played",
         [] { return playedFromAShare("song.mp3", QByteArray(1000, '\0')); },
         "Error: " + GetMessageText(MessageNumber::MediaNotPlayable)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.caller);
        EXPECT_EQ(row.answer().toStdString(), row.expected.toStdString());
    }
}
