/*
 * Walks the songs of the library's record source in the grid's order, checks each song file
 * through the reader service, and lists in m_report the songs that get the lyric code or have a
 * problem. A problem can bring a restore offer, then a code, a row deletion, or the removal of the
 * file followed by that of its row. Writes open a transaction on demand, committed about every
 * CommitEveryMs and again by finish; a failing write stops the walk. The changed service hears
 * each change, with -1 when only the counters moved.
 */
#include "dbtools/check/DatabaseCheck.h"

#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/neighbours/SharedState.h"
#include "dbtools/DbErrorBox.h"
#include "dbtools/SongFileActions.h"
#include "library/RecordSource.h"
#include "library/SongBackups.h"
#include "library/SongFields.h"
#include "platform/guarded/SongFileStatus.h"
#include "platform/ui/MessageBoxes.h"

#include <QElapsedTimer>

#include <unordered_map>

namespace {

constexpr size_t RowsPerPage = 500;
const QString CrLf = QStringLiteral("\r\n");

QString padded(const QString &notes)
{
    // Cuts or pads with spaces to exactly ErrorTextLength characters.
    return notes.left(LyricCheckResult::ErrorTextLength)
        .leftJustified(LyricCheckResult::ErrorTextLength, u' ');
}

LyricCheckResult problem(int error, const QString &notes)
{
    LyricCheckResult result;
    result.ErrorCode = qint16(error);
    result.ErrorText = padded(notes);
    return result;
}

// Codes are compared without regard to case, so a code typed in lower case is found again.
bool hasCode(const QVariant &codes, const QString &code)
{
    // A substring test: code "k" is found in "AKB". Null codes never hold a code.
    return !codes.isNull() && codes.toString().toUpper().contains(code.toUpper());
}

MessageBoxes::Answer ask(const QString &text, MessageBoxes::Buttons buttons,
                         MessageBoxes::Answer defaultButton = MessageBoxes::Answer(0))
{
    MessageBoxes::Box box;
    box.text = text;
    box.icon = MessageBoxes::Exclamation;
    box.buttons = buttons;
    box.defaultButton = defaultButton;
    box.foreground = true;
    return MessageBoxes::instance().show(box);
}

} // namespace

DatabaseCheck::DatabaseCheck(Services services) : m_services(std::move(services)) {}

QString DatabaseCheck::progressText() const
{
    return QStringLiteral("%1/%2").arg(m_processed).arg(m_total);
}

bool DatabaseCheck::readSongs(RecordSource &source, std::vector<Song> &songs)
{
    SongTableModel &model = source.model();
    m_db = source.database();
    m_table = model.songTable();
    const SongColumns &have = model.columns();
    // Without ID and MidiFile nothing can be matched or checked, so the walk fails before any
    // read.
    if (!m_db || !have.has(SongField::ID) || !have.has(SongField::Midifile)) {
        ShowDbError({DbError::MissingField, QStringLiteral("The rows have no ID or MidiFile.")});
        return false;
    }
    // Only the columns the walk uses, as the source names them.
    QStringList columns;
    // ID comes first, so columns.first() is the key column handed to readSourceRows.
    for (SongField field :
         {SongField::ID, SongField::Midifile, SongField::Name, SongField::Author, SongField::Codes})
        if (have.has(field))
            columns << model.columnName(have[field]);

    std::vector<qint64> ids;
    if (DbError e = model.allSongIds(ids)) {
        ShowDbError(e);
        return false;
    }

    std::vector<Song> read;
    read.reserve(ids.size());
    std::unordered_map<qint64, size_t> readAt;
    readAt.reserve(ids.size());
    // Pages of RowsPerPage ids: with 1234 ids the reads cover 0-499, 500-999 and 1000-1233.
    for (size_t start = 0; start < ids.size(); start += RowsPerPage) {
        const std::vector<qint64> page(ids.begin() + qsizetype(start),
                                       ids.begin() +
                                           qsizetype(std::min(ids.size(), start + RowsPerPage)));
        ResultTable rows;
        if (DbError e =
                m_db->readSourceRows(source.recordSource(), columns.first(), page, rows, columns)) {
            ShowDbError(e);
            return false;
        }
        const SongColumns c = resolveSongColumns(rows.columnNames());
        for (qsizetype r = 0; r < rows.rowCount(); ++r) {
            Song s;
            s.id = rows.value(r, c[SongField::ID]).toLongLong();
            s.nullFile = rows.isNull(r, c[SongField::Midifile]);
            s.midiFile = rows.text(r, c[SongField::Midifile]);
            if (c.has(SongField::Name))
                s.name = rows.text(r, c[SongField::Name]).trimmed();
            if (c.has(SongField::Author))
                s.author = rows.text(r, c[SongField::Author]).trimmed();
            if (c.has(SongField::Codes))
                s.codes = rows.value(r, c[SongField::Codes]);
            // A row that comes back twice is kept once.
            if (readAt.emplace(s.id, read.size()).second)
                read.push_back(std::move(s));
        }
    }
    // In the grid's order; a row gone from the database since the grid read it is skipped.
    songs.reserve(ids.size());
    for (qint64 id : ids)
        if (auto it = readAt.find(id); it != readAt.end())
            songs.push_back(read[it->second]);
    return true;
}

