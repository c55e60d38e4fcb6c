/*
 * Drives the library window's booking queue: booking from the grid, from paths, drops, the song
 * popup, handed-over names and shortcut keys, then playing, moving and removing bookings and
 * saving and loading play lists in the service folder. The BookingQueueWindow fixture installs a
 * player that logs only the play-all switch, a main frame, a service folder and dialogs, then
 * builds the window with load, which selects the first grid row when the database view has rows.
 * Subclasses check the window's settings file and the window as the library services load it,
 * registered as the program-wide library. Outcomes are read from the message boxes, beeper and
 * call log the fixture holds.
 */
#include "FakeLibraryDialogs.h"
#include "support/LibraryFixture.h"

#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/commandline/CommandLine.h"
#include "core/commandline/HandedOverSongs.h"
#include "core/mainwindow/frmMain.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "core/shortcuts/ExecuteShortcut.h"
#include "core/shortcuts/ShortcutTable.h"
#include "library/BookingQueuePanel.h"
#include "library/LibraryWindowServices.h"
#include "library/SongFields.h"
#include "library/frmDataGrid.h"
#include "platform/IniFile.h"
#include "support/FakeBeeper.h"
#include "support/FakeMessageBoxes.h"
#include "support/FileBytes.h"
#include "support/ReadOnlyFile.h"
#include "support/SmallFileSystem.h"
#include "support/TempAppHome.h"
#include "support/fakes/FakeNeighbours.h"
#include "support/fakes/FakePlayer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

namespace {

// Notes the play-all switch as the queue sets it.
class PlayAllPlayer : public FakePlayer {
public:
    explicit PlayAllPlayer(CallLog &log) : FakePlayer(log), m_log(log) {}
    // Only the chKAll switch is logged, with its value, so tests can see play-all changes in order
    // with PlaySong calls; other boxes are ignored.
    void setValue(CheckBox box, int value) override
    {
        if (box == chKAll)
            m_log.add(QStringLiteral("chKAll %1").arg(value));
    }

private:
    CallLog &m_log;
};

// A play-list file whose writing fails the way a full disk does.
class FullDiskFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;

protected:
    // Every write fails with -1 and a disk-full error string, so QSaveFile never commits and the
    // target file keeps its old contents.
    qint64 writeData(const char *, qint64) override
    {
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }
};

} // namespace

class BookingQueueWindow : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        neighbours().player = &player;
        // Play lists live in the service folder, so it is placed inside the temporary home and
        // created before any window lists its files.
        coreState().ServiceFolder = home.appFolder() + "Service";
        QDir().mkpath(coreState().ServiceFolder);
        frame = std::make_unique<frmMain>();
        neighbours().frame = frame.get();
    }

    // The window on a database holding `song` with key -2, tempo 10, melody 5, muted "10".
    frmDataGrid &loadWithSong(const QString &name, const QString &file)
    {
        chooseSongDatabase(name, file);
        return load();
    }

    // The settings that open such a database in the database view when the window loads.
    void chooseSongDatabase(const QString &name, const QString &file)
    {
        // One song row whose -2, "10" and file become the booking's key, muted channels and file;
        // the UPDATE then sets tempo, volume and melody channel on it.
        const QString path = makeDatabase("songs.zdb", {{name, "Me", -2, "10", file}});
        {
            // The inner scope closes this connection before the settings are written and the
            // window opens the same file.
            DbError error;
            auto db = openSongDatabase(path, error);
            EXPECT_FALSE(
                db->exec("UPDATE [All Songs] SET ITempo = 10, IVolume = 30, MelodyCh = 5"));
        }
        IniFile ini(AppFolder::settingsFile());
        ini.writeString("DATABASE", "CurDB", path);
        ini.writeString("DATABASE", "RecordSource", DefaultRecordSource());
        // DBorFiles 1 makes Form_Load open the database view; a plain load() without these
        // settings starts with optDBFile unchecked.
        ini.writeInt("DATABASE", "DBorFiles", 1);
    }

    frmDataGrid &load()
    {
        window = std::make_unique<frmDataGrid>(Settings::instance().display);
        window->setDialogs(&dialogs);
        window->Form_Load();
        // Selecting column 1 of the first row gives grid bookings a current song; an empty model
        // leaves nothing selected.
        if (window->Data1().model().rowCount() > 0)
            window->grdDataGrid->setCurrentIndex(window->Data1().model().index(0, 1));
        return *window;
    }

    BookingQueuePanel &panel() { return window->bookingQueue(); }
    BookingQueue &queue() { return panel().queue(); }
    // The true flag books the given path; the tests pass false with an empty path to book from the
    // window's current selection.
    bool bookPath(const QString &path) { return panel().BookSong(true, path); }
    void bookFiles(int n)
    {
        for (int i = 1; i <= n; ++i)
            ASSERT_TRUE(bookPath(QStringLiteral("/songs/%1.kar").arg(i)));
    }
    QStringList played() { return fakes.log.starting("PlaySong"); }
    QString servicePath(const QString &name) { return coreState().ServiceFolder + "/" + name; }
    QStringList playListItems()
    {
        QStringList out;
        for (int i = 0; i < window->cmbPlayList->count(); ++i)
            out << window->cmbPlayList->itemText(i);
        return out;
    }
    bool queueShown()
    {
        // The queue counts as shown only when all four of its widgets are visible.
        return !window->grdPren->isHidden() && !window->chkBooking->isHidden() &&
               !window->cmbPlayList->isHidden() && !window->cmdSalvaPlayList->isHidden();
    }

    FakeMessageBoxes boxes;
    FakeBeeper beeper;
    FakeNeighbours fakes;
    PlayAllPlayer player{fakes.log};
    std::unique_ptr<frmMain> frame;
    FakeLibraryDialogs dialogs;
    std::unique_ptr<frmDataGrid> window;
};

