#include "playback/media/MediaSongLook.h"

#include "core/ZelUtilities.h"
#include "platform/guarded/GuardedLook.h"
#include "platform/guarded/SongFileStatus.h"
#include "playback/media/LrcLyrics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <mutex>

namespace {

// `path` itself, or else a file of its folder whose name differs only in letter case.
QString findLyricFile(const QString &path)
{
    if (SongFileStatus::unguarded(path).isFile())
        return path;
    const QString name = FileNameOfPath(path);
    const QDir folder(FolderOfPath(path).isEmpty() ? QStringLiteral(".") : FolderOfPath(path));
    for (const QString &entry : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    }
    return QString();
}

void readLyricFile(const QString &song, MediaSongFiles &files,
                   const std::function<void(const QString &)> &lookingAt)
{
    if (lookingAt)
        lookingAt(song + QStringLiteral(".LRC"));
    QString path = findLyricFile(song + QStringLiteral(".LRC"));
    if (path.isEmpty())
        path = findLyricFile(song.left(song.size() - GetExtension(song).size()) +
                             QStringLiteral("LRC"));
    if (path.isEmpty())
        return;
    if (lookingAt)
        lookingAt(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return; // nothing read: the credits show
    files.lyricPath = path;
    files.lyricBytes = file.read(LrcLyrics::MaxFileBytes);
    files.lyricComplete = file.error() == QFileDevice::NoError;
}

// The file a look on the pool is at, for the look's caller to name should it be given up.
class LookingAt {
public:
    void set(const QString &file)
    {
        const std::lock_guard lock(m_mutex);
        m_file = file;
    }
    QString get() const
    {
        const std::lock_guard lock(m_mutex);
        return m_file;
    }

private:
    mutable std::mutex m_mutex;
    QString m_file;
};

} // namespace

MediaSongFiles MediaSongFiles::lookAt(const QString &path,
                                     const std::function<void(const QString &)> &lookingAt)
{
    MediaSongFiles files;
    if (lookingAt)
        lookingAt(path);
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
        readLyricFile(path, files, lookingAt);
    return files;
}

void MediaSongLook::start(const QString &path, Answer answer)
{
    const bool started = m_call.start([path, answer] {
        // The pool's thread owns what it finds: a look given up finishes later into nothing.
        auto found = std::make_shared<MediaSongFiles>();
        auto at = std::make_shared<LookingAt>();
        MediaSongFiles files;
        if (GuardedLook::run(QFile::encodeName(path), [found, at, path] {
                *found = MediaSongFiles::lookAt(path, [at](const QString &file) { at->set(file); });
            })) {
            files = *found;
        } else {
            files.song = MediaSongFiles::Song::Unanswered;
            files.unansweredFile = at->get();
        }
        return std::function<void()>([answer, files] { answer(files); });
    });
    if (started)
        return;
    // No thread to spare: the song cannot be looked at, and is not played.
    MediaSongFiles refused;
    refused.song = MediaSongFiles::Song::Unanswered;
    answer(refused);
}
