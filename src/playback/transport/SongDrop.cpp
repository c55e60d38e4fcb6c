#include "playback/transport/SongDrop.h"

#include "core/ZelUtilities.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "platform/ui/Beeper.h"

#include <QFileInfo>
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
    const QString path = songFileOfText(data->text());
    if (!path.isEmpty())
        playOrBook(path, nothingPlaysOrWaits());
}

void SongDrop::dropFileList(const QMimeData &data)
{
    const QList<QUrl> urls = data.urls();
    if (urls.isEmpty()) {
        Beeper::instance().beep();
        return;
    }
    for (const QUrl &url : urls) {
        const QString path = url.toLocalFile();
        if (!url.isLocalFile() || !knownType(path))
            continue;
        // The first refused booking drops the rest of the list.
        if (!playOrBook(path, urls.size() == 1 && nothingPlaysOrWaits()))
            return;
    }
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

QString SongDrop::songFileOfText(const QString &text)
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
    const QFileInfo info(name);
    if (!info.exists() || !info.isFile() || !knownType(name))
        return {};
    return name;
}
