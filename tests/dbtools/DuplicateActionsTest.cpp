/*
 * Drives the duplicate dialog's actions against a real song database and checks what each action
 * does to song rows, work rows and files. Each test builds songs whose files share the same bytes
 * through DuplicatesFixture, then opens the dialog, whose search has already run. It makes one
 * detail row the song to keep, picks an action with choose, and presses GO, Auto or Break. Results
 * are read back by SQL, from the trash and backup folders, and from the recorded message boxes.
 */
#include "DuplicatesFixture.h"

#include "core/MessageNumbers.h"
#include "dbtools/SongActionChoice.h"
#include "library/SongBackups.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include <unistd.h>

namespace {

// The order must match the dialog's option buttons: each value is used as the index into
// frmError->options.
enum Choice { None, SetCodes, DeleteFromDb, DeleteAll, DeleteAllBackup };

// Checks the radio button and also calls the dialog's click handler, so the dialog's own reaction
// to the choice runs too.
void choose(frmMidiUtil &dialog, Choice choice)
{
    dialog.frmError->options[choice]->setChecked(true);
    dialog.optError_Click(choice);
}

} // namespace

class DuplicateActionsTest : public DuplicatesFixture {
protected:
    // Three songs of one file, with their codes; returns their IDs.
    std::vector<qint64> groupOfThree(const QByteArray &bytes = midi(1))
    {
        // The three files are distinct but have identical bytes, so the search groups them. Their
        // codes are "KL", none and "k", which the SetCodes test needs.
        return {addSong("Night", "Blue", songFile("a.mid", bytes), "KL"),
                addSong("Night Sky", "Blue Moon", songFile("b.mid", bytes)),
                addSong("Night", "Red", songFile("c.mid", bytes), "k")};
    }
    QVariant codes(qint64 id) { return scalar("SELECT Codes FROM [All Songs] WHERE ID = ?", {id}); }
    bool songExists(qint64 id)
    {
        return scalar("SELECT count(*) FROM [All Songs] WHERE ID = ?", {id}).toLongLong() == 1;
    }
    qint64 workRows(qint64 id)
    {
        // Counts the song's rows in the work table DUP_DONTUSEIT; after a delete this is 0.
        return scalar("SELECT count(*) FROM DUP_DONTUSEIT WHERE IDSongs = ?", {id}).toLongLong();
    }
    void makeCurrent(frmMidiUtil &dialog, int row)
    {
        // The current detail row marks the song to keep; tests set it before pressing GO.
        dialog.dbDop->setCurrentIndex(dialog.detail.index(row, 0));
    }
};

TEST_F(DuplicateActionsTest, ChoiceNoneDisablesAndAnEmptyCodeIsRefused)
{
    groupOfThree();
    auto dialog = openDialog();
    choose(*dialog, None);
    EXPECT_FALSE(dialog->cmdGO->isEnabled());
    EXPECT_FALSE(dialog->cmdAuto->isEnabled());
    choose(*dialog, SetCodes);
    EXPECT_TRUE(dialog->cmdGO->isEnabled());
    // A code made only of spaces counts as empty. The dialog beeps, shows message 933, moves focus
    // back to the code field and leaves the group listed.
    dialog->frmError->code->setText("  ");
    dialog->cmdGO_Click();
    EXPECT_EQ(beeper.count, 1);
    EXPECT_EQ(dialog->statusText(), GetMessageText(933));
    EXPECT_EQ(dialog->focusWidget(), dialog->frmError->code);
    EXPECT_EQ(dialog->groupCount(), 1) << "nothing applied";
}

