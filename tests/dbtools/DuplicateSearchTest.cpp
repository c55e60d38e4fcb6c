/*
 * Checks the duplicate search from its parts up to the dialog: the file checksum, the packed
 * parameter text, the rule that proposes which song to keep, the grouping of the DUP_DONTUSEIT
 * work table, and the full scan with its progress, reuse prompt, break and error paths.
 * Table-driven tests list inputs beside expected results. The scan tests fill [All Songs] through
 * DuplicatesFixture, let openDialog or DuplicateScan::run build the work table, and read it back
 * by SQL or through the dialog's grids. Clocks and yield hooks are replaced by lambdas, so time
 * checks, Break and Close happen at a fixed point.
 */
#include "DuplicatesFixture.h"

#include "dbtools/duplicates/DuplicateScan.h"
#include "dbtools/duplicates/KeepRule.h"
#include "dbtools/duplicates/ParamText.h"
#include "library/FileChecksum.h"
#include "platform/ui/Twips.h"

#include <QHeaderView>
#include <QLocale>
#include <QTableView>

TEST_F(DuplicatesFixture, ChecksumAndParamTextTable)
{
    struct File {
        QByteArray bytes;
        qint32 sum;
    };
    for (const File &f :
         {File{QByteArray(1500, '\x01'), 200}, File{QByteArray(20000, '\xFF'), 433500}}) {
        EXPECT_EQ(FileChecksum(touch("sum.bin", f.bytes)), f.sum);
    }
    // A file that cannot be read gives a checksum of 0.
    EXPECT_EQ(FileChecksum(home.root() + "/missing.mid"), 0);

    struct Param {
        QVariant quality, transpose, muted, codes;
        QString text;
    };
    // Worked example: quality 5 gives "05", transpose -2 gives "-02", the muted value " 10 " is
    // trimmed to "10", and code "K" is appended, giving "05-0210K". Null muted and code values add
    // nothing.
    const Param params[] = {
        {5, -2, " 10 ", "K", "05-0210K"},
        {5, -3, {}, {}, "05-03"},
        {12, 3, QString(35, '1'), "K", "1203" + QString(16, '1')}, // cut to 20, no error
    };
    for (const Param &p : params)
        EXPECT_EQ(ParamText(p.quality, p.transpose, p.muted, p.codes), p.text);
}

TEST(KeepRule, ProposesTheFullestNameAndAuthor)
{
    struct Case {
        std::vector<KeepRow> rows;
        int kept;
    };
    // The result is the index of the proposed row.
    const Case cases[] = {
        {{{"Night Sky", "BB"},
          {"Night", "Blue"},
          {"Night Sky!", "Moon"},
          {"Night Sky Extended", "X"}},
         2},
        {{{"Song", "Band"}, {"Band", "Song"}}, 0},
        {{{"", QVariant()}, {QVariant(), ""}}, 0},
        // After a full name only full names compete, however long the others are.
        {{{"A", "Blue Moon"}, {"A much longer title", "Moon"}, {"ABC", "Red Moon"}}, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KeepRule(c.rows), c.kept);
}

TEST_F(DuplicatesFixture, BuildListsSongsWhoseFilesExistAndGroupsTheCopies)
{
    const QByteArray a = midi(1), b = midi(2);
    addSong("One", "Band", songFile("one.mid", a));
    addSong("Two", "Band", songFile("two.mid", b));
    // This empty name is stored as "_" in the work table.
    addSong("", "Band", songFile("one copy.mid", a));
    // gone.mid is never written, so song 4 has no file and gets no work row.
    addSong("Gone", "Band", home.root() + "/songs/gone.mid");
    addSong("Don't Stop", QVariant(), songFile("Don't Stop.mid", midi(3)));
    addSong("Two again", "Band", songFile("two copy.mid", b));
    // A zero-length file is also left out, which is why song 7 has no work row.
    addSong("Empty", "Band", songFile("empty.mid", ""));

    auto dialog = openDialog();
    ASSERT_FALSE(dialog->isClosed());

    auto db = connect();
    ResultTable rows;
    ASSERT_FALSE(db->query("SELECT ID, IDSongs, Name, Author, Length, CRC, Date, MidiFile FROM "
                           "DUP_DONTUSEIT ORDER BY ID",
                           {}, rows));
    ASSERT_EQ(rows.rowCount(), 5);
    // Songs 4 and 7 are missing, and each work row's ID equals its song ID.
    const int ids[] = {1, 2, 3, 5, 6};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(rows.value(r, 0).toInt(), ids[r]);
        EXPECT_EQ(rows.value(r, 1).toInt(), ids[r]) << "IDSongs";
        const QFileInfo file(rows.text(r, 7));
        EXPECT_EQ(rows.value(r, 4).toLongLong(), file.size());
        EXPECT_EQ(rows.value(r, 5).toLongLong(), FileChecksum(file.filePath()));
        EXPECT_EQ(rows.text(r, 6), file.lastModified().toString(Qt::ISODate));
    }
    EXPECT_EQ(rows.text(2, 2), "_") << "an empty name shows";
    EXPECT_TRUE(rows.isNull(3, 3)) << "a null author stays null";
    EXPECT_EQ(rows.text(3, 7), home.root() + "/songs/Don't Stop.mid");

    // one.mid with "one copy.mid" and two.mid with "two copy.mid" form the two groups.
    EXPECT_EQ(dialog->groupCount(), 2);
    const QStringList titles = {"Nr.", "Name", "Author", "Len", "CRC"};
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(dialog->grdDop->horizontalHeaderItem(c)->text(), titles[c]);
}

