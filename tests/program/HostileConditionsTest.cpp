#include "ProgramRig.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/PlayerServices.h"
#include "library/BookingQueuePanel.h"
#include "library/LibraryWindowServices.h"
#include "library/browser/DirTree.h"
#include "library/frmDataGrid.h"
#include "playback/player/SongPlayer.h"
#include "support/MountTableFile.h"
#include "support/ReadOnlyFile.h"
#include "support/ReadTimeLimit.h"
#include "support/StalledFolder.h"

#include <QTableView>
#include <QTreeWidget>

#include <memory>

#include <gtest/gtest.h>

namespace {

// The program under conditions a host does not choose: files gone, servers stalled, settings
// that cannot be written.
class Hostile : public ::testing::Test {
protected:
    void tick(PlayerServices::CheckBox box) { rig.program->player().setValue(box, 1); }
    QTableView *grid() { return rig.program->library().window()->grdDataGrid; }
    // Starts the program on a song database of `rows` ({title, file}) in database mode.
    void startOnDatabase(const QList<QStringList> &rows)
    {
        const QString db = rig.writeDatabase(rows);
        rig.home.writeFile("ZELVIO.INI", "[SETUP]\nLanguage=0\nRegistryUpdate=0\n[DATABASE]\n"
                                         "CurDB=" +
                                             db.toUtf8() + "\nDBorFiles=1\n");
        rig.start({});
    }
    void playRow(int row)
    {
        grid()->setCurrentIndex(grid()->model()->index(row, 1));
        rig.program->library().grdDataGrid_DblClick();
    }

    // A server's share inside the personal folder, which the tree shows on every machine, and
    // a mount table that lists it.
    QString makeShare()
    {
        rig.home.writeFile("Audio-Video/shares/nas/songs/far.kar", "");
        const QString share = rig.home.appFolder() + "Audio-Video/shares/nas";
        mounts = std::make_unique<MountTableFile>(mountLine("/", "ext4") +
                                                  mountLine(share.toUtf8().constData(), "nfs4"));
        return share;
    }
    // The node of `key` among the children of `node`.
    static QTreeWidgetItem *child(QTreeWidgetItem *node, const QString &key)
    {
        for (int i = 0; node && i < node->childCount(); ++i)
            if (DirTree::nodeKey(node->child(i)) == key)
                return node->child(i);
        return nullptr;
    }

    ProgramRig rig;
    std::unique_ptr<MountTableFile> mounts;
};

} // namespace

TEST_F(Hostile, WithAllOnAMissingSongOfTheDatabaseGivesWayToTheNextRow)
{
    startOnDatabase({{"One", rig.writeSong("one.kar", 60)},
                     {"Gone", rig.home.appFolder() + "songs/gone.kar"},
                     {"Three", rig.writeSong("three.kar", 67)}});
    tick(PlayerServices::chKAll);
    playRow(0);
    rig.runFor(5000);

    EXPECT_EQ(rig.songsHeard().mid(0, 2), QList<int>({60, 67}));
    EXPECT_EQ(rig.beeper.count, 1) << "the missing song's beep";
}

TEST_F(Hostile, WithAllOnAMissingBookingGivesWayToTheNextBooking)
{
    rig.writeSettings();
    const QString gone = rig.writeSong("two.kar", 64);
    rig.start({rig.writeSong("one.kar", 60), gone, rig.writeSong("three.kar", 67)});
    BookingQueue &queue = rig.program->library().window()->bookingQueue().queue();
    ASSERT_EQ(queue.QueueCount(), 3);
    QFile::remove(gone);
    tick(PlayerServices::chKAll);
    rig.press('N');
    rig.runFor(6000);

    EXPECT_EQ(rig.songsHeard(), QList<int>({60, 67}));
    EXPECT_EQ(queue.QueueCount(), 0);
}

// With All on the player gives way to the next song after each one it cannot play, and stops
// after the hundredth in a row, so that a list of broken files cannot cycle for ever.
TEST_F(Hostile, InFolderModeTheChainStopsAtTheHundredthSongItCannotPlay)
{
    for (int i = 0; i < 150; ++i)
        rig.home.writeFile(QStringLiteral("broken/%1.mid").arg(i, 3, 10, QLatin1Char('0')),
                           "MThd this is no song");
    rig.home.writeFile("ZELVIO.INI", "[SETUP]\nLanguage=0\nRegistryUpdate=0\n[DATABASE]\n"
                                     "CurDB=\nDBorFiles=0\nCurDir=" +
                                         rig.home.appFolder().toUtf8() + "broken/\n");
    rig.start({});
    QTreeWidget *list = rig.program->library().window()->ListView1;
    ASSERT_EQ(list->topLevelItemCount(), 150);
    tick(PlayerServices::chKAll);
    rig.program->library().SelectListItem(1);
    rig.program->library().ListView1_DblClick();
    rig.runFor(5000);

    EXPECT_EQ(rig.beeper.count, 100);
    EXPECT_EQ(rig.program->library().ListView1SelectedItem(), 100);
}

