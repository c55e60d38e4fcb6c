/*
 * Checks PlayListFile, which saves a BookingQueue as lines of seven tab-separated cells and reads
 * such files back into bookings. Damaged lines and lines beyond 99 bookings are counted as
 * skipped. The tests cover line endings, encodings, the per-cell rules, the listing of saved lists
 * by name, and the cell check that keeps written names loadable. Each test works in a TempAppHome
 * and uses writeFile for raw bytes that write would not produce.
 */
#include "library/PlayListFile.h"
#include "library/BookingQueue.h"
#include "support/FileBytes.h"
#include "support/TempAppHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // ASSERT_TRUE in a void helper returns from the helper only; the calling test carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(PlayListFile, WritesSevenTabSeparatedCellsPerBookingWithCrLf)
{
    TempAppHome home;
    BookingQueue q;
    BookingQueue::Row r;
    r[BookingQueue::Title] = "Città - Autore";
    r[BookingQueue::Key] = "-2";
    r[BookingQueue::File] = "/songs/città.kar";
    // The queue keeps what it was given: clearing the row's key afterwards changes only the second
    // booking, whose key cell comes out empty.
    q.book(r);
    r[BookingQueue::Key].clear();
    q.book(r);
    const QString path = home.appFolder() + "party.KPL";
    // write returns an empty string on success.
    ASSERT_EQ(PlayListFile::write(path, q), "");
    // Each line holds the booking's number from 1, the title, the key, an empty cell, the file and
    // two empty cells. Lines end in CR LF and are written as UTF-8.
    EXPECT_EQ(readAll(path), QString("1\tCittà - Autore\t-2\t\t/songs/città.kar\t\t\r\n"
                                     "2\tCittà - Autore\t\t\t/songs/città.kar\t\t\r\n")
                                 .toUtf8());
    const auto back = PlayListFile::read(path);
    ASSERT_TRUE(back.opened);
    EXPECT_EQ(back.bookings.size(), 2);
    EXPECT_EQ(back.bookings[0].value(BookingQueue::Title), "Città - Autore");
    EXPECT_TRUE(back.skippedLines.isEmpty());
}

TEST(PlayListFile, ReadsLatin1ListsAndLinesEndedByLfAlone)
{
    TempAppHome home;
    const QString path = home.appFolder() + "old.KPL";
    // The byte after Citt is not valid UTF-8 on its own, and the expected title shows the file
    // read as Latin-1. A bare LF still ends each line.
    writeFile(path, "1\tCitt\xe0\t\t\t/a.kar\t\t\n2\tB\t1\t-5\t/b.kar\t4\t2,3\n");
    const auto read = PlayListFile::read(path);
    ASSERT_EQ(read.bookings.size(), 2);
    EXPECT_EQ(read.bookings[0].value(1), QString::fromUtf8("Città"));
    // value(6) is the seventh cell, kept as text.
    EXPECT_EQ(read.bookings[1].value(6), "2,3");
}

TEST(PlayListFile, CrLfAndCrAndLfAloneEachEndALine)
{
    TempAppHome home;
    const QString path = home.appFolder() + "ends.KPL";
    const QList<QStringList> rows{
        {"1", "A", "", "", "/a.kar", "", ""}, {""}, {"3", "C", "2", "-5", "/c.kar", "4", "1,2"}};
    const char *a = "1\tA\t\t\t/a.kar\t\t";
    const char *c = "3\tC\t2\t-5\t/c.kar\t4\t1,2";
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // In "mixed", a CR followed by CR LF makes two line ends, so the blank line between A and C
    // comes out once. In the last case, the final line with no ending is still read.
    const Case cases[] = {
        {"CR LF", QByteArray(a) + "\r\n\r\n" + c + "\r\n"},
        {"CR", QByteArray(a) + "\r\r" + c + "\r"},
        {"LF", QByteArray(a) + "\n\n" + c + "\n"},
        {"mixed", QByteArray(a) + "\r\r\n" + c + "\n"},
        {"last line unended", QByteArray(a) + "\r\r" + c},
    };
    for (const Case &k : cases) {
        writeFile(path, k.bytes);
        const auto read = PlayListFile::read(path);
        EXPECT_EQ(read.bookings, rows) << k.name;
        EXPECT_TRUE(read.skippedLines.isEmpty()) << k.name;
    }
}