TEST_F(BookingQueueWindow, FirstBookingFromTheGridShowsTheQueueAndPlayingItEmptiesIt)
{
    const QString song = home.writeFile("songs/song.kar", "MThd");
    // An empty .KPL file in the service folder is listed as saturday, without its extension, once
    // the queue appears.
    QFile(servicePath("saturday.KPL")).open(QIODevice::WriteOnly);
    frmDataGrid &w = loadWithSong("Song", song);
    EXPECT_FALSE(queueShown());

    ASSERT_TRUE(panel().BookSong(false, {}));
    EXPECT_EQ(queue().QueueCount(), 1);
    // Row fields in order: number, title as name and author, key, tempo, file, melody channel and
    // muted channels.
    EXPECT_EQ(queue().row(1), (BookingQueue::Row{"1", "Song - Me", "-2", "10", song, "5", "10"}));
    EXPECT_TRUE(queueShown());
    EXPECT_TRUE(w.chkBooking->isChecked());
    EXPECT_EQ(w.chkBooking->text(), GetMessageText(1107));
    EXPECT_EQ(playListItems(), QStringList{"saturday"});

    fakes.log.calls.clear();
    // Only chKAll and PlaySong calls are kept, to check that play-all is switched off before the
    // song starts.
    panel().PlayBooking(1);
    QStringList order;
    for (const QString &call : fakes.log.calls) {
        if (call.startsWith("chKAll") || call.startsWith("PlaySong"))
            order << call;
    }
    EXPECT_EQ(order, (QStringList{"chKAll 0", "PlaySong " + song + "|Song - Me"}));
    const SongRequest &s = player.lastSong;
    EXPECT_EQ(s.transpose, -2);
    EXPECT_EQ(s.tempo, 10);
    EXPECT_EQ(s.volume, 0);
    EXPECT_EQ(s.melodyChannel, 5);
    EXPECT_EQ(s.mutedChannels, "10");
    EXPECT_EQ(s.origin, SongRequest::Origin::Booking);
    // Playing slot 1 removes it; the emptied queue hides again and the booking box goes back to
    // message 1063, unchecked and disabled.
    EXPECT_EQ(queue().QueueCount(), 0);
    EXPECT_FALSE(queueShown());
    EXPECT_FALSE(w.chkBooking->isChecked());
    EXPECT_FALSE(w.chkBooking->isEnabled());
    EXPECT_EQ(w.chkBooking->text(), GetMessageText(1063));
}