// A song on a server that stops answering: the window thread waits no longer than a read of
// the song would, says so, and with All on the next row plays.
TEST_F(Hostile, ASongOnAStalledServerIsGivenUpAfterTheReadTimeLimit)
{
    MountTableFile mounts(MountTableFile::withNetworkFolder());
    StalledFolder stalled("/mnt/nas/");
    ReadTimeLimit limit(50);
    startOnDatabase({{"Far", "/mnt/nas/far.kar"}, {"Near", rig.writeSong("near.kar", 64)}});
    tick(PlayerServices::chKAll);
    playRow(0);

    EXPECT_FALSE(stalled.answered()) << "the window thread waited for the server";
    EXPECT_EQ(rig.program->core().panelText(2),
              GetMessageText(MessageNumber::SongReadTooSlow).arg(1085));
    rig.runFor(1000);
    EXPECT_EQ(rig.songsHeard(), QList<int>({64}));
}

// With All on, the next song on a stalled server is looked at once: its read ahead and its
// play share that one look, so the window waits one read time limit before the chain goes on.
TEST_F(Hostile, WithAllTheChainWaitsOneReadTimeLimitForASongOnAStalledServer)
{
    MountTableFile table(MountTableFile::withNetworkFolder());
    StalledFolder stalled("/mnt/nas/");
    ReadTimeLimit limit(50);
    startOnDatabase({{"One", rig.writeSong("one.kar", 60)},
                     {"Far", "/mnt/nas/next.kar"},
                     {"Three", rig.writeSong("three.kar", 67)}});
    tick(PlayerServices::chKAll);
    playRow(0);
    rig.runFor(6000);

    EXPECT_EQ(rig.songsHeard().mid(0, 2), QList<int>({60, 67}));
    EXPECT_FALSE(stalled.answered()) << "the window thread waited for the server";
    EXPECT_EQ(stalled.asked(), 1) << "one wait of the read time limit";
}

// A start in a folder of a server that never answers reaches its event loop after one read
// time limit, says why, and shows the program folder.
TEST_F(Hostile, AStartInAFolderOnAStalledServerWaitsOneReadTimeLimit)
{
    const QString share = makeShare();
    StalledFolder stalled(share.toUtf8());
    ReadTimeLimit limit(100);
    rig.home.writeFile("ZELVIO.INI", "[SETUP]\nLanguage=0\nRegistryUpdate=0\n[DATABASE]\n"
                                     "CurDB=\nDBorFiles=0\nCurDir=" +
                                         share.toUtf8() + "/songs/\n");
    rig.start({});

    EXPECT_FALSE(stalled.answered()) << "the window thread waited for the server";
    EXPECT_EQ(stalled.asked(), 1) << "one wait of the read time limit";
    EXPECT_EQ(sharedState().library.CurrentFolder, rig.home.appFolder());
    EXPECT_EQ(rig.program->core().panelText(2),
              GetMessageText(MessageNumber::FolderDidNotAnswerListed));
}

// Opening the folder that holds a stalled share waits one read time limit for the share, which
// is then shown with its expand sign, unasked; opening the share itself waits no more while
// the server has not answered, and says why it stays closed.
TEST_F(Hostile, OpeningTheFolderThatHoldsAStalledShareWaitsOneReadTimeLimit)
{
    const QString share = makeShare();
    ReadTimeLimit limit(100);
    rig.writeSettings();
    rig.start({});
    QTreeWidget *tree = rig.program->library().window()->tvwDirTree;
    QTreeWidgetItem *personal = child(tree->topLevelItem(0), rig.home.appFolder() + "Audio-Video");
    ASSERT_NE(personal, nullptr);
    personal->setExpanded(true);
    QTreeWidgetItem *shares = child(personal, rig.home.appFolder() + "Audio-Video/shares");
    ASSERT_NE(shares, nullptr);

    StalledFolder stalled(share.toUtf8());
    shares->setExpanded(true);
    QTreeWidgetItem *nas = child(shares, share);
    ASSERT_NE(nas, nullptr);
    EXPECT_FALSE(stalled.answered()) << "the window thread waited for the server";
    EXPECT_EQ(stalled.asked(), 1) << "one wait of the read time limit";
    EXPECT_EQ(nas->childCount(), 1) << "the expand sign";

    nas->setExpanded(true);
    EXPECT_FALSE(nas->isExpanded());
    EXPECT_EQ(stalled.asked(), 1);
    EXPECT_EQ(rig.program->core().panelText(2), GetMessageText(MessageNumber::FolderDidNotAnswer));
}

TEST_F(Hostile, ASettingsFileThatCannotTakeTheDemoDatabaseSaysSoInWords)
{
    const QString settings =
        rig.home.writeFile("ZELVIO.INI", "[SETUP]\nLanguage=0\nRegistryUpdate=0\n");
    ReadOnlyFile locked(settings);
    if (!locked.active())
        GTEST_SKIP() << "no way to make a file read-only here";
    rig.start({});

    const QString expected = GetMessageText(MessageNumber::SettingsNotWritten) + settings;
    QStringList said{rig.program->core().panelText(2)};
    for (const auto &box : rig.boxes.shown)
        said << box.text;
    EXPECT_TRUE(said.contains(expected)) << said.join(" | ").toStdString();
    EXPECT_FALSE(said.join(" ").contains("!!?!!")) << said.join(" | ").toStdString();
}
