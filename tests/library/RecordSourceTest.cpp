/*
 * Checks RecordSource and its SongTableModel on real song databases. refresh runs the record
 * source and fills the model, sort reorders it by a result column, count reports the rows, and the
 * model writes cells and deletes rows in the song table behind the source. Large results show a
 * first page of SongRows::PageSize rows at once and count the rest in the background, so tests
 * wait with counted before checking whole results. Calls that return a DbError give a value that
 * tests false on success.
 */
#include "support/SongDbFixture.h"

#include "library/RecordSource.h"
#include "library/SongFields.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

using RecordSourceTest = SongDbFixture;

namespace {

// Collects one field's text for every row, found by field so the source's column order does not
// matter.
QStringList column(const SongTableModel &m, SongField f)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.fieldText(r, f);
    return out;
}

// Waits on the event loop until every row of the last read is known.
bool counted(const SongTableModel &m)
{
    // Gives up after 60 seconds and returns false, which every caller asserts against.
    return QTest::qWaitFor([&] { return !m.rowsPending(); }, 60000);
}

} // namespace

TEST_F(RecordSourceTest, SortsByAResultColumnAndForgetsTheSortOnReopening)
{
    RecordSource source;
    source.setDatabaseName(makeDatabase("sort.zdb", {{"banana", "A", 10, "", "/s/1.kar"},
                                                     {"Apple", "B", -3, "", "/s/2.kar"},
                                                     {"cherry", "C", 2, "", "/s/3.kar"}}));
    source.setRecordSource(DefaultRecordSource());
    ASSERT_FALSE(source.refresh());
    auto &m = source.model();

    // A second argument of true asks for descending order. Names compare without regard to case,
    // so Apple sorts before banana.
    ASSERT_FALSE(source.sort("Name", true));
    EXPECT_EQ(column(m, SongField::Name), (QStringList{"cherry", "banana", "Apple"}));
    ASSERT_FALSE(source.sort("Name", false));
    EXPECT_EQ(column(m, SongField::Name), (QStringList{"Apple", "banana", "cherry"}));
    // Trans sorts as numbers (-3, 2, 10), not as text.
    ASSERT_FALSE(source.sort("Trans", false));
    EXPECT_EQ(column(m, SongField::Trans), (QStringList{"-3", "2", "10"}));

    // A failed sort keeps the rows shown.
    EXPECT_TRUE(source.sort("Nowhere", false));
    EXPECT_EQ(column(m, SongField::Trans), (QStringList{"-3", "2", "10"}));

    // A refresh drops the sort and shows the rows in the source's own order again.
    ASSERT_FALSE(source.refresh());
    EXPECT_EQ(column(m, SongField::Name), (QStringList{"banana", "Apple", "cherry"}));
}

TEST_F(RecordSourceTest, CountsTheRowsOfTheSource)
{
    RecordSource source;
    source.setDatabaseName(makeDatabase("count.zdb", {{"a", "", 0, "", "/s/1.kar"},
                                                      {"b", "", 0, "", "/s/2.kar"},
                                                      {"c", "", 0, "", "/s/3.kar"}}));
    source.setRecordSource(DefaultRecordSource());
    ASSERT_FALSE(source.refresh());
    qint64 n = -1;
    ASSERT_FALSE(source.count(n));
    EXPECT_EQ(n, 3);

    // The source's LIKE uses * as its wildcard. No name starts with z, so the count is 0.
    source.setRecordSource("SELECT * FROM [All Songs] WHERE Name LIKE 'z*'");
    ASSERT_FALSE(source.refresh());
    ASSERT_FALSE(source.count(n));
    EXPECT_EQ(n, 0);
}

