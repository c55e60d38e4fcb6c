/*
 * Tests the tools' database layer against the live database that DbToolsFixture provides. It
 * covers adding to the All Songs table, seeking by path with case kept, and updating the path;
 * creating, renaming and deleting saved queries; and engine calls such as creating and dropping
 * tables, reading field size and creation date, and reading rows through snapshot and sorted
 * recordsets. Each call returns a DbError that is false on success, so calls sit inside
 * ASSERT_FALSE and failures are compared through .number.
 */
#include "DbToolsFixture.h"

#include "library/AllSongsTable.h"
#include "dbtools/DbEngine.h"

TEST_F(DbToolsFixture, AllSongsTableSeeksAddsAndRefusesADuplicatePath)
{
    auto db = connect();
    AllSongsTable table(*db);
    AllSongsTable::NewRow row;
    row.name = "x";
    row.midiFile = "/Songs/x.mid";
    // The second add of the same MidiFile path is refused with DuplicateKey, so the path acts as a
    // unique key.
    ASSERT_FALSE(table.addNew(row));
    EXPECT_EQ(table.addNew(row).number, DbError::DuplicateKey);

    AllSongsTable::Found found;
    // A seek returns no error whether or not a row matches; found.match says which.
    ASSERT_FALSE(table.seek("/Songs/x.mid", found));
    EXPECT_TRUE(found.match);
    EXPECT_EQ(found.midiFile, "/Songs/x.mid");
    ASSERT_FALSE(table.seek("/Songs/X.mid", found));
    EXPECT_FALSE(found.match) << "paths keep their case";

    ASSERT_FALSE(table.seek("/Songs/x.mid", found));
    // found.id comes from the seek just before, so the path update goes to that same row.
    ASSERT_FALSE(table.updateMidiFile(found.id, "/Songs/y.mid"));
    ASSERT_FALSE(table.seek("/Songs/y.mid", found));
    EXPECT_TRUE(found.match);

    // Empty boxes are stored as NULL.
    QVariant author;
    // row.author was never set, and the test expects Author to be stored as NULL rather than as an
    // empty string.
    ASSERT_FALSE(db->scalar("SELECT Author FROM [All Songs]", {}, author));
    EXPECT_TRUE(author.isNull());
}

TEST_F(DbToolsFixture, SavedQueriesAreCreatedRenamedAllOrNothingAndDeleted)
{
    DbError error;
    auto db = Database::OpenDatabase(sharedState().library.DatabaseName, error);
    ASSERT_TRUE(db) << error.description.toStdString();
    QueryDefs queries = db->queryDefs();
    const QString mine = "SELECT Name FROM [All Songs] WHERE Codes = 'K';";
    ASSERT_FALSE(queries.CreateQueryDef("Mine", mine));
    ASSERT_FALSE(queries.CreateQueryDef("Other", "SELECT * FROM [All Songs]"));
    EXPECT_EQ(queries.CreateQueryDef("Mine", "SELECT 1").number, DbError::ObjectExists);

    // A refused rename leaves the query under its old name, still runnable.
    struct Case {
        const char *newName;
        int number;
    };
    // A clash with another query or with a table name gives ObjectExists; a name containing ']'
    // gives UnknownName.
    const Case refused[] = {{"Other", DbError::ObjectExists},
                            {"All Songs", DbError::ObjectExists},
                            {"a]b", DbError::UnknownName}};
    for (const Case &c : refused) {
        EXPECT_EQ(queries.Rename("Mine", c.newName).number, c.number) << c.newName;
        QString sql;
        ASSERT_FALSE(queries.SQL("Mine", sql)) << c.newName;
        EXPECT_EQ(sql, mine);
        Recordset rows;
        // After each refused rename, the query can still be opened under its old name.
        EXPECT_FALSE(db->OpenSnapshot("SELECT * FROM [Mine]", rows)) << c.newName;
    }
    EXPECT_EQ(queries.Rename("Nothing", "New").number, DbError::NotInCollection);

    // A rename that only changes case is accepted, and afterwards "MINE" finds the query.
    ASSERT_FALSE(queries.Rename("Mine", "MINE")) << "a change of case alone";
    ASSERT_FALSE(queries.Rename("MINE", "Yours"));
    QString sql;
    EXPECT_EQ(queries.SQL("Mine", sql).number, DbError::NotInCollection);
    ASSERT_FALSE(queries.SQL("Yours", sql));
    EXPECT_EQ(sql, mine);
    QStringList names;
    for (const SongDb::SavedQuery &q : db->songs().savedQueries())
        names << q.name;
    EXPECT_EQ(names, QStringList({"Other", "Yours"}));

    ASSERT_FALSE(queries.Delete("Yours"));
    Recordset rows;
    // Once deleted, the query's name no longer opens as a source, so the error number is nonzero.
    EXPECT_NE(db->OpenSnapshot("SELECT * FROM [Yours]", rows).number, 0);
}

TEST_F(DbToolsFixture, EngineOperationsOfTheToolsOnALiveDatabase)
{
    DbError error;
    auto db = Database::OpenDatabase(sharedState().library.DatabaseName, error);
    ASSERT_TRUE(db) << error.description.toStdString();

    // A work table with a Text(20) field reports its size and when it was made.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_FALSE(db->CreateTable(
        "DUP_WORK",
        {{"ID", FieldDef::Long, 0}, {"Made", FieldDef::Date, 0}, {"Title", FieldDef::Text, 20}}));
    int size = 0;
    ASSERT_FALSE(db->FieldSize("DUP_WORK", "Title", size));
    EXPECT_EQ(size, 20);
    QDateTime created;
    ASSERT_FALSE(db->DateCreated("DUP_WORK", created));
    EXPECT_TRUE(created.isValid());
    EXPECT_GE(created, before);

    // MoveFirst on no rows fails with a number and a description.
    Recordset empty;
    ASSERT_FALSE(db->OpenSnapshot("SELECT * FROM DUP_WORK", empty));
    const DbError none = empty.MoveFirst();
    EXPECT_EQ(none.number, Recordset::NoCurrentRecord);
    EXPECT_FALSE(none.description.isEmpty());

    // A second, sorted read of the same rows; an empty field is null.
    ASSERT_FALSE(db->songs().connection().exec(
        "INSERT INTO DUP_WORK (ID, Title) VALUES (1, 'b'), (2, 'c'), (3, 'a'), (4, NULL)"));
    Recordset sorted;
    ASSERT_FALSE(db->OpenSorted("SELECT * FROM DUP_WORK", "Title DESC", sorted));
    ASSERT_FALSE(sorted.MoveFirst());
    QStringList order;
    for (; !sorted.EOF_(); sorted.MoveNext())
        order << sorted.Fields("Title").toString();
    // In descending order the NULL Title comes last, and toString turns it into "".
    EXPECT_EQ(order, QStringList({"c", "b", "a", ""}));
    ASSERT_FALSE(sorted.MoveLast());
    EXPECT_TRUE(sorted.Fields("Title").isNull());
    EXPECT_EQ(sorted.RecordCount(), 4);

    ASSERT_FALSE(db->DropTable("DUP_WORK"));
    // After the drop, opening the table fails with a nonzero number.
    EXPECT_NE(db->OpenSnapshot("SELECT * FROM DUP_WORK", empty).number, 0);
}
