/*
 * Applies one chosen action to one song of a duplicate group. The song is looked up in [All Songs]
 * by its stored path; then its codes get the given text appended, or its row is deleted, with the
 * file moved to the trash or the backup first for those two actions. Only when that succeeds is
 * the song's work row removed from [DUP_DONTUSEIT]. Files that stay in place are counted in a
 * Tally that report shows once, and database errors are shown here and returned as Failed.
 */
#include "dbtools/duplicates/DuplicateActions.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "dbtools/DbEngine.h"
#include "dbtools/DbErrorBox.h"
#include "dbtools/SongFileActions.h"
#include "platform/ui/MessageBoxes.h"

#include <QFileInfo>

DuplicateActions::DuplicateActions(Database &db, SongFileActions &files)
    : m_db(db), m_files(files), m_songs(db.songs().connection())
{
}

DbError DuplicateActions::deleteWorkRow(qint64 rowid)
{
    return m_db.songs().connection().exec(
        QStringLiteral("DELETE FROM [DUP_DONTUSEIT] WHERE rowid = ?"), {rowid});
}

DuplicateActions::Result DuplicateActions::removeFile(Code code, const QString &path,
                                                      const QString &keptFile,
                                                      const QStringList &staying, Tally &tally)
{
    // A file already gone counts as removed, so the row can still go.
    if (!QFileInfo::exists(path))
        return Result::Treated; // nothing left to remove
    for (const QString &other : staying) {
        if (m_files.sameFile(path, other))
            return Result::Treated; // a staying song uses this very file: only the row goes
    }
    // The bytes are compared with the spared song's file; a mismatch keeps both the file and the
    // row.
    if (!m_files.sameContent(path, keptFile)) {
        ++tally.differ;
        return Result::FileKept;
    }
    // A nonzero result from either move counts as a failure.
    const long result = code == TrashFile ? m_files.moveToTrash(path) : m_files.moveToBackup(path);
    if (result != 0) {
        ++tally.failed;
        return Result::FileKept;
    }
    return Result::Treated;
}

DuplicateActions::Result DuplicateActions::apply(Code code, const QString &codesText,
                                                 const DuplicateSong &song, const QString &keptFile,
                                                 const QStringList &staying, Tally &tally)
{
    // None changes nothing; FileKept tells the caller the song and its work row stay.
    if (code == None)
        return Result::FileKept;
    AllSongsTable::Found found;
    if (DbError e = m_songs.seek(song.midiFile, found)) {
        ShowDbError(e);
        return Result::Failed;
    }
    if (!found.match) {
        MessageBoxes::instance().show(QStringLiteral("Some problem on DB Seek"), QString());
        return Result::NotFound;
    }
    DbError e;
    if (code == SetCodes) {
        const QString codes = found.codes.toString();
        // Appends only when the text is absent: codes "AB" with codesText "E" becomes "ABE", and a
        // second run finds "E" and writes nothing; null codes give an empty string, so the result
        // is just codesText.
        if (found.codes.isNull() || !codes.contains(codesText))
            e = m_songs.updateCodes(found.id, codes + codesText);
    } else {
        if (code == TrashFile || code == BackupFile) {
            const Result file = removeFile(code, song.midiFile, keptFile, staying, tally);
            if (file != Result::Treated)
                return file;
        }
        e = m_songs.deleteRow(found.id);
    }
    // The work row goes only after the song's change succeeded; for SetCodes with the text already
    // present it goes without any update.
    if (!e)
        e = deleteWorkRow(song.rowid);
    if (e) {
        ShowDbError(e);
        return Result::Failed;
    }
    return Result::Treated;
}

void DuplicateActions::report(const Tally &tally)
{
    if (!tally.any())
        return;
    MessageBoxes::instance().show(
        GetMessageText(MessageNumber::DuplicateFilesKept).arg(tally.differ).arg(tally.failed),
        QString(), MessageBoxes::Exclamation, MessageBoxes::Ok, true);
}