TEST_F(DuplicateActionsTest, SetCodesAddsTheCodeToEverySongOnce)
{
    const auto ids = groupOfThree();
    auto dialog = openDialog();
    choose(*dialog, SetCodes);
    dialog->frmError->code->setText("K");
    dialog->cmdGO_Click();
    EXPECT_EQ(codes(ids[0]).toString(), "KL");
    EXPECT_EQ(codes(ids[1]).toString(), "K");
    // "KL" already holds "K" and stays as it is. The empty code becomes "K". "k" does not match
    // "K" because case counts, so "K" is appended, giving "kK".
    EXPECT_EQ(codes(ids[2]).toString(), "kK") << "the code is looked for with its case";
    // Exactly one logged call starts with that name.
    EXPECT_EQ(calls.starting("InterrompiTutto").size(), 1);
    // The last group was treated: the list empties, the dialog stays.
    EXPECT_EQ(dialog->groupCount(), 0);
    EXPECT_TRUE(dialog->dbDop->isHidden());
    EXPECT_FALSE(dialog->cmdPlay->isEnabled());
    EXPECT_FALSE(dialog->cmdStop->isEnabled());
    EXPECT_FALSE(dialog->cmdAuto->isEnabled());
    EXPECT_EQ(dialog->statusText(), GetMessageText(1020));
    EXPECT_FALSE(dialog->isClosed());
}

// Two groups: three copies of midi(1) and two of midi(2).
TEST_F(DuplicateActionsTest, DeleteFromDbSparesTheCurrentSongAndLoadsTheNextGroup)
{
    const auto ids = groupOfThree();
    addSong("Other", "Band", songFile("d.mid", midi(2)));
    addSong("Other", "Band", songFile("e.mid", midi(2)));
    auto dialog = openDialog();
    ASSERT_EQ(dialog->groupCount(), 2);
    ASSERT_EQ(dialog->detail.rowCount(), 3) << "the shorter files come first";
    // Row 1 is b.mid (ids[1]), because detail rows are ordered by IDSongs. That row is kept, and
    // the other two rows and their work rows go.
    makeCurrent(*dialog, 1);
    choose(*dialog, DeleteFromDb);
    dialog->cmdGO_Click();
    EXPECT_FALSE(songExists(ids[0]));
    EXPECT_TRUE(songExists(ids[1]));
    EXPECT_FALSE(songExists(ids[2]));
    EXPECT_EQ(workRows(ids[0]) + workRows(ids[2]), 0);
    EXPECT_EQ(workRows(ids[1]), 1);
    // Deleting from the database only removes rows; every song file stays on disk.
    for (const char *name : {"a.mid", "b.mid", "c.mid"})
        EXPECT_TRUE(QFile::exists(home.root() + "/songs/" + name)) << "files stay";
    EXPECT_EQ(dialog->groupCount(), 1);
    EXPECT_EQ(dialog->detail.rowCount(), 2) << "the next group is loaded";
    EXPECT_TRUE(dialog->detail.song(0).midiFile.endsWith("d.mid"));
}

// The copies go to the trash under the fake home. Only b.mid and c.mid are listed there, because
// a.mid belongs to the kept row 0.
TEST_F(DuplicateActionsTest, DeleteAllTrashesOnlyCopiesOfTheKeptFile)
{
    const auto ids = groupOfThree();
    auto dialog = openDialog();
    makeCurrent(*dialog, 0);
    choose(*dialog, DeleteAll);
    dialog->cmdGO_Click();
    EXPECT_TRUE(songExists(ids[0]));
    EXPECT_FALSE(songExists(ids[1]));
    EXPECT_FALSE(songExists(ids[2]));
    EXPECT_EQ(trashed(), (QStringList{"b.mid", "c.mid"}));
    EXPECT_TRUE(QDir(home.root() + "/home/.local/share/Trash/info").exists());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// Files that must or cannot go stay with their rows, counted in one box.
TEST_F(DuplicateActionsTest, DeleteAllKeepsFilesThatDifferOrAreTheKeptFile)
{
    // Same length and sampled bytes, one byte changed outside the 17 sampled blocks.
    QByteArray big(20000, 'x');
    // 20000 bytes with one byte changed at offset 500. Per the comment above, the checksum sees
    // the two files as equal, so they form one group, but the full comparison during the delete
    // finds them different.
    QByteArray bigOther = big;
    bigOther[500] = 'y';
    const qint64 kept = addSong("Night Sky", "Blue Moon", songFile("kept.mid", big));
    const qint64 differs = addSong("N", "X", songFile("differs.mid", bigOther));
    const QString link = home.root() + "/songs/link.mid";
    const QString target = songFile("target.mid", midi(5));
    // link.mid becomes a symbolic link to target.mid. The two rows share their bytes and so form
    // the second group, in which the link's song is kept.
    const qint64 linked = addSong("Long name for the link", "Blue Sky", link);
    const qint64 linkTarget = addSong("T", "Y", target);
    // The link must exist before the dialog opens, because the search lists only songs whose file
    // exists.
    ASSERT_TRUE(QFile::link(target, link));

    auto dialog = openDialog();
    ASSERT_EQ(dialog->groupCount(), 2);
    choose(*dialog, DeleteAll);
    // Each press of GO treats the current group and loads the next one, so two presses cover both
    // groups.
    for (int group = 0; group < 2; ++group) {
        ASSERT_EQ(dialog->detail.rowCount(), 2);
        dialog->cmdGO_Click();
    }
    EXPECT_TRUE(songExists(kept));
    EXPECT_TRUE(songExists(differs)) << "other content: the file and its row stay";
    EXPECT_TRUE(QFile::exists(home.root() + "/songs/differs.mid"));
    EXPECT_TRUE(songExists(linked));
    // Trashing target.mid would remove the file that the kept link points to. Only its row is
    // deleted.
    EXPECT_FALSE(songExists(linkTarget)) << "the kept song's very file: only the row goes";
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_TRUE(trashed().isEmpty());
    ASSERT_EQ(boxes.shown.size(), 1);
    // The first argument counts copies left because their bytes differ; here that is differs.mid,
    // giving 1. The second counts failed moves, which is 0.
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(MessageNumber::DuplicateFilesKept).arg(1).arg(0));
}

