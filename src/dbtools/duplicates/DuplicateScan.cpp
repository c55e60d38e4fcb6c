/*
 * Builds and groups the duplicate work table. run opens the database and counts [All Songs]. It
 * then either reuses a recent work table through offerReuse, or drops the table and calls build,
 * and it ends by calling group. The scan's callbacks (yield, breakRequested, status, progress,
 * clock) are its only link to a window. build reads every song in ID order, stats and checksums
 * each file, and writes rows through one prepared WorkRowInsert inside one transaction, committed
 * only after the (Length, CRC) index exists. group walks the table sorted by key and collects one
 * DuplicateGroup for each key that has two rows or more.
 */
#include "dbtools/duplicates/DuplicateScan.h"

#include "core/ZelLocalize.h"
#include "dbtools/DbEngine.h"
#include "dbtools/DbErrorBox.h"
#include "dbtools/duplicates/ParamText.h"
#include "library/FileChecksum.h"
#include "platform/ui/MessageBoxes.h"

#include <QFile>
#include <QLocale>

#include <sqlite3.h>

#include <sys/stat.h>
#include <time.h>

namespace {

// Shown in place of a null name or author in the group list.
const QString NullShown = QStringLiteral("==========");
// build yields every 20 songs as well as at each percent step, so BREAK is seen even when one
// percent is many songs.
constexpr int BuildYieldEvery = 20;
// group writes its status only every 50 rows; progress is set on every row.
constexpr int GroupStatusEvery = 50;

// The one INSERT of the build, prepared once and run for every work row.
class WorkRowInsert {
public:
    // Holds a reference only: the connection must stay open until this object is gone, since the
    // destructor finalizes the statement against it.
    explicit WorkRowInsert(DbConnection &db) : m_db(db) {}
    // sqlite3_finalize does nothing on a null statement, so a failed or skipped prepare needs no
    // extra handling.
    ~WorkRowInsert() { sqlite3_finalize(m_statement); }

    DbError prepare()
    {
        // Nine placeholders, in the order of the QVariantList that build passes to insert.
        const char *sql = "INSERT INTO [DUP_DONTUSEIT] (ID, Name, Author, Param, Date, IDSongs, "
                          "MidiFile, Length, CRC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
        // A length of -1 lets SQLite read the SQL up to its terminating zero.
        if (sqlite3_prepare_v2(m_db.handle(), sql, -1, &m_statement, nullptr) != SQLITE_OK)
            return error();
        return {};
    }