TEST_F(BookingQueueWindow, SecondBookingOfATitleAsksAndNoBooksNothing)
{
    loadWithSong("Song", "/songs/song.kar");
    ASSERT_TRUE(panel().BookSong(false, {}));
    // No keeps the single booking, yet BookSong still returns true; a later Yes books the same
    // title a second time.
    boxes.answers = {MessageBoxes::No};
    EXPECT_TRUE(panel().BookSong(false, {}));
    EXPECT_EQ(queue().QueueCount(), 1);
    ASSERT_EQ(boxes.shown.size(), 1);
    const MessageBoxes::Box &box = boxes.shown.first();
    // The text joins the title, CR LF, the slot already holding it, a CR and the question, with No
    // as the default button.
    EXPECT_EQ(box.text, "(Song - Me)\r\nThis song is already booked at number 1 !\rBook it again?");
    EXPECT_EQ(box.buttons, MessageBoxes::YesNo);
    EXPECT_EQ(box.icon, MessageBoxes::Question);
    EXPECT_EQ(box.defaultButton, MessageBoxes::No);
    boxes.answers = {MessageBoxes::Yes};
    EXPECT_TRUE(panel().BookSong(false, {}));
    EXPECT_EQ(queue().QueueCount(), 2);
}

TEST_F(BookingQueueWindow, HundredthBookingOnlyBeeps)
{
    load();
    // The queue holds at most 99; the hundredth is refused with one beep and no message box.
    bookFiles(99);
    EXPECT_FALSE(bookPath("/songs/late.kar"));
    EXPECT_EQ(queue().QueueCount(), 99);
    EXPECT_EQ(beeper.count, 1);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(BookingQueueWindow, FolderViewWithoutASelectionBooksNothing)
{
    frmDataGrid &w = load();
    ASSERT_FALSE(w.optDBFile->isChecked());
    // The folder view with nothing selected returns false and the queue stays hidden.
    EXPECT_FALSE(panel().BookSong(false, {}));
    EXPECT_EQ(queue().QueueCount(), 0);
    EXPECT_FALSE(queueShown());
}

TEST_F(BookingQueueWindow, FileBookingPlaysWithoutChangesAndAMissingFileIsDropped)
{
    load();
    const QString song = home.writeFile("songs/a.kar", "MThd");
    bookPath(song);
    // The missing file is still queued; its absence is found only when its turn comes to play.
    bookPath("/nowhere/gone.kar");
    // A path booking takes the file name as title and leaves key, tempo and channels empty, which
    // play as zero.
    EXPECT_EQ(queue().row(1), (BookingQueue::Row{"1", "a.kar", "", "", song, "", ""}));
    panel().PlayBooking(1);
    EXPECT_EQ(played(), QStringList{"PlaySong " + song + "|a.kar"});
    EXPECT_EQ(player.lastSong.transpose, 0);
    EXPECT_EQ(player.lastSong.melodyChannel, 0);

    // Slot 1 now holds the missing file: nothing plays, one beep, message 714 plus ")" in panel 2,
    // lblErrore set to "!", and the booking dropped.
    panel().PlayBooking(1);
    EXPECT_EQ(played().size(), 1);
    EXPECT_EQ(beeper.count, 1);
    EXPECT_EQ(frame->panelText(2), GetMessageText(714) + ")");
    EXPECT_EQ(fakes.log.starting("lblErrore"), QStringList{"lblErrore !"});
    EXPECT_EQ(queue().QueueCount(), 0);
}

TEST_F(BookingQueueWindow, RemovingTheOnlyBookingHidesTheQueueAndStopsPlayAll)
{
    frmDataGrid &w = load();
    bookPath("/songs/a.kar");
    panel().setCurrentSlot(1);
    // Delete on the queue grid removes the current slot, and emptying the queue also sends chKAll
    // 0.
    QTest::keyClick(w.grdPren, Qt::Key_Delete);
    EXPECT_EQ(queue().QueueCount(), 0);
    EXPECT_FALSE(queueShown());
    EXPECT_FALSE(w.chkBooking->isEnabled());
    EXPECT_EQ(fakes.log.starting("chKAll"), QStringList{"chKAll 0"});
}

TEST_F(BookingQueueWindow, KeyAndTempoLettersStepTheCurrentBooking)
{
    frmDataGrid &w = load();
    bookPath("/songs/a.kar");
    queue().setCell(1, BookingQueue::Key, "12");
    panel().setCurrentSlot(1);
    // The letter keys act on the queue only while this flag is set.
    w.QueueHasFocus = true;
    // Key stops at 12, so K from 12 changes nothing and k then gives 11.
    QTest::keyClick(w.grdPren, 'K');
    EXPECT_EQ(queue().cell(1, BookingQueue::Key), "12");
    QTest::keyClick(w.grdPren, 'k');
    EXPECT_EQ(queue().cell(1, BookingQueue::Key), "11");
    // An empty tempo counts as 0, so t gives -1; from there 101 presses of T reach 100 and the
    // other four are clipped.
    QTest::keyClick(w.grdPren, 't');
    EXPECT_EQ(queue().cell(1, BookingQueue::Tempo), "-1");
    for (int i = 0; i < 105; ++i)
        QTest::keyClick(w.grdPren, 'T');
    EXPECT_EQ(queue().cell(1, BookingQueue::Tempo), "100");
}

TEST_F(BookingQueueWindow, ArrowButtonsMoveWithinTheBookingsAndBeepAtTheEnds)
{
    frmDataGrid &w = load();
    for (const char *t : {"/s/a.kar", "/s/b.kar", "/s/c.kar"})
        bookPath(t);
    panel().setCurrentSlot(1);
    // Up at the first slot and Down at the last only beep; Down from slot 1 swaps the songs and
    // moves the current slot to 2.
    w.cmdPrenUp->click();
    EXPECT_EQ(beeper.count, 1);
    w.cmdPrenDown->click();
    EXPECT_EQ(queue().cell(1, BookingQueue::Title), "b.kar");
    EXPECT_EQ(queue().cell(2, BookingQueue::Title), "a.kar");
    EXPECT_EQ(panel().currentSlot(), 2);
    // The numbers stay with the slots, 1 to 3, while the songs move.
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(queue().cell(slot, BookingQueue::Number), QString::number(slot));
    panel().setCurrentSlot(3);
    w.cmdPrenDown->click();
    EXPECT_EQ(beeper.count, 2);
}

TEST_F(BookingQueueWindow, DesktopDropBooksSongFilesUntilOneIsRefused)
{
    load();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/d/song.kar"), QUrl::fromLocalFile("/d/notes.txt"),
                  QUrl::fromLocalFile("/d/b.mid")});
    // notes.txt is skipped while the .kar and .mid files are booked, leaving b.mid at slot 2.
    panel().grdPren_OLEDragDrop(&data);
    EXPECT_EQ(queue().QueueCount(), 2);
    EXPECT_EQ(queue().cell(2, BookingQueue::File), "/d/b.mid");

    queue().clear();
    bookFiles(98);
    // With 98 booked, song.kar takes slot 99, and the single beep comes when the drop reaches a
    // booking the full queue refuses.
    panel().grdPren_OLEDragDrop(&data);
    EXPECT_EQ(queue().QueueCount(), 99);
    EXPECT_EQ(queue().cell(99, BookingQueue::File), "/d/song.kar");
    EXPECT_EQ(beeper.count, 1);
}

