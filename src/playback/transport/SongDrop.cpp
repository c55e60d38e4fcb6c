#include "playback/transport/SongDrop.h"

#include "core/FilesNotPlayed.h"
#include "core/ZelUtilities.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "platform/guarded/SongFileStatus.h"
#include "platform/ui/Beeper.h"

#include <QDir>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace {
bool knownType(const QString &path)
{
    return GetFileType(path, false) != 0;
}

bool nothingPlaysOrWaits()
{
    return bookedSongs() == 0 && !sharedState().player.Playing;
}

// A list of local files (possibly empty) rather than web addresses.
bool isFileList(const QMimeData &data)
{
    if (!data.hasUrls())
        return false;
    const QList<QUrl> urls = data.urls();
    return urls.isEmpty() ||
           std::any_of(urls.begin(), urls.end(), [](const QUrl &u) { return u.isLocalFile(); });
}
} // namespace

SongDrop::SongDrop(std::function<void(const SongRequest &)> PlaySong)
    : m_PlaySong(std::move(PlaySong))
{
}

// A file manager offers its files as a list and as text together: the list is used, so that
// several files are booked rather than read as one name.
void SongDrop::Form_OLEDragDrop(const QMimeData *data)
{
    if (!data)
        return;
    if (isFileList(*data))
        return dropFileList(*data);
    if (!data->hasText())
        return;
    // Only a text that is a path is said to be a file of a type that is not played.
    const QString named = pathOfText(data->text());
    if (QDir::isAbsolutePath(named) && !knownType(named)) {
        TellTypesNotPlayed({named});
        return;
    }
    // Looked at away from the window: a server that stopped answering does not hold it.
    m_textLook.start([this, text = data->text()] {
        const QString path = songFileOfText(text);
        return std::function<void()>([this, path] {
            if (!path.isEmpty())
                playOrBook(path, nothingPlaysOrWaits());
        });
    });
}

void SongDrop::dropFileList(const QMimeData &data)
{
    const QList<QUrl> urls = data.urls();
    if (urls.isEmpty()) {
        Beeper::instance().beep();
        return;
    }
    QStringList others;
    for (const QUrl &url : urls) {
        const QString path = url.toLocalFile();
        if (!url.isLocalFile())
            continue;
        if (!knownType(path)) {
            others << path;
            continue;
        }
        // The first refused booking drops the rest of the list.
        if (!playOrBook(path, urls.size() == 1 && nothingPlaysOrWaits()))
            break;
    }
    TellTypesNotPlayed(others);
}

bool SongDrop::playOrBook(const QString &path, bool playAtOnce)
{
    if (playAtOnce) {
        if (m_PlaySong)
            m_PlaySong(SongRequest::ofFile(path, SongRequest::Origin::Drop));
        return true;
    }
    LibraryServices *library = neighbours().library;
    return library && library->BookSong(true, path);
}

QString SongDrop::pathOfText(const QString &text)
{
    QString name = text;
    // A single line may come with its line end.
    while (name.endsWith(QLatin1Char('\n')) || name.endsWith(QLatin1Char('\r')))
        name.chop(1);
    if (name.isEmpty() || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return {};
    if (name.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
        const QUrl url(name);
        if (!url.isValid() || !url.isLocalFile())
            return {};
        name = url.toLocalFile();
    }
    return name;
}

QString SongDrop::songFileOfText(const QString &text)
{
    const QString name = pathOfText(text);
    if (name.isEmpty() || !knownType(name))
        return {};
    // With the guard of a song's read: a server that stopped answering is not asked again.
    return SongFileStatus::of(name).isFile() ? name : QString();
}
