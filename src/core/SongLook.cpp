/*
 * Wraps SongFileStatus::of with a status-bar notice in panel 1 while the look may wait on a
 * server. The two public calls differ only in whether a found file keeps the notice.
 */
#include "core/SongLook.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "platform/guarded/GuardedLook.h"

#include <QFile>

namespace {

SongFileStatus lookForSong(const QString &path, bool keepTextIfFound)
{
    MainFrame *frame = neighbours().frame;
    // With no frame, an empty path or a look that cannot wait, the status is taken without
    // touching the panel.
    if (!frame || path.isEmpty() || !GuardedLook::mayWaitOnAServer(QFile::encodeName(path)))
        return SongFileStatus::of(path);
    // Saved before the notice so that it can be put back after the look.
    const QString before = frame->panelText(1);
    frame->showPanelTextNow(
        1, GetMessageText(MessageNumber::LookingForSong).arg(FileNameOfPath(path)));
    const SongFileStatus status = SongFileStatus::of(path);
    // Restored unless playing and the path is a file.
    if (!(keepTextIfFound && status.isFile()))
        frame->setPanelText(1, before);
    return status;
}

} // namespace

SongFileStatus lookForSongToPlay(const QString &path)
{
    return lookForSong(path, true);
}

SongFileStatus lookForSongToReadAhead(const QString &path)
{
    return lookForSong(path, false);
}