// Work rows (Length, CRC, Param, Name) grouped as listed.
TEST_F(DuplicatesFixture, GroupingListsEachKeyOnceWithItsSecondRow)
{
    struct Row {
        qint64 length, crc;
        QString param;
        QVariant name;
    };
    struct Case {
        std::vector<Row> rows;
        std::vector<QString> groupNames;
    };
    // The first case's three rows share one key and form one group, named "middle". A null name in
    // the second case is shown as a row of equal signs.
    const Case cases[] = {
        {{{100, 7, "01", "low"}, {100, 7, "03", "high"}, {100, 7, "02", "middle"}}, {"middle"}},
        {{{100, 7, "01", "low"}, {100, 7, "02", QVariant()}, {100, 7, "03", "x"}}, {"=========="}},
        {{{100, 0, "01", "a"}, {100, 0, "02", "b"}}, {}},
        {{{100, 7, "01", "a"}, {200, 7, "01", "b"}, {200, 7, "02", "c"}}, {"b"}},
    };
    for (const Case &c : cases) {
        DbError error;
        auto db = Database::OpenDatabase(sharedState().library.DatabaseName, error);
        // The table is dropped so each case starts from only its own rows.
        db->DropTable("DUP_DONTUSEIT");
        ASSERT_FALSE(db->CreateTable("DUP_DONTUSEIT", {{"Name", FieldDef::Text, 50, true},
                                                       {"Param", FieldDef::Text, 20, true},
                                                       {"Length", FieldDef::Long},
                                                       {"CRC", FieldDef::Long}}));
        for (const Row &r : c.rows)
            db->songs().connection().exec("INSERT INTO DUP_DONTUSEIT VALUES (?, ?, ?, ?)",
                                          {r.name, r.param, r.length, r.crc});
        DuplicateScan scan;
        const auto outcome = scan.group(*db, qint64(c.rows.size()));
        ASSERT_EQ(scan.groups().size(), c.groupNames.size());
        for (size_t g = 0; g < c.groupNames.size(); ++g) {
            EXPECT_EQ(scan.groups()[g].number, int(g) + 1);
            EXPECT_EQ(scan.groups()[g].name, c.groupNames[g]);
        }
        // With no group at all the outcome is NoGroups rather than Listed.
        EXPECT_EQ(outcome, c.groupNames.empty() ? DuplicateScan::Outcome::NoGroups
                                                : DuplicateScan::Outcome::Listed);
    }
}

TEST_F(DuplicatesFixture, NoSongsShowsNoDuplicateAndCloses)
{
    auto dialog = openDialog();
    ASSERT_EQ(boxes.shown.size(), 1);
    // With an empty library the search shows message 1274 with only OK, then closes and resets the
    // grid once.
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(1274));
    EXPECT_EQ(boxes.shown[0].buttons, MessageBoxes::Ok);
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(library.reopened, 1);
}

TEST_F(DuplicatesFixture, BuildShowsItsProgressEveryPercent)
{
    for (int i = 0; i < 50; ++i)
        addSong(QString("Song %1").arg(i), "Band", songFile(QString("%1.mid").arg(i), midi(i)));
    DuplicateScan scan;
    QStringList statuses;
    std::vector<std::pair<qint64, qint64>> steps;
    scan.status = [&](const QString &s) { statuses << s; };
    scan.progress = [&](qint64 v, qint64 m) { steps.emplace_back(v, m); };
    scan.run(sharedState().library.DatabaseName);
    // The share of songs read: the last song read is all of them, never more.
    EXPECT_TRUE(statuses.contains("Loading DB... 1/50  (02%)"));
    EXPECT_EQ(statuses.filter("Loading DB").last(), "Loading DB... 50/50  (100%)");
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), std::make_pair(qint64(1), qint64(50)));
}

