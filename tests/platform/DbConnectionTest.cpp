/*
 * Exercises the SQLite-backed DbConnection and its Jet-style LIKE. Each test gets a fresh
 * temporary home, writes a three-row table with raw sqlite3 calls and reopens it through
 * openSongDatabase, so every check runs on the connection the program itself opens.
 */
#include "platform/db/DbConnection.h"
#include "platform/db/JetLike.h"
#include "support/TempAppHome.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// A fresh SQLite file with one small table, opened through openSongDatabase.
std::unique_ptr<DbConnection> openScratch(const TempAppHome &home)
{
    // The file has to exist first, because openSongDatabase refuses a missing path, as a later
    // test shows.
    const QString path = home.appFolder() + "scratch.zdb";
    sqlite3 *raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    // Code is UNIQUE so that a second 'x' can raise a duplicate key later; the third row's NULL
    // Name is why LIKE '*' counts 2 rows while COUNT(*) counts 3.
    sqlite3_exec(raw,
                 "CREATE TABLE t (ID INTEGER PRIMARY KEY, Name TEXT, Code TEXT UNIQUE);"
                 "INSERT INTO t (Name) VALUES ('GLOVE'), ('ABC1'), (NULL);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    DbError error;
    auto conn = openSongDatabase(path, error);
    EXPECT_FALSE(error) << error.description.toStdString();
    return conn;
}

// Both operands are bound as parameters, so a NULL on either side reaches the connection's LIKE
// unchanged; the error is handed back only when a pointer is given.
QVariant likeOnConnection(DbConnection &db, const QVariant &value, const QVariant &pattern,
                          DbError *error = nullptr)
{
    QVariant out;
    DbError e = db.scalar("SELECT ? LIKE ?", {value, pattern}, out);
    if (error)
        *error = e;
    return out;
}

} // namespace

// Every pattern goes through SQL on a live connection. Here * and ? are wildcards, # is a digit
// and [..] is a set, negated by !, while % and _ are plain characters. Case folds beyond ASCII, so
// the Kelvin sign matches k and long s matches s.
TEST(JetLike, MatchesJetWildcardsWithoutCaseOnALiveConnection)
{
    TempAppHome home;
    auto db = openScratch(home);
    ASSERT_TRUE(db);
    struct Case {
        const char *pattern;
        const char *value;
        bool match;
    } cases[] = {
        {"*love*", "GLOVE", true},
        {"a?c#", "ABC1", true},
        {"a?c#", "abcd", false},
        {"[!a-m]*", "Zoo", true},
        {"[!a-m]*", "apple", false},
        {"[abc]x", "Bx", true},
        {"[A-Z]#", "q7", true},
        {"*", "", true},
        {"?", "", false},
        {"a*b*c", "aXXbYYbc", true},
        {"a*b*c", "aXXbYY", false},
        {"100%", "100%", true},
        {"_", "x", false},
        {"ÄRGER*", "ärgerlich", true},
        {"[*]*", "*star", true},
        {"?", "é", true},
        {"##", "1a", false},
        {"[-x]", "-", true},
        // "*text*" over ASCII and over text that folds into ASCII
        {"*aab*", "xAAAB", true},
        {"*ove*", "ov", false},
        {"*k*", "\u212A", true},
        {"*s*", "\u017F", true},
        {"*É*", "café", true},
        {"*ab*", "aXb", false},
        {"*Zq*", "xyzQ", true},
        {"*zq*", "Z", false},
        {"*1a*", "x11A", true},
        {"*ab*", "éAB", true},
        // ASCII values longer than a word: a match in a later word, one across two words,
        // a first letter with no room after it, and a sign that is no letter in either case
        {"*love*", "Midnight Summer LOVE", true},
        {"*love*", "abcdefgLove", true},
        {"*love*", "lovlovlovlovX lov", false},
        {"*lov*", "xxxxxxxxxxxxxL", false},
        {"*@x*", "aaaaa`xaaaaa", false},
        {"*@x*", "aaaaa@Xaaaaa", true},
    };
    for (const Case &c : cases) {
        DbError error;
        QVariant result =
            likeOnConnection(*db, QString::fromUtf8(c.value), QString::fromUtf8(c.pattern), &error);
        EXPECT_FALSE(error) << c.pattern;
        EXPECT_EQ(result.toInt(), c.match ? 1 : 0) << c.pattern << " on " << c.value;
    }
}

TEST(JetLike, UnbalancedBracketIsAnSqlErrorAndNullGivesNull)
{
    TempAppHome home;
    auto db = openScratch(home);
    ASSERT_TRUE(db);
    DbError error;
    // A '[' with no closing bracket comes back as an SQL error with text, and jetLike itself
    // already rejects a reversed range such as z-a.
    likeOnConnection(*db, "abc", "[a", &error);
    EXPECT_TRUE(error);
    EXPECT_FALSE(error.description.isEmpty());
    EXPECT_EQ(jetLike("[z-a]", "q"), JetLikeResult::BadPattern);

    // NULL on either side yields NULL rather than 0.
    EXPECT_TRUE(likeOnConnection(*db, QVariant(), "*").isNull());
    EXPECT_TRUE(likeOnConnection(*db, "x", QVariant()).isNull());

    // LIKE in a WHERE clause skips NULL names and still uses Jet's wildcards.
    QVariant count;
    ASSERT_FALSE(db->scalar("SELECT COUNT(*) FROM t WHERE Name LIKE '*'", {}, count));
    EXPECT_EQ(count.toInt(), 2);
}