TEST_F(BookingQueueWindow, SavedPlayListIsListedOnceAndLoadsBack)
{
    frmDataGrid &w = load();
    for (const char *t : {"/s/a.kar", "/s/b.kar", "/s/c.kar"})
        bookPath(t);
    dialogs.saveAnswer = servicePath("party.kpl");
    w.cmdSalvaPlayList->click();
    // One save-dialog request, with message 1331 as title, KPL as default suffix and the service
    // folder to start in.
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].title, GetMessageText(1331));
    EXPECT_EQ(dialogs.requests[0].defaultSuffix, "KPL");
    EXPECT_EQ(dialogs.requests[0].folder, coreState().ServiceFolder);
    // Each saved line holds seven tab-separated fields starting with the slot number and ends in
    // CR LF, so splitting on LF leaves an empty fourth piece.
    const QList<QByteArray> lines = readAll(servicePath("party.kpl")).split('\n');
    ASSERT_EQ(lines.size(), 4); // three lines and nothing after the last CR LF
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(lines[i].endsWith('\r'));
        EXPECT_EQ(lines[i].count('\t'), 6);
        EXPECT_TRUE(lines[i].startsWith(QByteArray::number(i + 1) + '\t'));
    }
    // Saving again under the same name still lists party only once.
    w.cmdSalvaPlayList->click();
    EXPECT_EQ(playListItems(), QStringList{"party"});

    // An answer without a suffix is saved as night.KPL and listed after party.
    dialogs.saveAnswer = servicePath("night");
    w.cmdSalvaPlayList->click();
    EXPECT_TRUE(QFileInfo::exists(servicePath("night.KPL")));
    EXPECT_EQ(playListItems(), (QStringList{"party", "night"}));

    panel().cmdClearPlayList_Click();
    ASSERT_EQ(queue().QueueCount(), 0);
    // Loading party back after clearing restores all three bookings in their order.
    w.cmbPlayList->setCurrentIndex(0);
    panel().cmbPlayList_Click();
    EXPECT_EQ(queue().QueueCount(), 3);
    EXPECT_EQ(queue().cell(3, BookingQueue::File), "/s/c.kar");
}