TEST_F(DuplicatesFixture, ListedGroupsEnlargeTheWindowAndLoadTheFirstGroup)
{
    const QByteArray a = midi(1);
    addSong("Night Sky", "BB", songFile("a.mid", a));
    addSong("Night Sky!", "Moon", songFile("b.mid", a));
    auto dialog = openDialog();
    EXPECT_EQ(dialog->statusText(), GetMessageText(1273));
    // The window is enlarged to 7350 twips high once groups are listed.
    EXPECT_EQ(dialog->height() * TwipsPerPixel, 7350);
    EXPECT_EQ(dialog->detail.rowCount(), 2);
    // Row 1 ("Night Sky!", "Moon") is preselected over ("Night Sky", "BB").
    EXPECT_EQ(dialog->currentDetailRow(), 1) << "the fuller name and author are kept";
    EXPECT_TRUE(dialog->cmdPlay->isEnabled());
    EXPECT_FALSE(dialog->cmdGO->isEnabled()) << "no action chosen yet";
    EXPECT_EQ(dialog->detail.source(), DuplicateDetailModel::recordSource(
                                           a.size(), FileChecksum(home.root() + "/songs/a.mid")));

    dialog->cmdPlay_Click();
    // The kept song's path is logged twice, joined by "|".
    EXPECT_EQ(calls.starting("PlaySong"), QStringList{"PlaySong " + home.root() + "/songs/b.mid|" +
                                                      home.root() + "/songs/b.mid"});
    // The song is played with transpose, tempo, volume and melody channel at 0 and no muted
    // channels.
    EXPECT_EQ(player.lastSong.transpose, 0);
    EXPECT_EQ(player.lastSong.tempo, 0);
    EXPECT_EQ(player.lastSong.volume, 0);
    EXPECT_EQ(player.lastSong.melodyChannel, 0);
    EXPECT_TRUE(player.lastSong.mutedChannels.isEmpty());
    dialog->cmdStop_Click();
    EXPECT_EQ(calls.starting("StopSong").size(), 1);
}

TEST_F(DuplicatesFixture, DetailSourceIsTheGroupsKey)
{
    EXPECT_EQ(DuplicateDetailModel::recordSource(1234, 567),
              "SELECT ID, Name, Author, Param, Date, IDSongs, MidiFile FROM [DUP_DONTUSEIT] "
              "WHERE Length = 1234 AND CRC = 567 ORDER BY IDSongs;");
}