// Three SQLite failures become the program's own numbers; any other failure keeps SQLite's code
// and message, as the missing table shows.
TEST(DbConnection, MapsSqliteErrorsToTheNumbersTheProgramTests)
{
    TempAppHome home;
    auto db = openScratch(home);
    ASSERT_TRUE(db);
    ASSERT_FALSE(db->exec("INSERT INTO t (Name, Code) VALUES ('a', 'x')"));
    EXPECT_EQ(db->exec("INSERT INTO t (Name, Code) VALUES ('b', 'x')").number,
              DbError::DuplicateKey);
    EXPECT_EQ(db->exec("CREATE TABLE t (x)").number, DbError::ObjectExists);
    EXPECT_EQ(db->exec("SELECT Missing FROM t").number, DbError::MissingField);
    DbError other = db->exec("SELECT * FROM nowhere");
    EXPECT_EQ(other.number, SQLITE_ERROR);
    EXPECT_TRUE(other.description.contains("no such table")) << other.description.toStdString();
}

TEST(DbConnection, RefusesAMissingFileAndAFileThatIsNoDatabase)
{
    TempAppHome home;
    DbError error;
    const QString missing = home.appFolder() + "missing.zdb";
    EXPECT_FALSE(openSongDatabase(missing, error));
    // Unlike a plain sqlite3_open, opening a missing path fails with SQLITE_CANTOPEN.
    EXPECT_EQ(error.number, SQLITE_CANTOPEN);
    EXPECT_FALSE(QFileInfo::exists(missing)); // never created by the opening

    // 4096 bytes of an arithmetic pattern make a file that exists and has content but is no
    // database.
    QByteArray noise;
    for (int i = 0; i < 4096; ++i)
        noise.append(char((i * 7919 + 13) & 0xff));
    const QString junk = home.writeFile("junk.zdb", noise);
    EXPECT_FALSE(openSongDatabase(junk, error));
    EXPECT_EQ(error.number, SQLITE_NOTADB);
    EXPECT_FALSE(error.description.isEmpty());
}

TEST(DbConnection, AcceptsOnlyOneReadOnlySelectAsRecordSource)
{
    TempAppHome home;
    auto db = openScratch(home);
    ASSERT_TRUE(db);
    struct Case {
        const char *sql;
        bool accepted;
    } cases[] = {
        {"SELECT * FROM t;", true},           {"  select Name from t ;  ", true},
        {"SELECT * FROM t; -- a note", true}, {"SELECT * FROM t; DELETE FROM t", false},
        {"SELECT * FROM t; SELECT 1", false}, {"DELETE FROM t", false},
        {"UPDATE t SET Name = 'x'", false},   {"ATTACH 'other.db' AS o", false},
        {"PRAGMA table_info(t)", false},
    };
    for (const Case &c : cases) {
        DbError e = db->checkReadOnlySelect(c.sql);
        EXPECT_EQ(!e, c.accepted) << c.sql;
        if (!c.accepted) {
            EXPECT_EQ(e.number, DbError::InvalidStatement) << c.sql;
        }
    }
    // A statement of the accepted form that names an unknown column reports MissingField instead.
    EXPECT_EQ(db->checkReadOnlySelect("SELECT Missing FROM t").number, DbError::MissingField);
    QVariant count;
    db->scalar("SELECT COUNT(*) FROM t", {}, count);
    EXPECT_EQ(count.toInt(), 3); // nothing of the refused statements ran
}

TEST(DbConnection, ReadsRowsTypedAndTracesColumnsToTheirTable)
{
    TempAppHome home;
    auto db = openScratch(home);
    ASSERT_TRUE(db);
    ResultTable rows;
    // Values keep SQLite's types: ID is a qlonglong, the NULL Name is null and 1.5 is a double.
    // The origins trace the alias Title back to t.Name and leave the computed F without a table.
    ASSERT_FALSE(db->query("SELECT ID, Name AS Title, 1.5 AS F FROM t ORDER BY ID", {}, rows));
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.columnNames(), (QStringList{"ID", "Title", "F"}));
    EXPECT_EQ(rows.value(0, 0), QVariant(qlonglong(1)));
    EXPECT_EQ(rows.text(1, 1), "ABC1");
    EXPECT_TRUE(rows.isNull(2, 1));
    EXPECT_DOUBLE_EQ(rows.value(0, 2).toDouble(), 1.5);
    EXPECT_EQ(rows.origins()[1].table, "t");
    EXPECT_EQ(rows.origins()[1].column, "Name");
    EXPECT_TRUE(rows.origins()[2].table.isEmpty());

    // After row 0 is removed, the edited row moves from index 1 to index 0.
    rows.setValue(1, 1, "Changed");
    rows.removeRow(0);
    EXPECT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.text(0, 1), "Changed");
}

// A name holding ']' could close the brackets early, so it is refused, as is an empty name.
TEST(BracketName, RefusesNamesThatWouldLeaveTheBrackets)
{
    EXPECT_EQ(bracketName("All Songs"), QString("[All Songs]"));
    EXPECT_FALSE(bracketName("x]; DROP TABLE t; --"));
    EXPECT_FALSE(bracketName(""));
}
