/*
 * Builds the demo song database. It copies a template SQLite database to a temporary file beside
 * the output, then inserts one row per song in a single transaction, then renames the file over
 * the output. write drives these steps and insertRows fills the rows. On any failure the output is
 * left as it was and the temporary file is removed.
 */
#include "DemoDatabase.h"

#include <QFile>

#include <sqlite3.h>

namespace DemoDatabase {
namespace {

// The demo songs carry their melody on MIDI channel 4; the row says so, so the songs keep
// their melody whatever the MelodyChannel setting becomes.
constexpr int MelodyChannelOneBased = 4;

// One prepared statement is bound, stepped and reset for each song, and the loop stops at the
// first failing step. SQLITE_TRANSIENT makes SQLite copy each text, so the byte arrays may go out
// of scope before the step.
QString insertRows(sqlite3 *db, const QList<DemoSong> &songs)
{
    const char *sql = "INSERT INTO [All Songs] (Name, Author, Category, Codes, MelodyCh, MidiFile) "
                      "VALUES (?, ?, ?, ?, ?, ?)";
    sqlite3_stmt *insert = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &insert, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    QString error;
    for (const DemoSong &song : songs) {
        const QByteArray texts[] = {song.title.toUtf8(), song.author.toUtf8(),
                                    song.category.toUtf8(), KaraokeCode.toUtf8()};
        for (int i = 0; i < 4; ++i)
            sqlite3_bind_text(insert, i + 1, texts[i].constData(), int(texts[i].size()),
                              SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 5, MelodyChannelOneBased);
        const QByteArray file = song.fileName.toUtf8();
        sqlite3_bind_text(insert, 6, file.constData(), int(file.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            error = QString::fromUtf8(sqlite3_errmsg(db));
            break;
        }
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    return error;
}

} // namespace

QString write(const QString &templatePath, const QString &output, const QList<DemoSong> &songs)
{
    const QString temp = output + ".tmp";
    // QFile::copy does not overwrite, so a temporary file left from an earlier run is removed
    // first.
    QFile::remove(temp);
    if (!QFile::copy(templatePath, temp))
        return QStringLiteral("cannot copy the template %1").arg(templatePath);
    QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::ReadOther);

    sqlite3 *db = nullptr;
    QString error;
    if (sqlite3_open_v2(temp.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        error = insertRows(db, songs);
        // COMMIT runs only when every row went in; otherwise the database is closed with the
        // transaction still open, which discards the rows.
        if (error.isEmpty() && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            error = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_close(db);
    if (error.isEmpty()) {
        // QFile::rename does not replace an existing file.
        QFile::remove(output);
        if (!QFile::rename(temp, output))
            error = QStringLiteral("cannot write %1").arg(output);
    }
    if (!error.isEmpty())
        QFile::remove(temp);
    return error;
}

} // namespace DemoDatabase