LyricCheckResult DatabaseCheck::check(const Song &song, const Options &options)
{
    // A NULL MidiFile counts as a missing file, and the reader is not called.
    if (song.nullFile)
        return problem(MissingFileError, QStringLiteral("Midi file not found!"));
    LyricCheckResult result =
        m_services.reader(song.midiFile, options.countMeta, options.countWordBoxes);
    // A song file read without an error is a plain file with content: only a file the reader
    // refused, or one of a type it does not read, is looked at for what stands at its path.
    if (result.ErrorCode == 0 && GetFileType(song.midiFile, true) != 0)
        return result;
    // Looked at with the guard of the read: a song on a stalled server holds the walk no
    // longer than its read did (the server that did not answer it is not asked again).
    const SongFileStatus file = SongFileStatus::of(song.midiFile);
    // An existing file of size 0 is reported as empty, in place of the reader's result.
    if (file.isFile() && file.size == 0)
        return problem(EmptyFileError, QStringLiteral("Empty file: ") + CrLf + song.midiFile);
    // A folder or device under the song's path is no song file either; a file that did not
    // answer is not missing, and keeps the reader's verdict.
    if (!file.isFile() && file.kind != SongFileStatus::Kind::Unanswered) {
        // The counts are zeroed, so a missing file adds nothing to the lyric total.
        result.HasLyrics = result.MetaCount = result.WordBoxCount = 0;
        result.ErrorCode = MissingFileError;
    }
    return result;
}

void DatabaseCheck::notify(int reportIndex)
{
    if (m_services.changed)
        m_services.changed(*this, reportIndex);
}

void DatabaseCheck::note(int reportIndex, const QString &text)
{
    if (reportIndex < 0)
        return;
    m_report[size_t(reportIndex)].notes += text;
    notify(reportIndex);
}

bool DatabaseCheck::write(const std::function<DbError()> &statement)
{
    DbConnection &connection = m_db->connection();
    DbError error;
    // The first write after a commit opens the transaction; later writes join it.
    if (!connection.inTransaction())
        error = connection.begin();
    if (!error)
        error = statement();
    // m_error takes this statement's result; a failing write ends the walk as DbFailed, so this is
    // the error finish shows.
    m_error = error;
    return !error;
}

bool DatabaseCheck::commit()
{
    DbConnection &connection = m_db->connection();
    if (!connection.inTransaction())
        return true;
    if (DbError e = connection.commit()) {
        // A failed commit rolls back the rows written since the previous commit; an error recorded
        // earlier is kept in preference to this one.
        connection.rollback();
        if (!m_error)
            m_error = e;
        return false;
    }
    return true;
}

bool DatabaseCheck::setCode(Song &song, const QString &code)
{
    // A code already present, in any case, needs no write and counts as done.
    if (hasCode(song.codes, code))
        return true;
    // The new code goes in front: code "K" with codes "AB" gives "KAB"; null codes give just "K".
    const QString codes = code + song.codes.toString();
    if (!write([&] {
            return m_db->updateSongField(m_table, QStringLiteral("Codes"), codes, song.id);
        }))
        return false;
    // The in-memory codes change only after the write succeeds, so a later hasCode on this song
    // sees the new code.
    song.codes = codes;
    return true;
}

