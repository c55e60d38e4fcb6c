#include "DbToolsFixture.h"

#include "dbtools/SongTable.h"

TEST_F(DbToolsFixture, SongTableSeeksAddsAndRefusesADuplicatePath)
{
    auto db = connect();
    SongTable table(*db);
    SongTable::NewRow row;
    row.name = "x";
    row.midiFile = "/Songs/x.mid";
    ASSERT_FALSE(table.addNew(row));
    EXPECT_EQ(table.addNew(row).number, DbError::DuplicateKey);

    SongTable::Found found;
    ASSERT_FALSE(table.seek("/Songs/x.mid", found));
    EXPECT_TRUE(found.match);
    EXPECT_EQ(found.midiFile, "/Songs/x.mid");
    ASSERT_FALSE(table.seek("/Songs/X.mid", found));
    EXPECT_FALSE(found.match) << "paths keep their case";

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
    EXPECT_EQ(song->createQuery("Mine", "SELECT * FROM [All Songs]").number, DbError::ObjectExists);
}