    DbError insert(const QVariantList &values)
    {
        // Reset first so the statement can run again after the previous row's step; old bindings
        // stay, but all nine are bound again below.
        sqlite3_reset(m_statement);
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &v = values[i];
            // Only Int and LongLong bind as integers; every other type, the date text included,
            // binds as UTF-8 text.
            if (v.isNull()) {
                sqlite3_bind_null(m_statement, i + 1);
            } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
                sqlite3_bind_int64(m_statement, i + 1, v.toLongLong());
            } else {
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is
                // destroyed at the end of this loop pass.
                const QByteArray utf8 = v.toString().toUtf8();
                sqlite3_bind_text(m_statement, i + 1, utf8.constData(), int(utf8.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(m_statement) != SQLITE_DONE)
            return error();
        return {};
    }

private:
    // Reads the handle's latest error, so it must run right after the failing call, before
    // anything else uses that handle.
    DbError error() const
    {
        return dbErrorFromSqlite(sqlite3_extended_errcode(m_db.handle()),
                                 QString::fromUtf8(sqlite3_errmsg(m_db.handle())));
    }

    DbConnection &m_db;
    sqlite3_stmt *m_statement = nullptr;
};

// An empty name or author is stored as "_" so that it shows; null stays null.
QVariant workText(const QVariant &value)
{
    if (value.isNull())
        return {};
    const QString text = value.toString();
    // Only a truly empty text becomes "_": "  " stays "  ", since nothing is trimmed here.
    return text.isEmpty() ? QStringLiteral("_") : text;
}

// A song file as one stat sees it, links followed. The modification time is local ISO text as
// QDateTime writes it, made with localtime_r: QDateTime would read the time zone file again
// for every song.
struct SongFileStat {
    bool regular = false;
    qint64 size = 0;
    QString modified;
};

SongFileStat statSongFile(const QString &path)
{
    SongFileStat file;
    struct stat st {};
    // An empty path or a failed stat (missing file, broken link) returns regular false, so build
    // skips the song.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return file;
    file.regular = S_ISREG(st.st_mode);
    file.size = qint64(st.st_size);
    struct tm local {};
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets; the nanoseconds of st_mtim
    // are dropped, and if localtime_r fails, modified stays empty.
    if (localtime_r(&st.st_mtim.tv_sec, &local))
        file.modified = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900,
                                          local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                          local.tm_min, local.tm_sec);
    return file;
}

// Hour boundaries passed between two times (10:59 to 11:01 is one).
qint64 hourBoundaries(const QDateTime &from, const QDateTime &to)
{
    // Both times are cut down to their hour first: 10:59 to 13:01 becomes 10:00 to 13:00, which is
    // three boundaries.
    const QDateTime a(from.date(), QTime(from.time().hour(), 0));
    const QDateTime b(to.date(), QTime(to.time().hour(), 0));
    return a.secsTo(b) / 3600;
}

bool tableExists(Database &db, const QString &name)
{
    // The scalar's error is not checked: a failed query leaves found null, which reads as zero and
    // so as no table.
    QVariant found;
    db.songs().connection().scalar(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
        {name}, found);
    return found.toLongLong() > 0;
}

} // namespace

bool DuplicateScan::yieldAndTest()
{
    // BREAK is seen only through this: yield lets its click run, then the flag is read.
    yield();
    return breakRequested();
}

DuplicateScan::Outcome DuplicateScan::run(const QString &databasePath)
{
    // Cleared first so that a failed or broken run leaves no groups from an earlier run.
    m_groups.clear();
    DbError error;
    auto db = Database::OpenDatabase(databasePath, error);
    if (!db) {
        ShowDbError(error);
        return Outcome::Failed;
    }
    db->clock = clock;
    QVariant count;
    if ((error = db->songs().connection().scalar(QStringLiteral("SELECT count(*) FROM [All Songs]"),
                                                 {}, count))) {
        ShowDbError(error);
        return Outcome::Failed;
    }
    qint64 total = count.toLongLong();
    // Reuse is offered only above ReuseAbove songs: 3000 songs always rebuild, 3001 may reuse.
    // When the user accepts, offerReuse replaces total with the work table's row count.
    if (!(total > ReuseAbove && offerReuse(*db, total, total))) {
        db->DropTable(QLatin1String(WorkTable)); // a missing table is no error
        bool broken = false;
        // A break during build is no error; it comes back through broken, with the transaction
        // rolled back.
        if ((error = build(*db, total, broken))) {
            ShowDbError(error);
            return Outcome::Failed;
        }
        if (broken)
            return Outcome::Broken;
    }
    // Reached both after a fresh build and on reuse; total only feeds the status text.
    return group(*db, total);
}

bool DuplicateScan::offerReuse(Database &db, qint64 songs, qint64 &total)
{
    // songs is not read; total comes in holding the same number.
    Q_UNUSED(songs);
    const QString table = QLatin1String(WorkTable);
    QDateTime created;
    // No table, a failed DateCreated or an invalid date all mean there is nothing to reuse.
    if (!tableExists(db, table) || db.DateCreated(table, created) || !created.isValid())
        return false;
    // With ReuseHours 3, a table made at 10:59 is offered at 12:59 (two boundaries) but not at
    // 13:01 (three).
    if (hourBoundaries(created, clock()) >= ReuseHours)
        return false;
    MessageBoxes::Box box;
    box.text = GetMessageText(1282) + QLocale().toString(created, QLocale::ShortFormat) +
               QStringLiteral("\r\n") + GetMessageText(1283);
    box.icon = MessageBoxes::Question;
    box.buttons = MessageBoxes::YesNo;
    if (MessageBoxes::instance().show(box) != MessageBoxes::Yes)
        return false;
    QVariant rows;
    // If the count fails, the table is rebuilt rather than reused with an unknown total.
    if (db.songs().connection().scalar(QStringLiteral("SELECT count(*) FROM [DUP_DONTUSEIT]"), {},
                                       rows))
        return false;
    total = rows.toLongLong();
    return true;
}