TEST_F(RecordSourceTest, KeepsItsConnectionUntilAnotherFileIsPutInPlace)
{
    const QString path =
        makeDatabase("swap.zdb", {{"a", "", 0, "", "/s/1.kar"}, {"b", "", 0, "", "/s/2.kar"}});
    RecordSource source;
    source.setDatabaseName(path);
    source.setRecordSource(DefaultRecordSource());
    ASSERT_FALSE(source.refresh());
    // A refresh on the same path keeps the same SongDb connection.
    SongDb *first = source.database();
    ASSERT_FALSE(source.refresh());
    EXPECT_EQ(source.database(), first);

    // Another connection's rows show at the next refresh; a source set since is counted anew.
    DbError error;
    auto other = openSongDatabase(path, error);
    ASSERT_TRUE(other);
    ASSERT_FALSE(other->exec("INSERT INTO [All Songs] (Name, MidiFile) VALUES ('c', '/s/3.kar')"));
    ASSERT_FALSE(source.refresh());
    QStringList names = column(source.model(), SongField::Name);
    // The names are sorted before comparing, because the test checks only which rows show, not
    // their order.
    names.sort();
    EXPECT_EQ(names, (QStringList{"a", "b", "c"}));
    // count runs the source set since the last refresh. [ab] matches the one-letter names a and b.
    source.setRecordSource("SELECT * FROM [All Songs] WHERE Name LIKE '[ab]'");
    qint64 n = 0;
    ASSERT_FALSE(source.count(n));
    EXPECT_EQ(n, 2);
    // The second connection is closed before the file is replaced.
    other.reset();

    // A new database renamed over the path is opened, not the old file still held open.
    const QString fresh = makeDatabase("fresh.zdb", {{"z", "", 0, "", "/s/9.kar"}});
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(fresh, path));
    // After the old file is removed and the new one renamed into its place, the refresh reads the
    // new file, whose only song is z.
    source.setRecordSource(DefaultRecordSource());
    ASSERT_FALSE(source.refresh());
    EXPECT_EQ(column(source.model(), SongField::Name), (QStringList{"z"}));
}

TEST_F(RecordSourceTest, ASourceThatWouldChangeTheDatabaseFailsAndChangesNothing)
{
    RecordSource source;
    source.setDatabaseName(makeDatabase("evil.zdb", {{"a", "", 0, "", "/s/1.kar"}}));
    // The source holds two statements, so refresh refuses the whole text and the model stays
    // empty.
    source.setRecordSource("SELECT * FROM [All Songs]; DELETE FROM [All Songs]");
    EXPECT_EQ(source.refresh().number, DbError::InvalidStatement);
    EXPECT_EQ(source.model().rowCount(), 0);

    // A bare table name works as a source too. Its one row shows that the DELETE never ran.
    source.setRecordSource("All Songs");
    ASSERT_FALSE(source.refresh());
    EXPECT_EQ(source.model().rowCount(), 1);
}

TEST_F(RecordSourceTest, FindsFieldsByNameWhateverTheSourceOrder)
{
    RecordSource source;
    // One song, read through a source that lists its fields out of order and leaves out Tempo.
    source.setDatabaseName(makeDatabase("order.zdb", {{"Song", "Me", -3, "10,11", "/s/a.kar"}}));
    source.setRecordSource(
        "SELECT MidiFile, MutedCh, Author, Transpose, Name, ID FROM [All Songs]");
    ASSERT_FALSE(source.refresh());
    const auto &m = source.model();
    EXPECT_EQ(m.fieldText(0, SongField::Midifile), "/s/a.kar");
    EXPECT_EQ(m.fieldText(0, SongField::Muted), "10,11");
    EXPECT_EQ(m.fieldText(0, SongField::Trans), "-3");
    EXPECT_EQ(m.fieldText(0, SongField::Name), "Song");
    // A field the source lacks reads as an empty string.
    EXPECT_EQ(m.fieldText(0, SongField::Tempo), "");
    // Headers carry the source's column names, in the source's order.
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "MidiFile");
}

TEST_F(RecordSourceTest, WritesCellsAndDeletesRowsOfTheSongTableBehindTheSource)
{
    const QString path =
        makeDatabase("edit.zdb", {{"a", "Me", 0, "", "/s/1.kar"}, {"b", "You", 0, "", "/s/2.kar"}});
    RecordSource source;
    source.setDatabaseName(path);
    source.setRecordSource(DefaultRecordSource());
    ASSERT_FALSE(source.refresh());
    auto &m = source.model();
    ASSERT_EQ(m.songTable(), "All Songs");
    // columns() maps a field to its position in this source. writeCell succeeds on Trans, while ID
    // is not writable.
    const int trans = m.columns()[SongField::Trans];
    ASSERT_FALSE(m.writeCell(0, trans, 5));
    EXPECT_EQ(m.fieldText(0, SongField::Trans), "5");
    EXPECT_FALSE(m.isColumnWritable(m.columns()[SongField::ID]));
    // Deleting the second row removes it from the model at once.
    ASSERT_FALSE(m.deleteRow(1));
    EXPECT_EQ(m.rowCount(), 1);

    ASSERT_FALSE(source.refresh()); // the database holds what the model showed
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.fieldText(0, SongField::Trans), "5");

    // Through a saved query the rows still trace to the song table.
    ASSERT_FALSE(source.database()->createQuery("Mine", "SELECT * FROM [All Songs]"));
    source.setRecordSource("Mine");
    ASSERT_FALSE(source.refresh());
    // Through the saved query Mine, songTable still names All Songs, so the model still knows
    // which table its rows come from.
    EXPECT_EQ(m.songTable(), "All Songs");

    // Computed columns and a source without the table's ID are read-only.
    source.setRecordSource("SELECT Name || '!' AS Name, Author FROM [All Songs]");
    ASSERT_FALSE(source.refresh());
    EXPECT_TRUE(m.isReadOnly());
    // With the model read-only, writeCell and deleteRow both return errors and the row stays.
    EXPECT_TRUE(m.writeCell(0, 0, "x"));
    EXPECT_TRUE(m.deleteRow(0));
    EXPECT_EQ(m.rowCount(), 1);
}

