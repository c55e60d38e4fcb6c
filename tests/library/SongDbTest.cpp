/*
 * Tests the song database layer: the template file, the upgrade of old files, saved queries kept
 * as views, the query list and the checks on record sources. Each DbError tests false on success,
 * so ASSERT_FALSE marks a call expected to succeed and .number tells the failure kind. The fixture
 * builds the database files and opens them.
 */
#include "support/SongDbFixture.h"

#include "library/QueryList.h"
#include "library/SongFields.h"

#include <QListWidget>

#include <sqlite3.h>

using SongDbTest = SongDbFixture;

TEST_F(SongDbTest, TemplateHoldsTheSongTableWithAUniqueMidiFileIndex)
{
    // A new database holds exactly one song table with twelve fields.
    auto db = open(makeDatabase("new.zdb"));
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->IsSongTable("All Songs"));
    EXPECT_EQ(db->tableFields("All Songs").size(), 12);
    EXPECT_EQ(db->songTables(), QStringList{"All Songs"});

    ResultTable index;
    // This reads the unique flag of the MidiFile index from SQLite's index list.
    ASSERT_FALSE(db->connection().query(
        "SELECT il.\"unique\" FROM pragma_index_list('All Songs') il WHERE il.name = 'MidiFile'",
        {}, index));
    ASSERT_EQ(index.rowCount(), 1);
    EXPECT_EQ(index.value(0, 0).toInt(), 1);

    const QString insert = "INSERT INTO [All Songs] (Name, MidiFile) VALUES (?, ?)";
    ASSERT_FALSE(db->connection().exec(insert, {"One", "/s/a.kar"}));
    EXPECT_EQ(db->connection().exec(insert, {"Two", "/s/a.kar"}).number, DbError::DuplicateKey);
    EXPECT_FALSE(db->connection().exec(insert, {"Three", "/s/A.kar"})); // paths keep their case
    qint64 count = 0;
    // The count is 1 because the second insert of "/s/a.kar" was refused.
    ASSERT_FALSE(db->countSource("SELECT * FROM [All Songs] WHERE MidiFile = '/s/a.kar'", count));
    EXPECT_EQ(count, 1);
}

TEST_F(SongDbTest, UpgradeAppendsTheMissingFieldsAndRewritesSavedQueries)
{
    auto db = open(makeOldDatabase("old.zdb"));
    ASSERT_TRUE(db);
    ResultTable rows;
    // Before the upgrade the default record source fails, because it names fields that the old
    // table lacks.
    EXPECT_EQ(db->readSource(DefaultRecordSource(), {}, rows).number, DbError::MissingField);

    ASSERT_FALSE(db->UpgradeSongTable());
    // The upgrade leaves the table with these twelve fields, in this order.
    EXPECT_EQ(db->tableFields("All Songs"),
              (QStringList{"ID", "Name", "Author", "Transpose", "Category", "MidiFile", "MutedCh",
                           "ITempo", "IVolume", "MelodyCh", "Codes", "Quality"}));
    QMap<QString, QString> sql;
    for (const auto &q : db->savedQueries())
        sql[q.name] = q.sql;
    // The "Old" query now selects the grid fields, and its original FROM part is kept.
    EXPECT_EQ(sql["Old"], BuildSelectClause() + " FROM [All Songs] WHERE Author='X'");
    EXPECT_EQ(sql["~tmp"], "SELECT Name FROM [All Songs]");

    ASSERT_FALSE(db->readSource(DefaultRecordSource(), {}, rows));
    EXPECT_EQ(rows.rowCount(), 2);
    ASSERT_FALSE(db->readSource("Old", {}, rows)); // the view selects the grid fields now
    EXPECT_EQ(rows.columnNames().size(), 12);
    EXPECT_EQ(rows.rowCount(), 1);

    // A second upgrade skips the fields that exist.
    EXPECT_FALSE(db->UpgradeSongTable());
}

TEST_F(SongDbTest, FailedUpgradeLeavesTheTableAsItWas)
{
    const QString path = makeOldDatabase("old.zdb");
    auto db = open(path);
    ASSERT_TRUE(db);
    // A saved query over another table, whose rewritten form names fields it lacks.
    ASSERT_FALSE(db->connection().exec("CREATE TABLE Singers (Name TEXT, Author TEXT)"));
    ASSERT_FALSE(db->createQuery("People", "SELECT * FROM Singers"));
    const QStringList before = db->tableFields("All Songs");

    DbError e = db->UpgradeSongTable();
    EXPECT_EQ(e.number, DbError::MissingField);
    EXPECT_EQ(db->tableFields("All Songs"), before);
    // All three saved queries survive: the two in the old file plus People.
    EXPECT_EQ(db->savedQueries().size(), 3);
}

