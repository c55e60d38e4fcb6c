#include "ProgramRig.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/mainwindow/frmMain.h"
#include "core/neighbours/PlayerServices.h"
#include "library/BookingQueuePanel.h"
#include "library/LibraryWindowServices.h"
#include "library/browser/DirTree.h"
#include "library/frmDataGrid.h"
#include "playback/player/SongPlayer.h"
#include "playback/player/frmPlay.h"
#include "support/MountTableFile.h"
#include "support/ReadOnlyFile.h"
#include "support/ReadTimeLimit.h"
#include "support/StalledFolder.h"
#include "support/WindowTimer.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include <sys/stat.h>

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
        rig.writeDatabaseSettings(db);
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
    // The tree's node of the folder that holds the share, the folder above it opened.
    QTreeWidgetItem *sharesNode()
    {
        QTreeWidget *tree = rig.program->library().window()->tvwDirTree;
        QTreeWidgetItem *personal =
            child(tree->topLevelItem(0), rig.home.appFolder() + "Audio-Video");
        if (!personal)
            return nullptr;
        personal->setExpanded(true);
        return child(personal, rig.home.appFolder() + "Audio-Video/shares");
    }
    // Plays the first row with All on for `ms`; `atEachTurn` runs each time the window takes
    // its events.
    void playFirstRowWithAll(qint64 ms, std::function<void()> atEachTurn)
    {
        rig.timers.afterEachCallback = std::move(atEachTurn);
        tick(PlayerServices::chKAll);
        playRow(0);
        rig.runFor(ms);
        rig.timers.afterEachCallback = nullptr;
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

// Every kind of song in the database the player cannot play, between two it can, with All on:
// each says why in the status bar (a pipe, like a damaged file, as a song file the player
// refuses, not as a song missing from its path) and the next row plays.
TEST_F(Hostile, WithAllEverySongThatCannotBePlayedSaysWhyAndTheNextOnePlays)
{
    const QString songs = rig.home.appFolder() + "songs/";
    QDir().mkpath(songs);
    for (const char *pipe : {"pipe.kar", "pipe.mp3"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(songs + pipe).constData(), 0644), 0);
    startOnDatabase({{"One", rig.writeSong("one.kar", 60)},
                     {"Pipe", songs + "pipe.kar"},
                     {"Gone", songs + "gone.kar"},
                     {"Film", rig.home.writeFile("songs/clip.mp4", QByteArray(1000, '\0'))},
                     {"Damaged", rig.home.writeFile("songs/damaged.kar", "MThd this is no song")},
                     {"Media pipe", songs + "pipe.mp3"},
                     {"Three", rig.writeSong("three.kar", 67)}});
    QStringList status;
    playFirstRowWithAll(8000, [&] {
        const QString text = rig.program->core().panelText(2);
        if (status.isEmpty() || status.last() != text)
            status << text;
    });

    EXPECT_EQ(rig.songsHeard().mid(0, 2), QList<int>({60, 67}));
    const QString notASong = GetMessageText(MessageNumber::SongNotASongFile).arg(1085);
    const QStringList refusals = {
        notASong,                  // the pipe
        GetMessageText(714) + ")", // the song gone from its path
        GetMessageText(MessageNumber::UnsupportedFileType) + "clip.mp4",
        notASong,                                                    // the damaged file
        "Error: " + GetMessageText(MessageNumber::MediaNotPlayable), // the media pipe
    };
    EXPECT_TRUE(status.join(" | ").contains(refusals.join(" | ")))
        << status.join(" | ").toStdString();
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

// With All on, a media song that fails mid-song (its share stopped answering) before a booking
// whose file is gone: the failed song is stopped and closed, the next booking is refused, and the
// player stands idle with Pause and Stop off and the status bar telling of both.
TEST_F(Hostile, WithAllAMediaSongThatFailsBeforeAMissingBookingIsStoppedAndSaysSo)
{
    rig.writeSettings();
    const QString gone = rig.writeSong("gone.kar", 64);
    rig.start({rig.home.writeFile("songs/far.mp3", "mp3"), gone});
    BookingQueue &queue = rig.program->library().window()->bookingQueue().queue();
    ASSERT_EQ(queue.QueueCount(), 2);
    QFile::remove(gone);
    tick(PlayerServices::chKAll);
    rig.press('N');
    rig.eachMs = [this] { rig.media.pass(1); };
    rig.runFor(13000);
    ASSERT_TRUE(rig.media.playing);
    rig.media.calls.clear();
    rig.media.fail();
    rig.runFor(2000);

    EXPECT_TRUE(rig.media.calls.contains("close")) << rig.media.calls.join(", ").toStdString();
    EXPECT_FALSE(sharedState().player.Playing);
    EXPECT_EQ(sharedState().player.CurrentFileType, 0);
    EXPECT_FALSE(rig.program->player().isEnabled(PlayerServices::cmdPause));
    EXPECT_FALSE(rig.program->player().isEnabled(PlayerServices::cmdStop));
    EXPECT_EQ(queue.QueueCount(), 0);
    const QString status = rig.program->core().panelText(2);
    EXPECT_TRUE(status.contains(GetMessageText(MessageNumber::MediaNotPlayable)))
        << status.toStdString();
    EXPECT_TRUE(status.contains("gone.kar") || status.contains(GetMessageText(714)))
        << status.toStdString();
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
// Each in the words of its own player: the MIDI reader's, or the media player's.
TEST_F(Hostile, ASongOnAStalledServerIsGivenUpAfterTheReadTimeLimit)
{
    const struct {
        const char *song;
        std::function<QString()> refusal; // in the language the program has loaded
    } rows[] = {
        {"/mnt/nas/far.kar", [] { return GetMessageText(MessageNumber::SongReadTooSlow).arg(1085); }},
        {"/mnt/nas/far.mp3",
         [] { return "Error: " + GetMessageText(MessageNumber::MediaDidNotAnswer).arg(1); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.song);
        ProgramRig evening;
        MountTableFile mounts(MountTableFile::withNetworkFolder());
        StalledFolder stalled("/mnt/nas/");
        ReadTimeLimit limit(50);
        const QString db = evening.writeDatabase(
            {{"Far", row.song}, {"Near", evening.writeSong("near.kar", 64)}});
        evening.writeDatabaseSettings(db);
        evening.start({});
        evening.program->player().setValue(PlayerServices::chKAll, 1);
        QTableView *rows = evening.program->library().window()->grdDataGrid;
        rows->setCurrentIndex(rows->model()->index(0, 1));
        evening.program->library().grdDataGrid_DblClick();

        EXPECT_FALSE(stalled.answered()) << "the window thread waited for the server";
        EXPECT_EQ(evening.program->core().panelText(2).toStdString(),
                  row.refusal().toStdString());
        evening.runFor(1000);
        EXPECT_EQ(evening.songsHeard(), QList<int>({64}));
    }
}

// A media song whose lyric file beside it does not answer: the song is refused naming the file
// that did not answer, not as if the song had not.
TEST_F(Hostile, AMediaSongWhoseLyricFileDoesNotAnswerSaysWhichFileDidNot)
{
    rig.writeSettings();
    const QString song = rig.home.writeFile("share/far.mp3", "mp3");
    MountTableFile mounts(mountLine("/", "ext4") +
                          mountLine((rig.home.appFolder() + "share").toUtf8(), "nfs4"));
    StalledFolder stalled((song + ".LRC").toUtf8());
    ReadTimeLimit limit(200);
    rig.start({song});
    ASSERT_TRUE(rig.runUntil([&] { return !rig.program->core().panelText(2).isEmpty(); }));
    EXPECT_EQ(rig.program->core().panelText(2).toStdString(),
              ("Error: " + GetMessageText(MessageNumber::MediaOtherFileDidNotAnswer)
                               .arg("far.mp3.LRC")
                               .arg(1))
                  .toStdString());
    EXPECT_FALSE(rig.media.calls.contains("play"));
}

// A media song given on the command line on a server that stops answering: its files are looked
// at away from the window, which goes on with its events; Stop ends the song at once, and the
// look given up later says nothing.
TEST_F(Hostile, StopEndsAMediaSongWhoseServerStopsAnsweringAtOnce)
{
    MountTableFile mounts(MountTableFile::withNetworkFolder());
    StalledFolder stalled("/mnt/nas/");
    ReadTimeLimit limit(1000);
    rig.writeSettings();
    WindowTimer window;
    rig.start({"/mnt/nas/far.mp3"});
    ASSERT_TRUE(rig.runUntil([&] { return stalled.asked() > 0; }));
    ASSERT_TRUE(rig.program->player().isEnabled(PlayerServices::cmdStop));
    rig.press('H');
    EXPECT_FALSE(rig.program->player().isEnabled(PlayerServices::cmdStop));

    rig.runUntil([] { return false; }, 1500); // past the look's limit
    EXPECT_LT(window.longestGapMs(), 1000) << "the window held its events";
    EXPECT_EQ(rig.program->core().panelText(2), "");
    EXPECT_EQ(rig.beeper.count, 0);
    EXPECT_EQ(rig.media.calls.filter("open"), QStringList());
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

// With All on, songs of one stalled server in a row cost the window one read time limit in all:
// the server that did not answer is not asked again for the songs after the first, and the
// window takes its events between one song and the next. Nor is it asked when the host then
// opens its share in the folder tree.
TEST_F(Hostile, WithAllSongsOfOneStalledServerInARowWaitOneReadTimeLimitInAll)
{
    const QString share = makeShare();
    StalledFolder stalled(share.toUtf8());
    ReadTimeLimit limit(50);
    startOnDatabase({{"One", rig.writeSong("one.kar", 60)},
                     {"Far", share + "/a.kar"},
                     {"Farther", share + "/songs/b.kar"},
                     {"Farthest", share + "/c.kar"},
                     {"Five", rig.writeSong("five.kar", 67)}});
    // The grid's current row each time the window takes its events.
    QList<int> rowsShown;
    playFirstRowWithAll(6000, [&] {
        const int row = grid()->currentIndex().row();
        if (rowsShown.isEmpty() || rowsShown.last() != row)
            rowsShown << row;
    });

    EXPECT_EQ(rig.songsHeard().mid(0, 2), QList<int>({60, 67}));
    EXPECT_FALSE(stalled.answered()) << "the window thread waited for the server";
    EXPECT_EQ(stalled.asked(), 1) << "one wait of the read time limit";
    EXPECT_EQ(rowsShown.mid(0, 5), QList<int>({0, 1, 2, 3, 4})) << "a turn between the songs";

    QTreeWidgetItem *shares = sharesNode();
    ASSERT_NE(shares, nullptr);
    shares->setExpanded(true);
    QTreeWidgetItem *nas = child(shares, share);
    ASSERT_NE(nas, nullptr);
    nas->setExpanded(true);
    EXPECT_FALSE(nas->isExpanded());
    EXPECT_EQ(stalled.asked(), 1) << "the folder tree asked the server again";
}

namespace {

// The roads to one stalled share: its mount point, a second mount point of its file system (a
// bind mount) and a symbolic link on the local disk.
class HostileRoads : public Hostile, public ::testing::WithParamInterface<int> {
protected:
    QStringList makeRoads()
    {
        const QString share = rig.home.appFolder() + "Audio-Video/shares/nas";
        const QString bound = rig.home.appFolder() + "mnt/songs";
        const QString link = rig.home.appFolder() + "nas-songs";
        rig.home.writeFile("Audio-Video/shares/nas/songs/far.kar", "");
        rig.home.writeFile("mnt/songs/.keep", "");
        EXPECT_TRUE(QFile::link(share, link));
        mounts = std::make_unique<MountTableFile>(mountLine("/", "ext4") +
                                                  mountLine(share.toUtf8(), "nfs4", "0:61") +
                                                  mountLine(bound.toUtf8(), "nfs4", "0:61"));
        return {share, bound, link};
    }
};

} // namespace

// With All on, songs of one stalled server cost one read time limit in all whatever road leads
// to each, and whichever road the first one waited on takes.
TEST_P(HostileRoads, WithAllSongsOfOneStalledServerByEveryRoadWaitOneReadTimeLimitInAll)
{
    QStringList roads = makeRoads();
    StalledFolder stalled(
        QList<QByteArray>{roads[0].toUtf8(), roads[1].toUtf8(), roads[2].toUtf8()});
    ReadTimeLimit limit(50);
    for (int i = 0; i < GetParam(); ++i)
        roads.move(0, 2);
    startOnDatabase({{"One", rig.writeSong("one.kar", 60)},
                     {"Far", roads[0] + "/a.kar"},
                     {"Farther", roads[1] + "/songs/b.kar"},
                     {"Farthest", roads[2] + "/c.kar"},
                     {"Five", rig.writeSong("five.kar", 67)}});
    playFirstRowWithAll(6000, nullptr);

    EXPECT_EQ(rig.songsHeard().mid(0, 2), QList<int>({60, 67}));
    EXPECT_EQ(stalled.asked(), 1) << "one wait of the read time limit, first by "
                                  << roads[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(FirstRoad, HostileRoads, ::testing::Values(0, 1, 2));

namespace {

// What panel 1 of the status bar paints, each text once in a row, with what `count` said then.
class PanelPaints : public QObject {
public:
    PanelPaints(QLabel *panel, std::function<int()> count)
        : m_panel(panel), m_count(std::move(count))
    {
        panel->installEventFilter(this);
    }
    QList<std::pair<QString, int>> painted;
    // The text painted next after `text`, or "none".
    QString after(const QString &text) const
    {
        for (qsizetype i = 0; i + 1 < painted.size(); ++i)
            if (painted[i].first == text)
                return painted[i + 1].first;
        return QStringLiteral("none");
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_panel && event->type() == QEvent::Paint) {
            const std::pair<QString, int> now{m_panel->text(), m_count()};
            if (painted.isEmpty() || painted.last() != now)
                painted << now;
        }
        return false;
    }

private:
    QLabel *m_panel;
    std::function<int()> m_count;
};

} // namespace

// While All looks at the next song on a server the status bar says so, painted before the
// wait, in place of the title of the song that ended; a song that answers is then named as
// playing.
TEST_F(Hostile, WithAllTheStatusBarSaysTheNextSongIsLookedForWhileItsServerWaits)
{
    const QString share = makeShare();
    StalledFolder stalled(share.toUtf8() + "/slow/");
    ReadTimeLimit limit(1000); // the share's song that answers is not given up on a busy machine
    startOnDatabase({{"One", rig.writeSong("one.kar", 60)},
                     {"Near", rig.writeSongAt("Audio-Video/shares/nas/songs/near.kar", 64)},
                     {"Far", share + "/slow/far.kar"},
                     {"Four", rig.writeSong("four.kar", 67)}});
    PanelPaints paints(rig.program->mainWindow()->findChild<QLabel *>("sBarPanel1"),
                       [&stalled] { return stalled.asked(); });
    playFirstRowWithAll(6000, nullptr);

    const QString playing = GetMessageText(711);
    const QString looking = GetMessageText(MessageNumber::LookingForSong);
    ASSERT_EQ(rig.songsHeard().mid(0, 3), QList<int>({60, 64, 67}));
    EXPECT_EQ(paints.after(looking.arg("near.kar")).toStdString(),
              (playing + "Near - Test").toStdString());
    QString beforeTheWait;
    for (const auto &[text, asked] : paints.painted)
        if (asked == 0)
            beforeTheWait = text;
    EXPECT_EQ(beforeTheWait.toStdString(), looking.arg("far.kar").toStdString())
        << "what the status bar shows while the server is asked";
}

// With All on, a song the reader refuses ends its turn with the reason in the status bar: the
// next song, here one on a stalled server, is looked at in a turn of its own, so the window
// takes its events between the two waits instead of holding them both.
TEST_F(Hostile, WithAllTheNextSongAfterARefusedOneIsLookedAtInATurnOfItsOwn)
{
    MountTableFile table(MountTableFile::withNetworkFolder());
    StalledFolder stalled("/mnt/nas/");
    ReadTimeLimit limit(50);
    startOnDatabase({{"One", rig.writeSong("one.kar", 60)},
                     {"Broken", rig.home.writeFile("songs/broken.mid", "MThd this is no song")},
                     {"Far", "/mnt/nas/far.kar"},
                     {"Four", rig.writeSong("four.kar", 67)}});
    const QString refused = GetMessageText(MessageNumber::SongNotASongFile).arg(1085);
    const QString unanswered = GetMessageText(MessageNumber::SongReadTooSlow).arg(1085);
    // The reason the status bar shows each time the window takes its events, with the waits
    // for the server so far.
    QStringList reasons;
    playFirstRowWithAll(6000, [&] {
        const QString text = rig.program->core().panelText(2);
        const QString seen = text + " / " + QString::number(stalled.asked());
        if ((text == refused || text == unanswered) &&
            (reasons.isEmpty() || reasons.last() != seen))
            reasons << seen;
    });

    EXPECT_EQ(rig.songsHeard().mid(0, 2), QList<int>({60, 67}));
    EXPECT_EQ(reasons.mid(0, 2).join(" | ").toStdString(),
              (refused + " / 0 | " + unanswered + " / 1").toStdString());
}

// What the host does in the turn after a refused song, while All waits to go on, is what
// happens: Stop stops the chain, and a song chosen plays in place of the next row.
TEST_F(Hostile, WithAllTheHostsChoiceInTheTurnAfterARefusedSongWins)
{
    startOnDatabase({{"One", rig.writeSong("one.kar", 60)},
                     {"Broken", rig.home.writeFile("songs/broken.mid", "MThd this is no song")},
                     {"Three", rig.writeSong("three.kar", 64)},
                     {"Four", rig.writeSong("four.kar", 67)}});
    const QString refused = GetMessageText(MessageNumber::SongNotASongFile).arg(1085);
    std::function<void()> choice;
    const auto chooseAfterTheRefusal = [&] {
        if (choice && rig.program->core().panelText(2) == refused)
            std::exchange(choice, nullptr)();
    };

    choice = [&] { rig.program->playerWindow()->findChild<QPushButton *>("cmdStop")->click(); };
    playFirstRowWithAll(4000, chooseAfterTheRefusal);
    EXPECT_FALSE(choice) << "the refusal was shown between two songs";
    EXPECT_EQ(rig.songsHeard(), QList<int>({60})) << "Stop";

    choice = [&] { playRow(3); };
    playFirstRowWithAll(3000, chooseAfterTheRefusal);
    EXPECT_FALSE(choice);
    EXPECT_EQ(rig.songsHeard().mid(0, 2), QList<int>({60, 67})) << "the row chosen";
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
    QTreeWidgetItem *shares = sharesNode();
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