TEST_F(RecordSourceTest, KeepsTheConnectionAfterAFailedRunForTheUpgrade)
{
    RecordSource source;
    source.setDatabaseName(makeOldDatabase("old.zdb"));
    source.setRecordSource(DefaultRecordSource());
    // The old song table lacks a field. The refresh fails with MissingField but keeps the
    // connection, so the upgrade can run on it and the next refresh reads the table's rows.
    EXPECT_EQ(source.refresh().number, DbError::MissingField);
    ASSERT_TRUE(source.database());
    ASSERT_FALSE(source.database()->UpgradeSongTable());
    ASSERT_FALSE(source.refresh());
    EXPECT_EQ(source.model().rowCount(), 2);
}

TEST_F(RecordSourceTest, ReadsRowsByIdPageByPageAndWholeWhenIdsDoNotIdentifyRows)
{
    QList<SongRow> songs;
    // The table holds two full pages plus five rows. Names carry four-digit numbers, so name order
    // matches insertion order.
    const int total = SongRows::PageSize * 2 + 5;
    for (int i = 0; i < total; ++i)
        songs << SongRow{QString("Song %1").arg(i, 4, 10, QChar('0')), "Me", 0, "",
                         QString("/s/%1.kar").arg(i)};
    RecordSource source;
    source.setDatabaseName(makeDatabase("many.zdb", songs));
    source.setRecordSource(DefaultRecordSource());
    ASSERT_FALSE(source.refresh());
    auto &m = source.model();
    ASSERT_TRUE(counted(m));
    ASSERT_EQ(m.rowCount(), total);
    // Row PageSize is the first row of the second page, Song 0200 as the test expects.
    EXPECT_EQ(m.fieldText(SongRows::PageSize, SongField::Name), "Song 0200");

    // Another connection deletes a row not read yet: it shows empty until the next refresh.
    DbError error;
    auto other = openSongDatabase(source.databaseName(), error);
    ASSERT_TRUE(other);
    ASSERT_FALSE(other->exec("DELETE FROM [All Songs] WHERE Name = 'Song 0403'"));
    // The deleted Song 0403 had not been read yet, so its row is still there but shows empty, and
    // the row after it is unchanged.
    EXPECT_EQ(m.fieldText(total - 2, SongField::Name), "");
    EXPECT_EQ(m.fieldText(total - 1, SongField::Name), "Song 0404");

    // Deleting row 0 moves every later row up by one across the page boundary, so row PageSize - 1
    // now shows Song 0200.
    ASSERT_FALSE(m.deleteRow(0));
    EXPECT_EQ(m.fieldText(0, SongField::Name), "Song 0001");
    EXPECT_EQ(m.fieldText(SongRows::PageSize - 1, SongField::Name), "Song 0200");

    ASSERT_FALSE(source.sort("Name", true));
    ASSERT_TRUE(counted(m));
    // In descending name order Song 0404 comes first, then Song 0402, since Song 0403 has been
    // deleted.
    EXPECT_EQ(m.fieldText(0, SongField::Name), "Song 0404");
    EXPECT_EQ(m.fieldText(1, SongField::Name), "Song 0402");

    // A join repeats IDs; a source without ID has none: both are read whole.
    source.setRecordSource("SELECT a.ID, a.Name FROM [All Songs] a, [All Songs] b "
                           "WHERE b.Name IN ('Song 0001', 'Song 0002')");
    ASSERT_FALSE(source.refresh());
    ASSERT_TRUE(counted(m));
    // Song 0000 and Song 0403 are gone, leaving total - 2 songs. The join pairs each of them with
    // the two b rows, which doubles the rows and repeats every ID.
    EXPECT_EQ(m.rowCount(), 2 * (total - 2));
    EXPECT_EQ(m.fieldText(m.rowCount() - 1, SongField::Name).left(5), "Song ");
    // IDs far apart, one of them repeated: each row still shows its own cells.
    source.setRecordSource("SELECT ID * 1000000 AS ID, Name FROM [All Songs] "
                           "UNION ALL SELECT 2000000, 'Extra'");
    ASSERT_FALSE(source.refresh());
    ASSERT_TRUE(counted(m));
    // total - 2 songs plus the Extra row. Extra's ID repeats one song's, yet each row shows its
    // own name.
    ASSERT_EQ(m.rowCount(), total - 1);
    EXPECT_EQ(m.fieldText(0, SongField::Name), "Song 0001");
    EXPECT_EQ(m.fieldText(total - 2, SongField::Name), "Extra");
    source.setRecordSource("SELECT Author, COUNT(*) AS Songs FROM [All Songs] GROUP BY Author");
    ASSERT_FALSE(source.refresh());
    ASSERT_EQ(m.rowCount(), 1);
    // With one author, the aggregate gives a single row whose Songs column is total - 2. The row
    // has no ID, so the model is read-only.
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), QString::number(total - 2));
    EXPECT_TRUE(m.isReadOnly());
}