TEST_F(BookingQueueWindow, ListSavedOutsideThePlayListFolderIsNotOffered)
{
    frmDataGrid &w = load();
    bookPath("/s/a.kar");
    dialogs.saveAnswer = home.appFolder() + "elsewhere.KPL";
    w.cmdSalvaPlayList->click();
    EXPECT_TRUE(QFileInfo::exists(dialogs.saveAnswer));
    EXPECT_TRUE(playListItems().isEmpty());
}

TEST_F(BookingQueueWindow, LoadingShortEmptyAndDamagedLists)
{
    frmDataGrid &w = load();
    bookPath("/s/a.kar");
    // Each list is written to the service folder, added to the combo, chosen and loaded through
    // cmbPlayList_Click.
    auto loadList = [&](const QString &name, const QByteArray &bytes) {
        QFile f(servicePath(name + ".KPL"));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        w.cmbPlayList->addItem(name);
        w.cmbPlayList->setCurrentText(name);
        panel().cmbPlayList_Click();
    };
    // A short second entry loads with its own number 7 and title and its missing fields empty;
    // slots past the loaded ones keep their own numbers and empty titles.
    loadList("two", "1\tA\t\t\t/a\t\t\r\n7\tTitle\r\n");
    EXPECT_EQ(queue().QueueCount(), 2);
    EXPECT_EQ(queue().cell(2, BookingQueue::Number), "7");
    EXPECT_EQ(queue().cell(2, BookingQueue::Title), "Title");
    EXPECT_TRUE(queue().cell(2, BookingQueue::File).isEmpty());
    EXPECT_EQ(queue().cell(99, BookingQueue::Number), "99");
    EXPECT_TRUE(queue().cell(3, BookingQueue::Title).isEmpty());

    // An empty file clears the queue without a message and leaves it shown.
    loadList("empty", "");
    EXPECT_EQ(queue().QueueCount(), 0);
    EXPECT_TRUE(queueShown());
    EXPECT_TRUE(boxes.shown.isEmpty());

    QByteArray big;
    // The fifth entry carries nine fields and is refused, and entries 101 to 120 exceed the 99
    // slots; the other 99 load, and one box names the file and ends with "5, 101-120".
    for (int i = 1; i <= 120; ++i)
        big +=
            i == 5 ? "5\ta\t\t\t/a\t\t\tx\tx\r\n" : QByteArray::number(i) + "\ts\t\t\t/s\t\t\r\n";
    loadList("big", big);
    EXPECT_EQ(queue().QueueCount(), 99);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.contains("big.KPL"));
    EXPECT_TRUE(boxes.shown[0].text.endsWith("5, 101-120"));
}

TEST_F(BookingQueueWindow, UnreadableListLeavesTheQueueAndSaysSo)
{
    frmDataGrid &w = load();
    bookPath("/s/a.kar");
    w.cmbPlayList->addItem("gone");
    w.cmbPlayList->setCurrentText("gone");
    // gone.KPL does not exist, so the queue keeps its booking and the box starts with the
    // unreadable-list message up to its placeholder.
    panel().cmbPlayList_Click();
    EXPECT_EQ(queue().QueueCount(), 1);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(
        GetMessageText(MessageNumber::PlayListUnreadable).section("%1", 0, 0)));
    EXPECT_TRUE(boxes.shown[0].text.contains("gone.KPL"));
}