bool DatabaseCheck::deleteRow(const Song &song)
{
    bool &deleting = sharedState().library.RecordsDeleted;
    // RecordsDeleted is set while the delete runs and cleared afterwards, whatever the outcome.
    deleting = true;
    const bool done = write([&] { return m_db->deleteSong(m_table, song.id); });
    deleting = false;
    return done;
}

void DatabaseCheck::offerRestore(const Song &song, LyricCheckResult &result, int reportIndex)
{
    // The user is asked only when RestoreSongFromBackup with false returns true; the restore
    // itself goes through the files service.
    if (song.nullFile || !RestoreSongFromBackup(song.midiFile, false))
        return;
    const QString question = QStringLiteral("Midi file not found!") + CrLf + song.midiFile + CrLf +
                             QStringLiteral("Do you want restore it from backup folder ?");
    if (ask(question, MessageBoxes::YesNo) != MessageBoxes::Yes)
        return;
    // A copy that cannot be put back leaves the song a missing one.
    if (!m_services.files.restoreFromBackup(song.midiFile))
        return;
    // Clearing the code keeps run from passing the song on to handleProblem.
    result.ErrorCode = 0;
    note(reportIndex, QStringLiteral("Restored!"));
}

DatabaseCheck::Step DatabaseCheck::removeFile(Song &song, const LyricCheckResult &result,
                                              const Options &options, int reportIndex)
{
    const bool trash = options.problemAction == ProblemAction::TrashFile;
    // A missing file has nothing to move, so only its row is deleted.
    if (result.ErrorCode != MissingFileError) {
        const long failure = trash ? m_services.files.moveToTrash(song.midiFile)
                                   : m_services.files.moveToBackup(song.midiFile);
        // When the file cannot be moved, the row is kept and marked with problemCode instead, and
        // the failure is counted in m_failedFiles.
        if (failure != 0) {
            if (!setCode(song, options.problemCode))
                return Step::DbFailed;
            note(reportIndex, GetMessageText(1244) + options.problemCode);
            ++m_failedFiles;
            if (options.confirmProblems)
                ask((trash ? QStringLiteral("Cannot delete file!")
                           : QStringLiteral("Cannot move file on backup!")) +
                        CrLf + song.midiFile + CrLf + QStringLiteral("Now set 'Codes' to '") +
                        options.problemCode + QStringLiteral("' and not delete it from DB."),
                    MessageBoxes::Ok);
            return Step::Next;
        }
    }
    if (!deleteRow(song))
        return Step::DbFailed;
    note(reportIndex, GetMessageText(1243));
    return Step::Next;
}

DatabaseCheck::Step DatabaseCheck::handleProblem(Song &song, LyricCheckResult &result,
                                                 const Options &options, int reportIndex)
{
    const bool acting = options.problemAction != ProblemAction::None;
    QString notes = result.ErrorText;
    // When an action is chosen, the message gains the question text and is cut to ErrorTextLength
    // again.
    if (acting)
        notes = padded(notes.trimmed() + CrLf + CrLf + GetMessageText(1241));

    // Without confirmation every problem is acted on as if the answer were Yes.
    MessageBoxes::Answer answer = MessageBoxes::Yes;
    if (options.confirmProblems) {
        m_services.status(song.nullFile ? QString() : song.midiFile, progressText());
        // With an action the user can answer Yes, No (the default) or Cancel; without one the box
        // only informs.
        answer = acting ? ask(notes.trimmed(), MessageBoxes::YesNoCancel, MessageBoxes::No)
                        : ask(notes.trimmed(), MessageBoxes::Ok);
    }
    if (!acting || answer == MessageBoxes::No)
        return Step::Next;
    if (answer == MessageBoxes::Cancel)
        return Step::Cancelled;

    switch (options.problemAction) {
    case ProblemAction::SetCodes:
        // The note is written before the code, so it stands in the report even when the write
        // fails.
        note(reportIndex, GetMessageText(1244) + options.problemCode);
        return setCode(song, options.problemCode) ? Step::Next : Step::DbFailed;
    case ProblemAction::DeleteRow:
        if (!deleteRow(song))
            return Step::DbFailed;
        note(reportIndex, GetMessageText(1242));
        return Step::Next;
    case ProblemAction::TrashFile:
    case ProblemAction::BackupFile:
        return removeFile(song, result, options, reportIndex);
    case ProblemAction::None:
        break;
    }
    return Step::Next;
}