TEST_F(SongDbTest, SavedQueriesAreViewsWithTheirTextKept)
{
    auto db = open(
        makeDatabase("q.zdb", {{"A", "Me", 0, "", "/s/a.kar"}, {"B", "You", 0, "", "/s/b.kar"}}));
    ASSERT_TRUE(db);
    const QString mine = BuildSelectClause() + " FROM [All Songs] WHERE Author = 'Me';";
    ASSERT_FALSE(db->createQuery("Mine", mine));
    // Query names clash without regard to case, and a name taken by a table also clashes.
    EXPECT_EQ(db->createQuery("mine", "SELECT * FROM [All Songs]").number, DbError::ObjectExists);
    EXPECT_EQ(db->createQuery("All Songs", "SELECT 1").number, DbError::ObjectExists);
    EXPECT_EQ(db->createQuery("Bad", "SELECT 1; DELETE FROM [All Songs]").number,
              DbError::InvalidStatement);
    // A name holding "]" or only blanks is refused, and so is renaming to a blank name.
    EXPECT_EQ(db->createQuery("x]y", "SELECT 1").number, DbError::UnknownName);
    for (const char *blank : {" ", "   ", "\t"})
        EXPECT_EQ(db->createQuery(blank, "SELECT 1").number, DbError::UnknownName) << blank;
    ASSERT_EQ(db->savedQueries().size(), 1);
    EXPECT_EQ(db->renameQuery("Mine", "  ").number, DbError::UnknownName);

    ResultTable rows;
    ASSERT_FALSE(db->readSource("Mine", {}, rows));
    EXPECT_EQ(rows.rowCount(), 1);
    ASSERT_EQ(db->savedQueries().size(), 1);
    // The saved text comes back exactly as given, trailing semicolon included.
    EXPECT_EQ(db->savedQueries()[0].sql, mine);

    ASSERT_FALSE(db->replaceQuery("Mine", "SELECT * FROM [All Songs]"));
    ASSERT_FALSE(db->readSource("Mine", {}, rows));
    EXPECT_EQ(rows.rowCount(), 2);

    ASSERT_FALSE(db->deleteQuery("Mine"));
    EXPECT_TRUE(db->savedQueries().isEmpty());
    // After deletion, reading the name fails.
    EXPECT_TRUE(db->readSource("Mine", {}, rows));
}

TEST_F(SongDbTest, QueryListShowsSongTablesThenGridQueriesWithKeyCodes)
{
    auto db = open(makeDatabase("list.zdb"));
    ASSERT_TRUE(db);
    auto &c = db->connection();
    // [~Work] and Karaoke copy the song table's fields. Notes does not.
    ASSERT_FALSE(c.exec("CREATE TABLE [~Work] AS SELECT * FROM [All Songs]"));
    ASSERT_FALSE(c.exec("CREATE TABLE Karaoke AS SELECT * FROM [All Songs]"));
    ASSERT_FALSE(c.exec("CREATE TABLE Notes (Text TEXT)"));
    ASSERT_FALSE(db->createQuery("Rock", BuildSelectClause() + " FROM [All Songs]"));
    ASSERT_FALSE(db->createQuery("Any", "select * from Karaoke"));
    ASSERT_FALSE(db->createQuery("Names", "SELECT Name FROM [All Songs]"));
    ASSERT_FALSE(db->createQuery("~Hidden", "SELECT * FROM [All Songs]"));
    ASSERT_FALSE(db->createQuery("Print_DONTUSEIT", "SELECT * FROM [All Songs]"));

    QListWidget list;
    // With '*' and true, the list shows song tables first and then queries, each with a digit key
    // and a T or Q marker. Names starting with "~", Print_DONTUSEIT, Notes and Names are left out,
    // since Names selects only one field. Queries are listed in name order, so Any comes before
    // Rock. Each item holds the plain name under Qt::UserRole.
    ListaQuery(&list, *db, '*', true);
    QStringList shown, names;
    for (int i = 0; i < list.count(); ++i) {
        shown << list.item(i)->text();
        names << list.item(i)->data(Qt::UserRole).toString();
    }
    EXPECT_EQ(shown, (QStringList{"0=T) All Songs", "1=T) Karaoke", "2=Q) Any", "3=Q) Rock"}));
    EXPECT_EQ(names, (QStringList{"All Songs", "Karaoke", "Any", "Rock"}));

    // Listing only queries without keys replaces the earlier items, so the same list ends with 2
    // entries.
    ListaQuery(&list, *db, 'Q', false);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), "Any");
}

TEST_F(SongDbTest, RecordSourceIsOnlyEverOneReadOnlySelect)
{
    auto db = open(makeDatabase("src.zdb", {{"A", "Me", 0, "", "/s/a.kar"}}));
    ASSERT_TRUE(db);
    ResultTable rows;
    // Each of these embeds a second statement. They fail as an invalid statement or as an unknown
    // name.
    EXPECT_EQ(db->readSource("SELECT * FROM [All Songs]; DELETE FROM [All Songs]", {}, rows).number,
              DbError::InvalidStatement);
    EXPECT_EQ(db->readSource("All Songs]; DELETE FROM [All Songs", {}, rows).number,
              DbError::UnknownName);
    // The second field is the sort column, and a name holding "]" is refused.
    EXPECT_EQ(db->readSource("All Songs", {"Name] ; DROP TABLE x; --", false}, rows).number,
              DbError::UnknownName);
    qint64 count = 0;
    ASSERT_FALSE(db->countSource("All Songs", count));
    EXPECT_EQ(count, 1);
}

TEST_F(SongDbTest, ATypedSourceOrConditionEndingInACommentStillRuns)
{
    auto db = open(
        makeDatabase("c.zdb", {{"A", "Me", 0, "", "/s/a.kar"}, {"B", "You", 0, "", "/s/b.kar"}}));
    ASSERT_TRUE(db);
    const QString source = "SELECT * FROM [All Songs] -- every song";
    ResultTable rows;
    // Sorting by Name with true puts "B" first, so true means descending order.
    ASSERT_FALSE(db->readSource(source, {"Name", true}, rows));
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.text(0, int(rows.columnNames().indexOf("Name"))), "B");
    qint64 count = 0;
    ASSERT_FALSE(db->countSource(source, count));
    EXPECT_EQ(count, 2);
    QString filtered;
    // The condition's trailing comment must not swallow what the filter adds after it.
    ASSERT_FALSE(db->filteredStatement(source, "Author = 'Me' -- only mine", filtered));
    ASSERT_FALSE(db->readSource(filtered, {}, rows));
    EXPECT_EQ(rows.rowCount(), 1);
    ASSERT_FALSE(db->createQuery("Commented", source));
    ASSERT_FALSE(db->countSource("Commented", count));
    EXPECT_EQ(count, 2);
}
