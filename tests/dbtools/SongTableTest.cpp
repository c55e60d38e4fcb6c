/*
 * Checks the database layer directly, without windows: the song table's seek, insert and path
 * update, query creation under a taken name, and the engine's table, recordset and sort operations
 * on the live library database. Each call returns a DbError that is false on success, so
 * ASSERT_FALSE marks required steps and .number tells which failure occurred.
 */
#include "DbToolsFixture.h"

#include "dbtools/DbEngine.h"
#include "dbtools/SongTable.h"

TEST_F(DbToolsFixture, SongTableSeeksAddsAndRefusesADuplicatePath)
{
    auto db = connect();
    SongTable table(*db);
    SongTable::NewRow row;
    row.name = "x";
    row.midiFile = "/Songs/x.mid";
    ASSERT_FALSE(table.addNew(row));
    // A second insert with the same MidiFile is refused with DuplicateKey, so the file path acts
    // as a unique key.
    EXPECT_EQ(table.addNew(row).number, DbError::DuplicateKey);

    SongTable::Found found;
    ASSERT_FALSE(table.seek("/Songs/x.mid", found));
    EXPECT_TRUE(found.match);
    EXPECT_EQ(found.midiFile, "/Songs/x.mid");
    // Seek succeeds even when nothing matches; found.match tells whether the exact-case path
    // exists.
    ASSERT_FALSE(table.seek("/Songs/X.mid", found));
    EXPECT_FALSE(found.match) << "paths keep their case";

    // Seek again to fill found.id for the row, which updateMidiFile uses to move its path from
    // x.mid to y.mid.
    ASSERT_FALSE(table.seek("/Songs/x.mid", found));
    ASSERT_FALSE(table.updateMidiFile(found.id, "/Songs/y.mid"));
    ASSERT_FALSE(table.seek("/Songs/y.mid", found));
    EXPECT_TRUE(found.match);

    // Empty boxes are stored as NULL.
    QVariant author;
    ASSERT_FALSE(db->scalar("SELECT Author FROM [All Songs]", {}, author));
    EXPECT_TRUE(author.isNull());
}

TEST_F(DbToolsFixture, SavedQueryUnderAnExistingNameFails)
{
    DbError openError;
    auto song = SongDb::open(sharedState().library.DatabaseName, openError);
    ASSERT_TRUE(song);
    ASSERT_FALSE(song->createQuery("Mine", "SELECT * FROM [All Songs]"));
    // Creating a second query named Mine reports ObjectExists instead of replacing the first.
    EXPECT_EQ(song->createQuery("Mine", "SELECT * FROM [All Songs]").number, DbError::ObjectExists);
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
    // Descending Title puts the null fourth, after a, and toString of a null QVariant gives the
    // empty string in the expected order.
    ASSERT_FALSE(db->OpenSorted("SELECT * FROM DUP_WORK", "Title DESC", sorted));
    ASSERT_FALSE(sorted.MoveFirst());
    QStringList order;
    for (; !sorted.EOF_(); sorted.MoveNext())
        order << sorted.Fields("Title").toString();
    EXPECT_EQ(order, QStringList({"c", "b", "a", ""}));
    ASSERT_FALSE(sorted.MoveLast());
    EXPECT_TRUE(sorted.Fields("Title").isNull());
    EXPECT_EQ(sorted.RecordCount(), 4);

    ASSERT_FALSE(db->DropTable("DUP_WORK"));
    // After DropTable the same snapshot fails with a nonzero error number, showing the table is
    // gone.
    EXPECT_NE(db->OpenSnapshot("SELECT * FROM DUP_WORK", empty).number, 0);
}
