/*
 * Handles texts handed over by other copies. lblDDE_Change splits each text, reports unknown-type
 * names at once and queues the rest in m_waiting. lookAtNext takes one queued text to m_look,
 * whose work builds a SongFileStatus per path and returns the step that books them and looks at
 * the next text; book then books the files and reports the rest in status panel 2. Only lookAtNext
 * starts work, and every finished text calls it again, so texts are handled one at a time in
 * arrival order.
 */
#include "core/commandline/HandedOverSongs.h"

#include "core/FilesNotPlayed.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/commandline/CommandLine.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "platform/guarded/ReadTimeLimit.h"
#include "platform/ui/Beeper.h"

#include <QApplication>

void HandedOverSongs::lblDDE_Change(const QString &item)
{
    QStringList known;
    QStringList others;
    for (const QString &name : CommandNames(WithoutQueuePrefix(item)))
        (GetFileType(name, false) != 0 ? known : others) << name;
    TellTypesNotPlayed(others);
    if (known.isEmpty())
        return;
    m_waiting << known;
    lookAtNext();
}

void HandedOverSongs::lookAtNext()
{
    // While a look runs, a new text stays queued; the finished look's continuation picks it up.
    if (m_look.busy() || m_waiting.isEmpty())
        return;
    const QStringList paths = m_waiting.takeFirst();
    // paths is captured by value, so the work keeps its own list after takeFirst removed it from
    // the queue.
    const bool started = m_look.start([this, paths] {
        QList<SongFileStatus> found;
        for (const QString &path : paths)
            found << SongFileStatus::of(path);
        return std::function<void()>([this, paths, found] {
            book(paths, found);
            lookAtNext();
        });
    });
    // If starting failed, every path is marked Unanswered and so reported; lookAtNext then moves
    // on, recursing once per queued text while starting keeps failing.
    if (started)
        return;
    // No thread to look with: none of them can be found there.
    book(paths, QList<SongFileStatus>(paths.size(), {SongFileStatus::Kind::Unanswered, 0}));
    lookAtNext();
}

void HandedOverSongs::book(const QStringList &paths, const QList<SongFileStatus> &found)
{
    LibraryServices *library = neighbours().library;
    QStringList unanswered;
    QStringList notUtf8;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // found must hold one status per path, in the same order; after a refused booking the
    // remaining paths are neither booked nor reported.
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const SongFileStatus &file = found[i];
        if (file.kind == SongFileStatus::Kind::Unanswered)
            unanswered << paths[i];
        else if (file.nameNotUtf8)
            notUtf8 << FileNameOfPath(paths[i]);
        // A refused booking (a full queue, a question answered No) ends the text's bookings.
        else if (file.isFile() && library && !library->BookSong(true, paths[i]))
            break;
    }
    QApplication::restoreOverrideCursor();

    MainFrame *frame = neighbours().frame;
    if (notUtf8.isEmpty() && unanswered.isEmpty())
        return;
    // The beep sounds even when there is no frame to show the message.
    Beeper::instance().beep();
    if (!frame)
        return;
    if (!notUtf8.isEmpty())
        frame->setPanelText(
            2,
            GetMessageText(MessageNumber::FileNameNotUtf8).arg(notUtf8.join(QStringLiteral(", "))));
    // Both messages go to panel 2, so when both lists have names the unanswered message, written
    // last, is the one left shown.
    if (!unanswered.isEmpty()) {
        // Rounds the limit up to whole seconds, taking it as milliseconds: 2500 gives 3.
        const int seconds = (guardedReadTimeLimit() + 999) / 1000;
        frame->setPanelText(2, GetMessageText(MessageNumber::HandedOverNotAnswered)
                                   .arg(unanswered.join(QStringLiteral(", ")))
                                   .arg(seconds));
    }
}