DbError DuplicateScan::build(Database &db, qint64 &total, bool &broken)
{
    Recordset songs;
    // ID order fixes the work rows' numbering: each row's ID column holds the song's place n in
    // this order, and its real ID goes to IDSongs.
    if (DbError e = db.OpenSnapshot(QStringLiteral("SELECT ID, Name, Author, Quality, Transpose, "
                                                   "MutedCh, Codes, MidiFile FROM [All Songs] "
                                                   "ORDER BY ID"),
                                    songs))
        return e;
    int nameSize = 0, authorSize = 0;
    // A size that cannot be read stays 0 and falls back to 255 below.
    db.FieldSize(QStringLiteral("All Songs"), QStringLiteral("Name"), nameSize);
    db.FieldSize(QStringLiteral("All Songs"), QStringLiteral("Author"), authorSize);
    const std::vector<FieldDef> fields = {
        {QStringLiteral("ID"), FieldDef::Long},
        {QStringLiteral("Name"), FieldDef::Text, nameSize > 0 ? nameSize : 255, true},
        {QStringLiteral("Author"), FieldDef::Text, authorSize > 0 ? authorSize : 255, true},
        {QStringLiteral("Param"), FieldDef::Text, ParamTextSize, true},
        {QStringLiteral("Date"), FieldDef::Date},
        {QStringLiteral("IDSongs"), FieldDef::Long},
        {QStringLiteral("MidiFile"), FieldDef::Text, 255},
        {QStringLiteral("Length"), FieldDef::Long},
        {QStringLiteral("CRC"), FieldDef::Long},
    };
    DbConnection &connection = db.songs().connection();
    // CreateTable, every insert and the index all run in this transaction; fail rolls back before
    // returning the error, so no half-built table remains.
    if (DbError e = connection.begin())
        return e;
    const auto fail = [&](const DbError &e) {
        connection.rollback();
        return e;
    };
    if (DbError e = db.CreateTable(QLatin1String(WorkTable), fields))
        return fail(e);
    WorkRowInsert insert(connection);
    if (DbError e = insert.prepare())
        return fail(e);

    // total becomes the snapshot's count, which can differ from the count that run read earlier.
    total = songs.RecordCount();
    // One status step per percent, and at least 1 so that n % step never divides by zero: 250
    // songs give step 2, 50 songs give step 1.
    const qint64 step = std::max<qint64>(1, total / 100);
    qint64 n = 0;
    for (songs.MoveFirst(); !songs.EOF_(); songs.MoveNext()) {
        // n counts every song read, skipped ones too, so the work rows' IDs can have gaps.
        ++n;
        const QString path = songs.Fields(QStringLiteral("MidiFile")).toString();
        const SongFileStat file = statSongFile(path);
        // Only regular files with data get a row; missing, empty or special files stay out of the
        // search.
        if (file.regular && file.size > 0) {
            qint32 checksum = 0;
            // One unreadable existing file ends the whole build with FileReadError and rolls
            // everything back.
            if (!FileChecksum(path, checksum))
                return fail({FileReadError, QStringLiteral("Cannot read the file ") + path});
            const QVariantList row = {
                n,
                workText(songs.Fields(QStringLiteral("Name"))),
                workText(songs.Fields(QStringLiteral("Author"))),
                ParamText(songs.Fields(QStringLiteral("Quality")),
                          songs.Fields(QStringLiteral("Transpose")),
                          songs.Fields(QStringLiteral("MutedCh")),
                          songs.Fields(QStringLiteral("Codes"))),
                file.modified,
                songs.Fields(QStringLiteral("ID")).toLongLong(),
                path,
                file.size,
                qint64(checksum),
            };
            if (DbError e = insert.insert(row))
                return fail(e);
        }
        if (n % BuildYieldEvery == 0 && yieldAndTest())
            break;
        if (n % step == 0) {
            // total is at least 1 here, since the loop only runs when the snapshot has rows. For
            // example, n 150 of 300 shows "50", and padding makes 5 show as "05".
            const qint64 percent = n * 100 / total; // the songs read so far
            status(QStringLiteral("Loading DB... %1/%2  (%3%)")
                       .arg(n)
                       .arg(total)
                       .arg(percent, 2, 10, QLatin1Char('0')));
            progress(n, total);
            if (yieldAndTest())
                break;
        }
    }
    // The flag itself decides, not the way the loop ended.
    broken = breakRequested();
    if (broken) {
        connection.rollback(); // the table goes with its rows
        return {};
    }
    // Each group's rows are read by length and checksum while the groups are treated.
    if (DbError e = connection.exec(QStringLiteral(
            "CREATE INDEX [DUP_DONTUSEIT_Group] ON [DUP_DONTUSEIT] (Length, CRC)")))
        return fail(e);
    if (DbError e = connection.commit())
        return fail(e);
    return {};
}