namespace {

// Results larger than the first page: their rows after it are counted in the background.
class LargeResult : public SongDbFixture {
protected:
    // `count` songs named "<word> <i>", the words taking turns, written in one transaction.
    QString makeSongs(int count)
    {
        // Eight words and seven authors are used in turn, so the search patterns below match
        // overlapping sets of songs.
        static const char *const words[] = {"love", "lovely", "loud", "low",
                                            "blue", "glow",   "slow", "alone"};
        // makeDatabase is given the same file name each time, so a second call returns the same
        // path with a new database on it.
        path = makeDatabase("large.zdb");
        auto db = connect();
        EXPECT_FALSE(db->begin());
        for (int i = 0; i < count; ++i)
            EXPECT_FALSE(db->exec("INSERT INTO [All Songs] (Name, Author, MidiFile) VALUES (?, "
                                  "?, ?)",
                                  {QStringLiteral("%1 %2").arg(words[i % 8]).arg(i),
                                   QStringLiteral("Author %1").arg(i % 7),
                                   QStringLiteral("/s/%1.kar").arg(i)}));
        EXPECT_FALSE(db->commit());
        return path;
    }
    std::unique_ptr<DbConnection> connect()
    {
        DbError error;
        auto db = openSongDatabase(path, error);
        EXPECT_TRUE(db) << error.description.toStdString();
        return db;
    }
    // The IDs of the source in order, read in one query on a connection of their own.
    std::vector<qint64> idsOf(const QString &sql)
    {
        std::vector<qint64> ids;
        bool integers = false;
        // Wrapping the source as a subquery keeps its order and filters. The connection is a
        // temporary of its own, so nothing held by the RecordSource affects the expected IDs.
        EXPECT_FALSE(connect()->queryIntegers("SELECT ID FROM (" + sql + ")", {}, ids, integers));
        return ids;
    }
    static std::vector<qint64> shownIds(const SongTableModel &m)
    {
        std::vector<qint64> ids;
        for (int r = 0; r < m.rowCount(); ++r)
            ids.push_back(m.fieldText(r, SongField::ID).toLongLong());
        return ids;
    }
    QString path;
};

} // namespace