TEST(PlayListFile, EmptyFileHasNoBookingsAndAnEmptyLineIsAnEmptyBooking)
{
    TempAppHome home;
    const QString path = home.appFolder() + "e.KPL";
    writeFile(path, "");
    EXPECT_TRUE(PlayListFile::read(path).bookings.isEmpty());
    writeFile(path, "\r\n7\tTitle\r\n");
    const auto read = PlayListFile::read(path);
    // An empty file gives no bookings, while an empty line gives a booking of one empty cell. A
    // line with only two cells is not damaged.
    EXPECT_EQ(read.bookings, (QList<QStringList>{{""}, {"7", "Title"}}));
}

TEST(PlayListFile, SkipsDamagedLinesAndLinesBeyondNinetyNineBookings)
{
    TempAppHome home;
    QByteArray bytes;
    for (int i = 1; i <= 120; ++i) {
        if (i == 5)
            bytes += "5\ta\t\t\t/a\t\t\tx\tx\r\n"; // nine fields
        else if (i == 8)
            bytes += "8\tb\tx9\t\t/b\t\t\r\n";
        else
            bytes += QByteArray::number(i) + "\tsong\t\t\t/s.kar\t\t\r\n";
    }
    const QString path = home.appFolder() + "big.KPL";
    writeFile(path, bytes);
    const auto read = PlayListFile::read(path);
    ASSERT_EQ(read.bookings.size(), 99);
    EXPECT_EQ(read.bookings.first().first(), "1");
    EXPECT_EQ(read.bookings.last().first(), "101");
    QList<int> expected{5, 8};
    for (int i = 102; i <= 120; ++i)
        expected << i;
    EXPECT_EQ(read.skippedLines, expected);
    // describeLines joins consecutive line numbers into a range.
    EXPECT_EQ(PlayListFile::describeLines(read.skippedLines), "5, 8, 102-120");
}

TEST(PlayListFile, LineRulesForFieldsControlCharactersAndNumbers)
{
    TempAppHome home;
    struct Case {
        QByteArray line;
        bool good;
    };
    const Case cases[] = {
        {"1\tt\t12\t-100\t/f\t16\t1", true}, {"1\tt\t13\t\t/f\t\t", false},
        {"1\tt\t\t101\t/f\t\t", false},      {"1\tt\t\t\t/f\t17\t", false},
        {"1\tt\t\t\t/f\t-1\t", false},       {"1\tt\x01\t\t\t/f\t\t", false},
        {"1\tt\t1.5\t\t/f\t\t", false},      {"1\tt\t+3\t\t/f\t\t", true},
        // C1 controls are damage like C0 ones; other characters above them are not.
        {"1\tt\xc2\x85\t\t\t/f\t\t", false}, {"1\tt\xc2\xa0\t\t\t/f\t\t", true},
        // Cells and lines over their limits.
        {"1\t" + QByteArray(PlayListFile::MaxTextCell, 'x') + "\t\t\t/f\t\t", true},
        {"1\t" + QByteArray(PlayListFile::MaxTextCell + 1, 'x') + "\t\t\t/f\t\t", false},
        {"1\tt\t\t\t/" + QByteArray(PlayListFile::MaxPathCell - 1, 'p') + "\t\t", true},
        {"1\tt\t\t\t/" + QByteArray(PlayListFile::MaxPathCell, 'p') + "\t\t", false},
        {"1\tt\t\t\t/f\t\t" + QByteArray(1024 * 1024, 'm'), false},
    };
    // The third cell takes 12 but not 13, the fourth -100 but not 101, and the sixth 16 but
    // neither 17 nor -1. Numbers must be whole but may carry a plus sign. A title of exactly
    // MaxTextCell characters passes. The path cell counts its leading slash, so a slash plus
    // MaxPathCell - 1 letters is the most it takes. A last cell of 1 MiB makes the line damaged.
    const QString path = home.appFolder() + "rules.KPL";
    for (const Case &c : cases) {
        writeFile(path, c.line + "\r\n");
        // A line counts as good exactly when no line is skipped.
        EXPECT_EQ(PlayListFile::read(path).skippedLines.isEmpty(), c.good) << c.line.data();
    }
}