DuplicateScan::Outcome DuplicateScan::group(Database &db, qint64 total)
{
    // Cleared again because group can be called on its own.
    m_groups.clear();
    Recordset rows;
    if (DbError e = db.OpenSnapshot(
            // One sort of the whole table: walking the (Length, CRC) index would look every row
            // up on its own.
            QStringLiteral(
                "Select * from [DUP_DONTUSEIT] NOT INDEXED ORDER BY Length, CRC, Param desc;"),
            rows)) {
        ShowDbError(e);
        return Outcome::Failed;
    }
    // lk and ck hold the current key; ll and cl hold the key already listed, and are zero while
    // the current key has no group.
    qint64 n = 0, lk = 0, ck = 0, ll = 0, cl = 0;
    const auto shown = [](const QVariant &v) { return v.isNull() ? NullShown : v.toString(); };
    for (rows.MoveFirst(); !rows.EOF_();) {
        const qint64 length = rows.Fields(QStringLiteral("Length")).toLongLong();
        const qint64 crc = rows.Fields(QStringLiteral("CRC")).toLongLong();
        // For keys A, A, A, B: the first A only sets lk and ck. The second A matches and, its key
        // not yet listed, adds the group with its own name and author. The third A finds cl equal
        // to ck and adds nothing. B resets.
        if (crc == ck && length == lk) {
            if (ck != cl && lk != ll) {
                // Numbers start at 1 and follow the list order; frmMidiUtil places group number k
                // in grid row k - 1.
                m_groups.push_back({int(m_groups.size()) + 1,
                                    shown(rows.Fields(QStringLiteral("Name"))),
                                    shown(rows.Fields(QStringLiteral("Author"))), length, crc});
                ll = lk;
                cl = ck;
            }
        } else {
            lk = length;
            ck = crc;
            // Reset to zero so that the next run of equal keys can be listed.
            ll = cl = 0;
        }
        ++n;
        if (n % GroupStatusEvery == 0)
            status(QStringLiteral("Search for duplicate... %1/%2").arg(n).arg(total));
        // Progress uses the snapshot's count, while the status uses the total passed in.
        progress(n, rows.RecordCount());
        rows.MoveNext();
        // Yields on every row; a break returns Broken and keeps the groups found so far in
        // m_groups.
        if (yieldAndTest())
            return Outcome::Broken;
    }
    // No key has two rows: a box tells the user and run returns NoGroups.
    if (m_groups.empty()) {
        MessageBoxes::instance().show(GetMessageText(1274), QString(), MessageBoxes::NoIcon,
                                      MessageBoxes::Ok);
        return Outcome::NoGroups;
    }
    return Outcome::Listed;
}