TEST_F(LargeResult, ShowsTheFirstPageAtOnceAndTheCountWhenTheRestIsCounted)
{
    const QString all = "SELECT * FROM [All Songs]";
    RecordSource source;
    source.setDatabaseName(makeSongs(450));
    source.setRecordSource(all);
    ASSERT_FALSE(source.refresh());
    auto &m = source.model();
    // The spy is created before the count is known, so it catches the rowCountKnown signal.
    QSignalSpy known(&m, &SongTableModel::rowCountKnown);
    qint64 n = 0;
    ASSERT_FALSE(source.count(n));
    // count gives -1 while the rest is still being counted, and the model shows only the first
    // page.
    EXPECT_EQ(n, -1);
    EXPECT_EQ(m.rowCount(), SongRows::PageSize);
    const std::vector<qint64> allIds = idsOf(all);
    // The first page holds the first 200 of the source's IDs, in the source's order.
    EXPECT_EQ(shownIds(m), std::vector<qint64>(allIds.begin(), allIds.begin() + 200));

    ASSERT_TRUE(counted(m));
    // The count signals once, and the model then shows all 450 rows in the source's order.
    EXPECT_EQ(known.count(), 1);
    ASSERT_FALSE(source.count(n));
    EXPECT_EQ(n, 450);
    EXPECT_EQ(shownIds(m), allIds);

    // A sort reads its first page the same way.
    ASSERT_FALSE(source.sort("Name", true));
    EXPECT_EQ(m.rowCount(), SongRows::PageSize);
    ASSERT_TRUE(counted(m));
    EXPECT_EQ(shownIds(m), idsOf(all + " ORDER BY Name DESC"));
}

TEST_F(LargeResult, ANewerReadStopsTheCountOfTheOlderOne)
{
    RecordSource source;
    source.setDatabaseName(makeSongs(900));
    source.setRecordSource("SELECT * FROM [All Songs]");
    ASSERT_FALSE(source.refresh());
    auto &m = source.model();
    QSignalSpy known(&m, &SongTableModel::rowCountKnown);
    const QString loud = "SELECT * FROM [All Songs] WHERE Name LIKE '*o*' AND ID > 100";
    // The second source is set and refreshed at once, while the first read of 900 rows is still
    // counting.
    source.setRecordSource(loud);
    ASSERT_FALSE(source.refresh());
    ASSERT_TRUE(counted(m));
    QCoreApplication::processEvents(); // anything the older read might still have posted
    // Only the newer read's count signals. The rows shown are exactly the newer source's, with
    // none left over from the older read.
    EXPECT_EQ(known.count(), 1);
    qint64 n = 0;
    ASSERT_FALSE(source.count(n));
    EXPECT_EQ(n, qint64(idsOf(loud).size()));
    EXPECT_EQ(shownIds(m), idsOf(loud));
}

TEST_F(LargeResult, TheCountReadsTheFileRenamedOverThePath)
{
    RecordSource source;
    const QString first = makeSongs(450);
    source.setDatabaseName(first);
    source.setRecordSource("SELECT * FROM [All Songs]");
    ASSERT_FALSE(source.refresh());
    ASSERT_TRUE(counted(source.model()));

    // A new file of 300 songs in place of the old one, which both connections still hold.
    ASSERT_EQ(makeSongs(300), first);
    ASSERT_FALSE(source.refresh());
    ASSERT_TRUE(counted(source.model()));
    qint64 n = 0;
    ASSERT_FALSE(source.count(n));
    // The background count reads the new file, not the 450 rows of the old one.
    EXPECT_EQ(n, 300);
}

TEST_F(LargeResult, EachTypedSearchGivesTheRowsOfAFreshSearch)
{
    // Longer contains-patterns are answered inside the previous result; the others (a
    // shorter text, wildcards, a text that no longer contains the old one, a write since)
    // must read the whole source again.
    const QString search = "SELECT * FROM [All Songs] WHERE ([Name] Like '%1' OR [Author] "
                           "Like '%1')";
    RecordSource source;
    source.setDatabaseName(makeSongs(4000));
    auto &m = source.model();
    // Each pattern is checked against what a fresh connection reads for the same SQL, so a search
    // answered inside the previous result must give the same rows as a full read.
    for (const QString pattern :
         {"*l*",  "*lo*",      "*lov*",  "*LOVE*",  "*lovel*", "*lovely*", "*lovely 1*",
          "*lo*", "*loud*",    "*LOUD*", "*l?ud*",  "*oud*",   "lo*",      "*ow*",
          "*o*",  "*[gs]low*", "*glow*", "*glow *", "*low*",   "*lovel*",  "*Lovely*"}) {
        if (pattern == QLatin1String("*Lovely*")) // a row the last result lacks now matches
            ASSERT_FALSE(connect()->exec(
                "UPDATE [All Songs] SET Name = 'lovely now' WHERE Name = 'blue 3996'"));
        const QString sql = search.arg(pattern);
        source.setRecordSource(sql);
        ASSERT_FALSE(source.refresh()) << pattern.toStdString();
        ASSERT_TRUE(counted(m));
        EXPECT_EQ(shownIds(m), idsOf(sql)) << pattern.toStdString();
    }
}