DatabaseCheck::Outcome DatabaseCheck::run(RecordSource &source, const Options &options)
{
    m_break = false;
    // Everything from a previous run is reset, and changed hears it with -1.
    m_processed = m_total = m_lyricSongs = m_problemSongs = m_failedFiles = 0;
    m_report.clear();
    m_error = {};
    notify(-1);

    std::vector<Song> songs;
    if (!readSongs(source, songs))
        return Outcome::Failed;
    m_total = int(songs.size());

    const bool tagLyrics = !options.lyricCode.isEmpty();
    const bool listProblems = options.problemAction != ProblemAction::None;
    QElapsedTimer sinceCommit;
    sinceCommit.start();
    for (Song &song : songs) {
        m_services.yield();
        ++m_processed;
        if (m_processed % StatusEvery == 0)
            m_services.status(song.midiFile, progressText());

        LyricCheckResult result = check(song, options);
        const bool lyrics = result.HasLyrics != 0;
        m_lyricSongs += lyrics ? 1 : 0;
        m_problemSongs += result.ErrorCode != 0 ? 1 : 0;
        notify(-1);

        int reportIndex = -1;
        // A report row is made for a song that gets the lyric code, or for any problem song when
        // an action is chosen.
        if ((tagLyrics && lyrics) || (listProblems && result.ErrorCode != 0)) {
            ReportRow row;
            row.number = int(m_report.size()) + 1;
            row.id = song.id;
            row.wordBoxes = result.WordBoxCount;
            row.metaCount = result.MetaCount;
            row.song = song.name + QStringLiteral(" - ") + song.author;
            row.error = result.ErrorCode;
            m_report.push_back(row);
            reportIndex = int(m_report.size()) - 1;
            notify(reportIndex);
        }

        Step step = Step::Next;
        // The lyric code, the restore offer and the problem handling run in this order, each only
        // while no database write has failed.
        if (tagLyrics && lyrics && !hasCode(song.codes, options.lyricCode)) {
            if (setCode(song, options.lyricCode))
                note(reportIndex, GetMessageText(1244) + options.lyricCode + QStringLiteral("  "));
            else
                step = Step::DbFailed;
        }
        if (step == Step::Next && result.ErrorCode == MissingFileError)
            offerRestore(song, result, reportIndex);
        if (step == Step::Next && result.ErrorCode != 0)
            step = handleProblem(song, result, options, reportIndex);

        // Commits at most once per CommitEveryMs: with songs done at 0.4, 0.8 and 1.2 seconds, the
        // commit follows the third.
        const bool commitDue = sinceCommit.hasExpired(CommitEveryMs);
        if (commitDue)
            sinceCommit.restart();
        if (step == Step::DbFailed || (commitDue && !commit()))
            return finish(Outcome::BrokenOff);
        // Cancel stops the walk but finishes it as Finished, keeping what was written.
        if (step == Step::Cancelled)
            break;
        m_services.yield();
        // An m_break set during the yield ends the walk after the current song is complete; it is
        // cleared for the next run.
        if (m_break) {
            m_break = false;
            return finish(Outcome::BrokenOff);
        }
    }
    return finish(Outcome::Finished);
}

// Commits what was saved; a database error met on the way is shown and ends the walk as
// broken off.
DatabaseCheck::Outcome DatabaseCheck::finish(Outcome outcome)
{
    // A failed commit here sets m_error only when none was recorded, and still turns a Finished
    // walk into BrokenOff.
    commit();
    if (!m_error)
        return outcome;
    ShowDbError(m_error);
    return Outcome::BrokenOff;
}