TEST_F(DuplicateActionsTest, AFailingTrashKeepsTheRowAndIsReported)
{
    const auto ids = groupOfThree();
    FailingSongFileActions failing;
    // With these file actions every trash move fails.
    auto dialog = openDialog(&failing);
    // Row 1 is kept. The two moves of a.mid and c.mid fail, so all rows stay and the box reports 0
    // differing copies and 2 failures.
    makeCurrent(*dialog, 1);
    choose(*dialog, DeleteAll);
    dialog->cmdGO_Click();
    for (qint64 id : ids)
        EXPECT_TRUE(songExists(id));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(MessageNumber::DuplicateFilesKept).arg(0).arg(2));
}

TEST_F(DuplicateActionsTest, BackupMovesCopiesIntoTheDatabasesFolderNumbered)
{
    const QByteArray bytes = midi(1);
    // The same file name Hit.mid sits in three folders.
    const qint64 kept = addSong("Hit", "Blue Moon", songFile("one/Hit.mid", bytes));
    const qint64 first = addSong("Hit", "A", songFile("two/Hit.mid", bytes));
    const qint64 second = addSong("Hit", "B", songFile("three/Hit.mid", bytes));
    auto dialog = openDialog();
    ASSERT_EQ(dialog->currentDetailRow(), 0);
    choose(*dialog, DeleteAllBackup);
    dialog->cmdGO_Click();
    // The folder is named after the database's base name: songs.db gives DB_songs.
    const QString folder = home.appFolder() + "Backups/Songs/DB_songs/";
    EXPECT_EQ(BackupFolder(sharedState().library.DatabaseName), folder);
    // The first copy moved keeps its name. The second would collide, so it is numbered
    // Hit-001.mid.
    EXPECT_TRUE(QFile::exists(folder + "Hit.mid"));
    EXPECT_TRUE(QFile::exists(folder + "Hit-001.mid"));
    EXPECT_FALSE(QFile::exists(home.root() + "/songs/two/Hit.mid"));
    EXPECT_TRUE(songExists(kept));
    EXPECT_FALSE(songExists(first));
    EXPECT_FALSE(songExists(second));
}

