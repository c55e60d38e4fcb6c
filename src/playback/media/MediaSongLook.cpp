#include "playback/media/MediaSongLook.h"

#include "core/ZelUtilities.h"
#include "platform/guarded/BlockingCallPool.h"
#include "platform/guarded/GuardedLook.h"
#include "platform/guarded/SongFileStatus.h"
#include "platform/guarded/StallFreeMounts.h"
#include "playback/media/LrcLyrics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <mutex>

namespace {

// `path` itself, or else a file of its folder whose name differs only in letter case.
QString findLyricFile(const QString &path)
{
    if (QFileInfo(path).isFile())
        return path;
    const QString name = FileNameOfPath(path);
    const QDir folder(FolderOfPath(path).isEmpty() ? QStringLiteral(".") : FolderOfPath(path));
    for (const QString &entry : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    }
    return QString();
}

void readLyricFile(const QString &song, MediaSongFiles &files)
{
    QString path = findLyricFile(song + QStringLiteral(".LRC"));
    if (path.isEmpty())
        path = findLyricFile(song.left(song.size() - GetExtension(song).size()) +
                             QStringLiteral("LRC"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return; // nothing read: the credits show
    files.lyricPath = path;
    files.lyricBytes = file.read(LrcLyrics::MaxFileBytes);
    files.lyricComplete = file.error() == QFileDevice::NoError;
}

} // namespace

MediaSongFiles MediaSongFiles::lookAt(const QString &path)
{
    MediaSongFiles files;
    const SongFileStatus status = SongFileStatus::unguarded(path);
    if (status.kind == SongFileStatus::Kind::Missing) {
        if (status.nameNotUtf8)
            files.song = Song::NameNotUtf8;
        return files;
    }
    // A pipe or a device is never read: a pipe would hold its reader for as long as its writer
    // holds it open.
    if (!status.isFile()) {
        files.song = Song::NotAFile;
        return files;
    }
    files.song = Song::File;
    files.tags = Mp3Tags::read(path);
    if (!(files.tags.hasLyrics))
        readLyricFile(path, files);
    return files;
}

// Where a look on the pool hands its answer over: to the window's thread while the look waited
// for is still the one that asked.
struct MediaSongLook::Mailbox {
    std::mutex mutex;
    QObject *context = nullptr; // null once the look has gone
    quint64 current = 0;
};

MediaSongLook::MediaSongLook() : m_mailbox(std::make_shared<Mailbox>())
{
    m_mailbox->context = &m_context;
}

MediaSongLook::~MediaSongLook()
{
    const std::lock_guard lock(m_mailbox->mutex);
    m_mailbox->context = nullptr;
}

void MediaSongLook::start(const QString &path, Answer answer)
{
    quint64 look = 0;
    {
        const std::lock_guard lock(m_mailbox->mutex);
        look = ++m_mailbox->current;
    }
    m_answer = std::move(answer);
    if (StallFreeMounts::all()) {
        deliver(look, MediaSongFiles::lookAt(path));
        return;
    }
    auto lookThere = [mailbox = m_mailbox, self = this, look, path] {
        // The pool's thread owns what it finds: a look given up finishes later into nothing.
        auto found = std::make_shared<MediaSongFiles>();
        MediaSongFiles files;
        if (GuardedLook::run(QFile::encodeName(path),
                             [found, path] { *found = MediaSongFiles::lookAt(path); }))
            files = *found;
        else
            files.song = MediaSongFiles::Song::Unanswered;
        const std::lock_guard lock(mailbox->mutex);
        if (!mailbox->context || mailbox->current != look)
            return;
        // Runs only while the context, and so the look, is there.
        QMetaObject::invokeMethod(
            mailbox->context, [self, look, files] { self->deliver(look, files); },
            Qt::QueuedConnection);
    };
    if (BlockingCallPool::instance().start(lookThere).valid())
        return;
    // No thread to spare: the song cannot be looked at, and is not played.
    MediaSongFiles refused;
    refused.song = MediaSongFiles::Song::Unanswered;
    deliver(look, refused);
}

void MediaSongLook::cancel()
{
    {
        const std::lock_guard lock(m_mailbox->mutex);
        ++m_mailbox->current;
    }
    m_answer = {};
}

void MediaSongLook::deliver(quint64 look, const MediaSongFiles &files)
{
    {
        const std::lock_guard lock(m_mailbox->mutex);
        if (look != m_mailbox->current)
            return;
    }
    Answer answer = std::move(m_answer);
    m_answer = {};
    if (answer)
        answer(files);
}
