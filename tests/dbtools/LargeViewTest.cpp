/*
 * Checks that three library tools each walk every song of a view larger than two pages while the
 * view's model still has rows pending: the lyrics check, the report rows and the duplicate scan.
 * SetUp fills the table with pairs of songs that share MIDI content and installs a header reader
 * factory, which TearDown clears. Each tool is wrapped in a lambda that runs it, checks its
 * outcome and returns how many songs it reached. The test compares that count with the number of
 * rows inserted.
 */
#include "DuplicatesFixture.h"

#include "core/LyricCounts.h"
#include "core/MidiHeaderReader.h"
#include "dbtools/check/DatabaseCheck.h"
#include "dbtools/duplicates/DuplicateScan.h"
#include "dbtools/report/ReportRows.h"
#include "library/SongRows.h"
#include "playback/MidiFileHeaderReader.h"

#include <functional>

// The tools that walk the songs of the library's view, on a view larger than its first page
// and started at once, before the rest of its rows have been counted.
class LargeView : public DuplicatesFixture {
protected:
    // Two songs a file content, so that the duplicate search lists groups.
    static constexpr int Songs = SongRows::PageSize * 2 + 50;

    void SetUp() override
    {
        DuplicatesFixture::SetUp();
        // A real header reader lets the lyrics check open the written files; TearDown resets the
        // factory to empty so later tests do not inherit it.
        setMidiHeaderReaderFactory([] { return std::make_unique<MidiFileHeaderReader>(); });
        auto db = connect();
        // All inserts run in one transaction; a DbError that tests false means success, hence
        // ASSERT_FALSE on begin, exec and commit.
        ASSERT_FALSE(db->begin());
        for (int i = 0; i < Songs; ++i) {
            // midi(i / 2) gives songs 0 and 1 the same content, then 2 and 3, and so on; Songs is
            // even, so every song has exactly one twin.
            const DbError e = db->exec("INSERT INTO [All Songs] (Name, Author, Quality, MidiFile) "
                                       "VALUES (?, 'Band', 0, ?)",
                                       {QStringLiteral("Song %1").arg(i),
                                        songFile(QStringLiteral("%1.mid").arg(i), midi(i / 2))});
            ASSERT_FALSE(e) << e.description.toStdString();
        }
        ASSERT_FALSE(db->commit());
        // The whole table is the view, so the report and setRecordSource both see all Songs rows.
        sharedState().library.CurrentSQL = "SELECT * FROM [All Songs]";
    }
    void TearDown() override
    {
        setMidiHeaderReaderFactory({});
        DuplicatesFixture::TearDown();
    }
};

TEST_F(LargeView, EveryToolWalksEverySongWhileTheViewIsStillCounting)
{
    struct Tool {
        const char *name;
        std::function<qint64()> songsWalked;
    };
    const QString database = sharedState().library.DatabaseName;
    const Tool tools[] = {
        {"lyrics finder",
         [&] {
             int read = 0;
             // The reader is wrapped only to count calls, so `read` is the number of files the
             // check actually opened.
             DatabaseCheck check({[&read](const QString &path, bool meta, bool wordBoxes) {
                                      ++read;
                                      return ReadMidiFileInfo(path, meta, wordBoxes);
                                  },
                                  files,
                                  [](const QString &, const QString &) {},
                                  [] {},
                                  {}});
             EXPECT_EQ(check.run(library.data1, {}), DatabaseCheck::Outcome::Finished);
             EXPECT_EQ(check.progressText(), QStringLiteral("%1/%1").arg(Songs));
             return qint64(read);
         }},
        {"report",
         [&] {
             std::vector<ReportSong> songs;
             EXPECT_FALSE(ReadReportRows({database, sharedState().library.CurrentSQL}, songs));
             return qint64(songs.size());
         }},
        {"duplicates",
         [&] {
             DuplicateScan scan;
             EXPECT_EQ(scan.run(database), DuplicateScan::Outcome::Listed);
             // Every song belongs to a pair, so the duplicates table holds one row per song, Songs
             // in all.
             return scalar("SELECT count(*) FROM [DUP_DONTUSEIT]").toLongLong();
         }},
    };
    for (const Tool &tool : tools) {
        // The source is set again before each tool so every tool starts on a freshly opened view;
        // the next line asserts that counting is still unfinished.
        ASSERT_FALSE(library.setRecordSource(sharedState().library.CurrentSQL));
        ASSERT_TRUE(library.data1.model().rowsPending());
        EXPECT_EQ(tool.songsWalked(), Songs) << tool.name;
    }
}