TEST_F(DuplicateActionsTest, RunOverAllGroupsAsksThenTreatsEveryGroup)
{
    std::vector<qint64> kept;
    for (int g = 1; g <= 3; ++g) {
        const QByteArray bytes = midi(g);
        kept.push_back(addSong("Song with a long name", "Blue Moon",
                               songFile(QString("%1a.mid").arg(g), bytes)));
        addSong("S", "B", songFile(QString("%1b.mid").arg(g), bytes));
    }
    auto dialog = openDialog();
    ASSERT_EQ(dialog->groupCount(), 3);
    choose(*dialog, DeleteFromDb);

    // The first run is refused: a Yes/No box with No as the default, and all 6 songs remain.
    boxes.answers = {MessageBoxes::No};
    dialog->cmdAuto_Click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(1281));
    EXPECT_EQ(boxes.shown[0].buttons, MessageBoxes::YesNo);
    EXPECT_EQ(boxes.shown[0].defaultButton, MessageBoxes::No);
    EXPECT_EQ(songCount(), 6);

    boxes.answers = {MessageBoxes::Yes};
    // On Yes, Auto treats all three groups in turn, keeping the "Blue Moon" song of each.
    // Afterwards the dialog closes.
    dialog->cmdAuto_Click();
    EXPECT_EQ(songCount(), 3);
    for (qint64 id : kept)
        EXPECT_TRUE(songExists(id));
    EXPECT_TRUE(dialog->isClosed());
}

TEST_F(DuplicateActionsTest, BreakDuringTheRunLeavesTheRemainingGroupsListed)
{
    for (int g = 1; g <= 3; ++g) {
        const QByteArray bytes = midi(g);
        addSong("Song", "Blue Moon", songFile(QString("%1a.mid").arg(g), bytes));
        addSong("S", "B", songFile(QString("%1b.mid").arg(g), bytes));
    }
    auto dialog = openDialog();
    choose(*dialog, DeleteFromDb);
    boxes.answers = {MessageBoxes::Yes};
    int passes = 0;
    // Break is pressed at the 154th yield, which is partway through the second group. Group 1 has
    // been applied and groups 2 and 3 stay listed.
    dialog->yield = [&] {
        // Group 1: two yields of its selection, 100 passes; then group 2's selection.
        if (++passes == 102 + 2 + 50)
            dialog->cmdBreak_Click();
    };
    dialog->cmdAuto_Click();
    EXPECT_EQ(songCount(), 5) << "only the first group was treated";
    EXPECT_EQ(dialog->groupCount(), 2);
    // After the break the status is again message 1273 and Auto can be started again.
    EXPECT_EQ(dialog->statusText(), GetMessageText(1273));
    EXPECT_TRUE(dialog->cmdAuto->isEnabled());
    EXPECT_FALSE(dialog->isClosed());
}

TEST_F(DuplicateActionsTest, ShortNameRepairRemovesTheShortPathRow)
{
    const QString longPath = songFile("Long Song Name.mid", midi(1));
    const QString shortPath = home.root() + "/songs/LONGSO~1.MID";
    ASSERT_EQ(
        ::link(QFile::encodeName(longPath).constData(), QFile::encodeName(shortPath).constData()),
        0);
    const qint64 longId = addSong("Long Song Name", "Band", longPath);
    const qint64 shortId = addSong("LONGSO~1", "Band", shortPath);
    // A group whose every path holds "~" stays.
    addSong("A", "B", songFile("ONE~1.MID", midi(2)));
    addSong("A", "B", songFile("TWO~1.MID", midi(2)));
    // The resolver's short form for longPath differs from shortPath only in the case of the folder
    // name.
    resolver.forms[longPath] = home.root() + "/SONGS/LONGSO~1.MID";

    auto dialog = openDialog();
    ASSERT_EQ(dialog->groupCount(), 2);
    dialog->DeleteShortNameDuplicates();
    EXPECT_TRUE(songExists(longId));
    EXPECT_FALSE(songExists(shortId));
    EXPECT_TRUE(QFile::exists(longPath));
    EXPECT_EQ(songCount(), 3);
    // The status counts the short-path rows removed: one here.
    EXPECT_EQ(dialog->statusText(), "ShortName deleted... 1");
    EXPECT_EQ(dialog->groupCount(), 2) << "the groups stay listed";

    // On Linux paths the identity finds no short form.
    IdentityShortPathResolver identity;
    // With the identity resolver, no path has a short form, so no row qualifies.
    EXPECT_TRUE(ShortNameRows({longPath, shortPath}, identity).empty());
}