TEST_F(BookingQueueWindow, FailedSaveKeepsTheEarlierListAndSaysWhy)
{
    frmDataGrid &w = load();
    bookPath("/s/a.kar");
    const QString path = servicePath("party.KPL");
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("1\told\r\n");
    }
    // The factory swaps in FullDiskFile so the write fails without a real full disk.
    panel().setSaveFileFactory([](const QString &p) { return std::make_unique<FullDiskFile>(p); });
    dialogs.saveAnswer = path;
    w.cmdSalvaPlayList->click();
    // The earlier contents survive, the box gives the path and the system's reason, and the
    // unsaved list is not offered.
    EXPECT_EQ(readAll(path), "1\told\r\n");
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.contains("party.KPL"));
    EXPECT_TRUE(boxes.shown[0].text.contains("No space left on device"));
    EXPECT_TRUE(playListItems().isEmpty());
}

TEST_F(BookingQueueWindow, ASaveOnAFullDiskKeepsTheEarlierListAndGivesTheSystemsReason)
{
    // A 64 KiB tmpfs; the test is skipped where it cannot be mounted.
    SmallFileSystem disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    frmDataGrid &w = load();
    // A list of about 8 KiB, where 4 KiB are free: the disk takes its first part only.
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(bookPath(QString("/s/%1 %2.kar").arg(QString(100, 'a')).arg(i)));
    const QString path = TempAppHome::writeFileAt(disk.path() + "/party.KPL", "1\told\r\n");
    // 56 KiB of filler beside the old list uses most of the disk, so the new list runs out of room
    // part way through.
    TempAppHome::writeFileAt(disk.path() + "/filler", QByteArray(56 * 1024, 'x'));
    dialogs.saveAnswer = path;
    w.cmdSalvaPlayList->click();
    EXPECT_EQ(readAll(path), "1\told\r\n");
    ASSERT_EQ(boxes.shown.size(), 1);
    // The message is the not-written text filled with the path and strerror(ENOSPC), compared
    // exactly.
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(MessageNumber::PlayListNotWritten)
                                       .arg(path, QString::fromLocal8Bit(std::strerror(ENOSPC))));
}

TEST_F(BookingQueueWindow, LibraryServicesBookAndPlayThroughTheQueue)
{
    LibraryWindowServices services{Settings::instance().display};
    services.frmDataGrid_Load();
    // The services build their own window, so the fixture's pointer is reset and only that window
    // is in use.
    window.reset();
    frmDataGrid *w = services.window();
    ASSERT_TRUE(w);
    const QString song = home.writeFile("songs/a.kar", "MThd");
    // Booking and playing through the services reach the same queue, which is empty again once
    // slot 1 has played.
    EXPECT_TRUE(services.BookSong(true, song));
    EXPECT_EQ(services.bookingCount(), 1);
    services.PlayBooking(1);
    EXPECT_EQ(played(), QStringList{"PlaySong " + song + "|a.kar"});
    EXPECT_EQ(services.bookingCount(), 0);
}

// The library window's own settings: written only when they change, and a failed write said.
class LibrarySettings : public BookingQueueWindow {};

TEST_F(LibrarySettings, LoadingTheWindowLeavesAnUnchangedFileUntouched)
{
    chooseSongDatabase("Song", "/s/song.kar");
    const QString path = AppFolder::settingsFile();
    const QByteArray before = readAll(path);
    const QDateTime stamp = QFileInfo(path).lastModified();
    // The wait lets a rewrite during load show up as a later modification time, not only as
    // changed bytes.
    QTest::qWait(20);
    load();
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(QFileInfo(path).lastModified(), stamp);
}