TEST(PlayListFile, NamesAndFilesAreMatchedWithoutCase)
{
    TempAppHome home;
    const QString folder = home.appFolder() + "Service";
    QDir().mkpath(folder);
    // Only files ending in .KPL count, in either case; notes.txt is left out.
    writeFile(folder + "/zeta.KPL", "");
    writeFile(folder + "/party.kpl", "");
    writeFile(folder + "/notes.txt", "");
    // Names come back without their extension and in sorted order.
    EXPECT_EQ(PlayListFile::names(folder), (QStringList{"party", "zeta"}));
    // fileOfName returns the file with the case it has on disk.
    EXPECT_EQ(PlayListFile::fileOfName(folder, "party"), folder + "/party.kpl");
    EXPECT_EQ(PlayListFile::nameOfChosenFile(folder + "/party.kpl"), "party");
    EXPECT_EQ(PlayListFile::nameOfChosenFile(folder + "/party.KPL"), "party");
}

TEST(PlayListFile, UnopenableListGivesItsReason)
{
    TempAppHome home;
    const auto read = PlayListFile::read(home.appFolder() + "none.KPL");
    EXPECT_FALSE(read.opened);
    EXPECT_FALSE(read.error.isEmpty());
}

TEST(PlayListFile, HugeTitlesAreSkippedAndCountedWithTheOtherDamage)
{
    TempAppHome home;
    QByteArray bytes;
    for (int i = 1; i <= 5; ++i)
        bytes += "1\t" + QByteArray(1024 * 1024, 't') + "\t\t\t/f\t\t\r\n";
    bytes += "6\tShort\t\t\t/f\t\t\r\n";
    const QString path = home.appFolder() + "huge.KPL";
    writeFile(path, bytes);
    const auto read = PlayListFile::read(path);
    EXPECT_EQ(read.bookings.size(), 1);
    EXPECT_EQ(read.skippedLines, (QList<int>{1, 2, 3, 4, 5}));
}

TEST(PlayListFile, EveryNameABookingMayHoldLoadsBackWhole)
{
    TempAppHome home;
    // The names include blanks, dots, letters beyond Latin, punctuation, and one path of 20 × 201
    // + 9 = 4029 characters.
    const QStringList files = {
        "/songs/plain.kar",
        "/songs/with blanks and.dots.mid",
        QString::fromUtf8("/songs/città ünïcödé 歌.kar"),
        "/songs/quote's \"and\" [brackets] ; = %20.kar",
        QString("/" + QString(200, 'd')).repeated(20) + "/song.kar", // near the system's limit
    };
    BookingQueue q;
    for (const QString &file : files) {
        BookingQueue::Row r;
        r[BookingQueue::Title] = file.section('/', -1);
        r[BookingQueue::File] = file;
        for (int column = 0; column < BookingQueue::Columns; ++column)
            ASSERT_TRUE(PlayListFile::fitsCell(r[column], column)) << file.toStdString();
        q.book(r);
    }
    const QString path = home.appFolder() + "all.KPL";
    ASSERT_EQ(PlayListFile::write(path, q), "");
    const auto back = PlayListFile::read(path);
    EXPECT_TRUE(back.skippedLines.isEmpty());
    ASSERT_EQ(back.bookings.size(), files.size());
    for (int i = 0; i < files.size(); ++i)
        EXPECT_EQ(back.bookings[i].value(BookingQueue::File), files[i]);

    // A tab, LF or CR would split a cell or a line, and U+0085 and DEL are control characters.
    // fitsCell refuses a file name that holds any of them.
    for (const QString &bad : QStringList{"/a\tb.kar", "/a\nb.kar", "/a\rb.kar",
                                          QStringLiteral("/a\u0085b.kar"), QStringLiteral("/a\u007fb.kar")})
        EXPECT_FALSE(PlayListFile::fitsCell(bad, BookingQueue::File));
}
