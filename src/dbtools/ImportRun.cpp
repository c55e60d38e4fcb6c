/*
 * Imports the checked files of the scan into the songs table inside one transaction, which is
 * committed and reopened every CommitEveryMs. Each row is either imported, already present
 * (DuplicateKey) or failed. Present and failed rows are unchecked, so the summary counts only
 * imported entries. A failure outside a single row throws FatalError, which stops the loop,
 * commits what was saved and shows a box.
 */
#include "dbtools/ImportRun.h"

#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "platform/ui/MessageBoxes.h"

#include <QElapsedTimer>

namespace {

constexpr int NameLength = 50;

QVariant boxValue(const QString &text)
{
    // An empty text box stores a null, not an empty string.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A failure outside a single row: the import stops.
struct FatalError {
    DbError error;
};

} // namespace

ImportRun::ImportRun(DbConnection &db, ImportScan &scan, CheckListModel &files, LyricReader reader)
    : m_db(db), m_scan(scan), m_files(files), m_reader(std::move(reader))
{
}

QString ImportRun::songName(int i, int folder) const
{
    QString file = m_files.text(i);
    // In subfolder mode the entry's text starts with its folder's path, which is cut off along
    // with its separator.
    if (m_scan.SubFolders)
        file = file.mid(AddBackslash(m_scan.folderPath(folder)).size());
    // A name without a dot is kept whole.
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    // Only the last extension is removed: "Hit.mid.kar" gives "Hit.mid".
    if (dot >= 0)
        file.truncate(dot);
    return file.left(NameLength);
}

DbError ImportRun::importOne(int i, AllSongsTable &table, int &lastFolder)
{
    const QString path = m_scan.filePath(i);
    const QString listed = path.trimmed();
    // The insert refuses a stored path itself (3022); a seek first only saves reading the
    // file for the lyric check, or finds the row of a path stored without its blanks.
    if ((LyricCheck && m_reader) || listed != path) {
        AllSongsTable::Found found;
        if (DbError e = table.seek(listed, found))
            throw FatalError{e};
        if (found.match)
            return {DbError::DuplicateKey, {}};
    }

    if (m_scan.SubFolders) {
        // Author and category are recomputed only when the folder differs from the previous
        // imported entry.
        const int f = m_files.entry(i).data;
        if (f != lastFolder) {
            lastFolder = f;
            ImportScan::AuthorCategoryFromFolder(m_scan.folderPath(f), Author, Category);
            if (folderChanged)
                folderChanged(Author, Category);
        }
    }
    AllSongsTable::NewRow row;
    row.author = boxValue(Author);
    row.category = boxValue(Category);
    row.codes = boxValue(Codes);
    row.name = songName(i, lastFolder);
    row.midiFile = path;
    if (LyricCheck && m_reader) {
        const LyricCheckResult info = m_reader(row.midiFile, true, true);
        if (info.HasLyrics != 0) {
            ++karaoke;
            // A file with lyrics gets "K" in front of its codes; empty codes become "K".
            row.codes = QStringLiteral("K") + row.codes.toString();
        }
    }
    // The insert itself reports a path that is already stored, as DuplicateKey.
    return table.addNew(row);
}

bool ImportRun::run()
{
    AllSongsTable table(m_db);
    // -1 matches no folder, so the first entry always sets author and category.
    int lastFolder = -1;
    QElapsedTimer sinceCommit;
    sinceCommit.start();
    const int entries = m_files.count();
    try {
        if (DbError e = m_db.begin())
            throw FatalError{e};
        for (int i = 0; i < entries; ++i) {
            if (!m_files.isChecked(i))
                continue;
            const DbError e = importOne(i, table, lastFolder);
            if (e.number == DbError::DuplicateKey) {
                // Unchecking both present and failed entries leaves checkedCount equal to the
                // imported ones after a full run.
                m_files.setChecked(i, false);
                ++present;
            } else if (e) {
                m_files.setChecked(i, false);
                ++failed;
                MessageBoxes::instance().show(
                    QStringLiteral("Error on \"") + m_scan.filePath(i) + QStringLiteral("\"\r\r") +
                        QString::number(e.number) + QStringLiteral("  ") + e.description,
                    QString(), MessageBoxes::Exclamation, MessageBoxes::Ok, true);
            } else {
                ++imported;
            }
            // The periodic commit keeps the rows saved so far when a later step throws.
            if (sinceCommit.hasExpired(CommitEveryMs)) {
                sinceCommit.restart();
                if (DbError c = m_db.commit())
                    throw FatalError{c};
                if (DbError b = m_db.begin())
                    throw FatalError{b};
            }
            if (progress)
                progress(i);
        }
        if (DbError c = m_db.commit())
            throw FatalError{c};
    } catch (const FatalError &fatal) {
        // Rows saved before the failure stay.
        m_db.commit();
        MessageBoxes::instance().show(QStringLiteral("Error on DB update:\r") +
                                          QString::number(fatal.error.number) +
                                          QStringLiteral(" ") + fatal.error.description,
                                      QString(), MessageBoxes::Exclamation, MessageBoxes::Ok, true);
        return false;
    }
    return true;
}

QString ImportRun::summary() const
{
    // After a complete run, checkedCount is the number imported; present and failed counts follow
    // on their own lines only when nonzero.
    QString text = QString::number(m_files.checkedCount()) + GetMessageText(846);
    if (present > 0)
        text += QStringLiteral("\r") + QString::number(present) + GetMessageText(847);
    if (failed > 0)
        text += QStringLiteral("\r") + QString::number(failed) + GetMessageText(848);
    return text;
}