TEST_F(LibrarySettings, AReadOnlySettingsFileIsNamedAndKeptWhole)
{
    chooseSongDatabase("Song", "/s/song.kar");
    frmDataGrid &w = load();
    const QString other = makeDatabase("other.zdb", {{"Other", "Me", 0, "", "/s/other.kar"}});
    const QString path = AppFolder::settingsFile();
    const QByteArray before = readAll(path);
    // ReadOnlyFile makes the settings file read-only for this scope; where that cannot be done the
    // test is skipped.
    const ReadOnlyFile readOnly(path);
    if (!readOnly.active())
        GTEST_SKIP() << "no way to make a file read-only here";
    const std::pair<const char *, std::function<void()>> actions[] = {
        {"choosing a database",
         [&] {
             dialogs.openAnswer = other;
             w.DB_Open();
         }},
        {"the mode switch", [&] { w.optDBFile->setChecked(!w.optDBFile->isChecked()); }},
    };
    for (const auto &[name, act] : actions) {
        // Panel 2 is cleared before each action, so each message must come from that action.
        frame->setPanelText(2, QString());
        act();
        EXPECT_EQ(frame->panelText(2), GetMessageText(MessageNumber::SettingsNotWritten) + path)
            << name;
    }
    // The failed write does not undo the chosen database, and the file keeps its bytes.
    EXPECT_EQ(sharedState().library.DatabaseName, other); // the choice holds for the session
    EXPECT_EQ(readAll(path), before);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(LibrarySettings, EachFailedWriteIsSaidOnceWithThePath)
{
    chooseSongDatabase("Song", "/s/song.kar");
    frmDataGrid &w = load();
    // A folder in the settings file's place: no write can succeed, whoever runs the test.
    const QString path = AppFolder::settingsFile();
    QFile::remove(path);
    QDir().mkpath(path);
    // Each action must show the not-written message followed by the path in panel 2, with no
    // message box.
    const QString expected = GetMessageText(MessageNumber::SettingsNotWritten) + path;
    const std::pair<const char *, std::function<void()>> actions[] = {
        {"the mode switch", [&] { w.optDBFile->setChecked(!w.optDBFile->isChecked()); }},
        {"closing the database", [&] { w.DB_Close(); }},
    };
    for (const auto &[name, act] : actions) {
        frame->setPanelText(2, QString());
        act();
        EXPECT_EQ(frame->panelText(2), expected) << name;
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// The library window as the program runs it: loaded through the library's services, behind
// the main window's song popup and the shortcut dispatcher.
class WiredBookingQueue : public BookingQueueWindow {
protected:
    void TearDown() override
    {
        // The library pointer names the fixture's services member, so it is cleared before the
        // base teardown runs.
        neighbours().library = nullptr;
        BookingQueueWindow::TearDown();
    }

    frmDataGrid &loadServices()
    {
        services.frmDataGrid_Load();
        // Registered as the program-wide library so the main window's popup and the shortcut
        // dispatcher reach this window.
        neighbours().library = &services;
        frmDataGrid &w = *services.window();
        if (w.Data1().model().rowCount() > 0)
            w.grdDataGrid->setCurrentIndex(w.Data1().model().index(0, 1));
        return w;
    }

    // The folder view's file list showing `names` of the songs folder, `selected` chosen.
    void showFiles(const QStringList &names, const QStringList &selected)
    {
        QTreeWidget *list = services.window()->ListView1;
        list->clear();
        sharedState().library.CurrentFolder = songs;
        for (const QString &name : names) {
            auto *item = new QTreeWidgetItem(list, QStringList{name});
            // The first selected name becomes the current item; an empty selection matches no
            // name, since value(0) is then empty.
            if (name == selected.value(0))
                list->setCurrentItem(item);
        }
        // Selection flags are set once all items exist, so exactly the names in selected end up
        // selected.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setSelected(selected.contains(list->topLevelItem(i)->text(0)));
    }

    BookingQueue &bookings() { return services.window()->bookingQueue().queue(); }
    QStringList bookedFiles()
    {
        QStringList files;
        for (int slot = 1; slot <= bookings().QueueCount(); ++slot)
            files << bookings().cell(slot, BookingQueue::File);
        return files;
    }

    LibraryWindowServices services{Settings::instance().display};
    QString songs = home.appFolder() + "songs";
};

TEST_F(WiredBookingQueue, SongPopupBooksTheCurrentGridRow)
{
    const QString song = home.writeFile("songs/song.kar", "MThd");
    chooseSongDatabase("Song", song);
    loadServices();
    // Item 50 of the song popup books the current grid row with all its stored settings.
    QAction *addToPlayList = frame->menuItem("mnupData", 50);
    ASSERT_TRUE(addToPlayList);
    addToPlayList->trigger();
    EXPECT_EQ(bookings().row(1),
              (BookingQueue::Row{"1", "Song - Me", "-2", "10", song, "5", "10"}));
}

TEST_F(WiredBookingQueue, SongPopupAndFileListDragBookTheSelectedFiles)
{
    frmDataGrid &w = loadServices();
    ASSERT_FALSE(w.optDBFile->isChecked());
    showFiles({"a.kar", "notes.txt", "b.mid", "c.kar"}, {"a.kar", "notes.txt", "b.mid"});
    // Of the three selected files notes.txt is skipped, and the unselected c.kar stays out.
    frame->mnupData_Click(50);
    EXPECT_EQ(bookedFiles(), (QStringList{songs + "/a.kar", songs + "/b.mid"}));

    // One selected file is booked as the list's selection; a drag from the list does the same.
    w.bookingQueue().cmdClearPlayList_Click();
    showFiles({"a.kar", "c.kar"}, {"c.kar"});
    // A drag from ListView1 books its selection, while one from the data grid books nothing.
    w.bookingQueue().grdPren_DragDrop(w.ListView1);
    EXPECT_EQ(bookings().row(1),
              (BookingQueue::Row{"1", "c.kar", "", "", songs + "/c.kar", "", ""}));
    w.bookingQueue().grdPren_DragDrop(w.grdDataGrid);
    EXPECT_EQ(bookings().QueueCount(), 1) << "other sources are ignored";

    // Several files stop at the first booking the full queue refuses.
    w.bookingQueue().cmdClearPlayList_Click();
    for (int i = 1; i <= 98; ++i)
        ASSERT_TRUE(services.BookSong(true, QStringLiteral("/songs/%1.kar").arg(i)));
    showFiles({"a.kar", "b.mid", "c.kar"}, {"a.kar", "b.mid", "c.kar"});
    // With 98 booked, a.kar fills slot 99 and the next selected file gets the beep.
    frame->mnupData_Click(50);
    EXPECT_EQ(bookings().QueueCount(), 99);
    EXPECT_EQ(bookings().cell(99, BookingQueue::File), songs + "/a.kar");
    EXPECT_EQ(beeper.count, 1);
}

TEST_F(WiredBookingQueue, HandedOverNamesAreBookedUnlessAPlayListCannotHoldThem)
{
    loadServices();
    const QString newline = home.writeFile("songs/new\nline.kar", "MThd");
    const QString tab = home.writeFile("songs/with\ttab.kar", "MThd");
    const QString plain = home.writeFile("songs/plain.kar", "MThd");
    HandedOverSongs handOver;
    // The three names reach lblDDE_Change as one string separated by spaces.
    handOver.lblDDE_Change(newline + " " + tab + " " + plain);
    // Each arrives whole; a line end cannot stand in a play list any more than a TAB can,
    // so both are refused by name and the name after them is still booked.
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(MessageNumber::NameNotBookable).arg(newline));
    EXPECT_EQ(boxes.shown[1].text, GetMessageText(MessageNumber::NameNotBookable).arg(tab));
    EXPECT_EQ(bookedFiles(), (QStringList{plain}));
}

TEST_F(WiredBookingQueue, BookAndNextSongKeysReachTheQueue)
{
    loadServices();
    const QString a = home.writeFile("songs/a.kar", "MThd");
    const QString b = home.writeFile("songs/b.kar", "MThd");
    showFiles({"a.kar", "b.kar"}, {"a.kar"});
    // The BookSong shortcut books whatever the file list has selected when each key is sent.
    ExecuteShortcut(ShortcutKeyCode(ShortcutPosition::BookSong));
    showFiles({"a.kar", "b.kar"}, {"b.kar"});
    ExecuteShortcut(ShortcutKeyCode(ShortcutPosition::BookSong));
    EXPECT_EQ(bookedFiles(), (QStringList{a, b}));

    fakes.log.calls.clear();
    // NextSong plays slot 1 and removes it, leaving b as the only booking.
    ExecuteShortcut(ShortcutKeyCode(ShortcutPosition::NextSong));
    EXPECT_EQ(played(), QStringList{"PlaySong " + a + "|a.kar"});
    EXPECT_EQ(bookedFiles(), QStringList{b});
}
