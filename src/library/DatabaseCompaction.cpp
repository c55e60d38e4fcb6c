/*
 * Runs "repair and compact" from the library window. The chosen file must end in .zdb and must not
 * be the library's open database. DatabaseFile::compact then does the work under an
 * application-modal progress window. Its callback runs events and reports whether Cancel was
 * pressed. Each refusal and each failure gets its own message box afterwards, while a cancellation
 * shows nothing.
 */
#include "library/DatabaseCompaction.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/SharedState.h"
#include "library/DatabaseFile.h"
#include "library/frmDataGrid.h"
#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>

namespace {

// How often the progress window gets to run its events while the database engine works.
constexpr int StepMilliseconds = 50;

// Compared through canonical paths, so a link or a relative path to the open database counts as
// the same file. A missing file gives an empty path and never matches.
bool sameFile(const QString &a, const QString &b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

void DatabaseCompaction::CompactDatabaseFile()
{
    auto &boxes = MessageBoxes::instance();
    const QString file = m_window.dialogs().openFile(m_window.databaseFileRequest(1152));
    if (file.isEmpty())
        return;
    // Only the name's ending is checked, in any case, so "Songs.ZDB" passes.
    if (!file.endsWith(QStringLiteral(".zdb"), Qt::CaseInsensitive)) {
        boxes.show(GetMessageText(1138), QString(), MessageBoxes::Exclamation, MessageBoxes::Ok,
                   true);
        return;
    }
    QCoreApplication::processEvents();
    if (sameFile(file, sharedState().library.DatabaseName)) {
        boxes.show(QStringLiteral("Database ") + file + QStringLiteral("\rin use!!"), QString());
        return;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The range 0..0 makes a busy indicator without steps, and a minimum duration of 0 shows it at
    // once.
    QProgressDialog progress(
        GetMessageText(MessageNumber::CompactingDatabase).arg(QFileInfo(file).fileName()),
        GetMessageText(654), 0, 0, &m_window);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    DatabaseFile &database = m_window.databaseFile();
    const DbError error = database.compact(file, [&] {
        // However often the engine calls back, events run at most once every StepMilliseconds.
        if (sinceEvents.elapsed() >= StepMilliseconds) {
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        if (onProgress)
            onProgress(progress);
        // True asks compact to stop. A stop that comes back as Cancelled shows no message.
        return progress.wasCanceled();
    });
    // The progress window is closed before any message box opens.
    progress.reset();
    QApplication::restoreOverrideCursor();
    // Refusals that leave the file as it was, each with its own message.
    const int refusal = error.number == DatabaseFile::InUse ? MessageNumber::DatabaseOpenElsewhere
                        : error.number == DatabaseFile::AlreadyCompacting
                            ? MessageNumber::DatabaseBeingCompacted
                            : 0;
    // Any other error shows message 1154 with the error number and description. Success shows
    // nothing.
    if (refusal)
        boxes.show(GetMessageText(refusal).arg(file), QString(), MessageBoxes::Exclamation);
    else if (error && error.number != DatabaseFile::Cancelled)
        boxes.show(GetMessageText(1154) + QLatin1Char('\r') + GetMessageText(689) +
                       QString::number(error.number) + QLatin1Char('\r') + error.description,
                   QString());
}