// A work table made at 10:00; the search compares with `now`.
TEST_F(DuplicatesFixture, AWorkTableOfABigDatabaseIsOfferedForReuseWithinThreeHours)
{
    // The stamp the database gives the work table; the prompt shows it.
    const QDateTime made(QDate(2026, 5, 1), QTime(10, 59));
    struct Case {
        int songs;
        QDateTime now;
        MessageBoxes::Answer answer;
        bool asked, reused;
    };
    // A database of 3000 songs is not asked about reuse, while one of 3500 is. The last two cases
    // bracket the time limit: at 12:59 the table is offered, at 13:00 it is rebuilt.
    const Case cases[] = {
        {3000, made.addSecs(1800), MessageBoxes::Yes, false, false},
        {3500, made.addSecs(1800), MessageBoxes::Yes, true, true},
        {3500, made.addSecs(1800), MessageBoxes::No, true, false},
        {3500, QDateTime(made.date(), QTime(12, 59)), MessageBoxes::Yes, true, true},
        {3500, QDateTime(made.date(), QTime(13, 0)), MessageBoxes::Yes, false, false},
    };
    for (const Case &c : cases) {
        sharedState().library.DatabaseName = makeDatabase(QString("big%1.db").arg(c.songs));
        {
            auto db = connect();
            db->begin();
            // All inserts run in one transaction. The /none/ paths do not exist, so a rebuilt
            // table would list no group.
            for (int i = 0; i < c.songs; ++i)
                db->exec("INSERT INTO [All Songs] (Name, MidiFile) VALUES ('x', ?)",
                         {QString("/none/%1.mid").arg(i)});
            db->commit();
        }
        DbError error;
        auto db = Database::OpenDatabase(sharedState().library.DatabaseName, error);
        db->clock = [&] { return made; };
        ASSERT_FALSE(db->CreateTable("DUP_DONTUSEIT", {{"Name", FieldDef::Text, 50, true},
                                                       {"Param", FieldDef::Text, 20, true},
                                                       {"Length", FieldDef::Long},
                                                       {"CRC", FieldDef::Long}}));
        // Two rows with the same key form the "marker" group. Seeing it in the scan's groups
        // proves the old table was reused and not rebuilt.
        for (const char *param : {"01", "02"}) // the marker group
            db->songs().connection().exec("INSERT INTO DUP_DONTUSEIT VALUES ('marker', ?, 99, 9)",
                                          {QString(param)});
        boxes.shown.clear();
        boxes.answers = {c.answer};
        DuplicateScan scan;
        scan.clock = [&] { return c.now; };
        scan.run(sharedState().library.DatabaseName);
        // Only a Yes/No box counts as the reuse question.
        const bool asked = !boxes.shown.isEmpty() && boxes.shown[0].buttons == MessageBoxes::YesNo;
        EXPECT_EQ(asked, c.asked) << c.songs << " " << c.now.toString().toStdString();
        if (asked) {
            EXPECT_EQ(boxes.shown[0].text, GetMessageText(1282) +
                                               QLocale().toString(made, QLocale::ShortFormat) +
                                               "\r\n" + GetMessageText(1283));
            EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Question);
        }
        const bool reused = !scan.groups().empty() && scan.groups()[0].name == "marker";
        EXPECT_EQ(reused, c.reused);
    }
}

TEST_F(DuplicatesFixture, BreakDuringTheBuildClosesAndLeavesNoWorkTable)
{
    for (int i = 0; i < 7; ++i)
        addSong(QString("Song %1").arg(i), "Band", songFile(QString("%1.mid").arg(i), midi(1)));
    // The dialog is built directly so the test can install its own yield hook instead of
    // openDialog's.
    auto dialog = std::make_unique<frmMidiUtil>(library, files, resolver);
    dialog->yield = [&] {
        // Break at the third yield, while the work table is still being built.
        if (++yields == 3)
            dialog->cmdBreak_Click();
    };
    dialog->Form_Load();
    dialog->timWB_Timer();
    EXPECT_EQ(yields, 3);
    EXPECT_TRUE(dialog->isClosed());
    // A broken build drops the work table, closes the dialog and shows no box.
    EXPECT_FALSE(workTableExists());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(DuplicatesFixture, ClosingDuringTheSearchBeepsAndStopsTheSong)
{
    for (int i = 0; i < 3; ++i)
        addSong(QString("Song %1").arg(i), "Band", songFile(QString("%1.mid").arg(i), midi(1)));
    auto dialog = std::make_unique<frmMidiUtil>(library, files, resolver);
    bool refused = false;
    dialog->yield = [&] {
        if (++yields == 1)
            refused = !dialog->close();
    };
    dialog->Form_Load();
    dialog->timWB_Timer();
    EXPECT_TRUE(refused);
    EXPECT_EQ(beeper.count, 1);
    EXPECT_EQ(calls.starting("StopSong").size(), 1);
    EXPECT_EQ(library.reopened, 0);
    ASSERT_FALSE(dialog->isClosed());
    // The search still finishes, and the three copies form one group.
    EXPECT_EQ(dialog->groupCount(), 1);

    dialog->close();
    EXPECT_TRUE(dialog->isClosed());
    // Only the close that succeeds resets the grid.
    EXPECT_EQ(library.reopened, 1);
}

TEST_F(DuplicatesFixture, AnUnreadableSongFileEndsTheSearchNamingIt)
{
    const QString locked = songFile("locked.mid", midi(1));
    addSong("Locked", "Band", locked);
    addSong("Copy", "Band", songFile("copy.mid", midi(1)));
    // Clearing every permission makes the file unreadable for an ordinary user.
    QFile::setPermissions(locked, QFileDevice::Permissions());
    if (QFile(locked).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "permissions are not enforced for this user";
    auto dialog = openDialog();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Error on DB:\r"));
    EXPECT_TRUE(boxes.shown[0].text.contains(locked));
    EXPECT_TRUE(dialog->isClosed());
    // The error box names the file; then the dialog closes and leaves no work table.
    EXPECT_FALSE(workTableExists());
}
