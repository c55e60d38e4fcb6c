// The library's folder view as the user works it: the tree, the file list and the file
// operations, on real folders below the test's own home.
#include "FakeLibraryDialogs.h"
#include "support/LibraryFixture.h"

#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/mainwindow/frmMain.h"
#include "core/neighbours/Neighbours.h"
#include "library/browser/DirTree.h"
#include "library/browser/FolderOps.h"
#include "library/frmDataGrid.h"
#include "platform/IniFile.h"
#include "support/FakeBeeper.h"
#include "support/FakeMessageBoxes.h"
#include "support/FileBytes.h"
#include "support/MountTableFile.h"
#include "support/fakes/FakeLyrics.h"
#include "support/fakes/FakeNeighbours.h"

#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

} // namespace

// The fixture builds a main frame wired to fake neighbours, dialogs, message boxes and a beeper,
// then opens a data-grid window on a chosen folder; its helpers read and steer the window's file
// list and folder tree the way a user would.
class FolderBrowser : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        // The frame is made first and hooked into the shared neighbours, so window code that
        // reaches the frame or the lyrics finds these instances.
        frame = std::make_unique<frmMain>();
        neighbours().frame = frame.get();
        neighbours().lyrics = &fakes.lyrics;
        // Picks on the mnupData popup are recorded in popupActions instead of being run; the
        // Delete-key test reads this list.
        frame->setMenuHandler("mnupData", [this](int index) { popupActions << index; });
        // Only the path is set here; file() and QDir::mkpath create the folder when a test needs
        // it.
        songs = home.root() + "/Songs";
    }
    void TearDown() override
    {
        // The window is destroyed first, while the base fixture's home and shared state are still
        // in place.
        window.reset();
        LibraryFixture::TearDown();
    }

    // Built anew from the settings file's path on each call.
    IniFile ini() { return IniFile(AppFolder::settingsFile()); }

    // Writes `contents` (default "x") at a path relative to the test home and returns the full
    // path, which tests later hand to QFile::exists or readAll.
    QString file(const QString &relative, const QByteArray &contents = "x")
    {
        return TempAppHome::writeFileAt(home.root() + "/" + relative, contents);
    }

    // The window on `folder`, with the mounts `mounts`.
    frmDataGrid &load(const QString &folder, QList<VolumeMount> mounts = {{"/", "", "ext4", false}})
    {
        // The start folder goes into DATABASE/CurDir before the window exists, so that Form_Load
        // opens it.
        ini().writeString("DATABASE", "CurDir", folder);
        window = std::make_unique<frmDataGrid>(Settings::instance().display);
        window->setDialogs(&dialogs);
        // The volume list comes from this lambda, not from the machine; by default it holds only
        // the root entry.
        window->Mounts = [mounts] { return mounts; };
        // Fixed sizes keep node rectangles stable, since drag() aims at points computed from them.
        window->resize(1000, 600);
        window->Form_Load();
        window->show();
        window->picFiles->resize(900, 500);
        window->tvwDirTree->setGeometry(0, 30, 300, 450);
        window->ListView1->setGeometry(310, 30, 580, 450);
        return *window;
    }

    // First-column texts in display order, so comparisons check both which files are shown and how
    // they are sorted.
    QStringList listed()
    {
        QStringList out;
        for (int i = 0; i < window->ListView1->topLevelItemCount(); ++i)
            out << window->ListView1->topLevelItem(i)->text(0);
        return out;
    }
    // Gives the first exact match or nullptr; select() dereferences the result without a check, so
    // every name it is given must be listed.
    QTreeWidgetItem *item(const QString &name)
    {
        const auto found = window->ListView1->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    void select(const QStringList &names)
    {
        window->ListView1->clearSelection();
        for (const QString &name : names) {
            // NoUpdate moves the current item without touching the selection, so names selected
            // earlier stay selected; with two names both end up selected and the last one current.
            window->ListView1->setCurrentItem(item(name), 0, QItemSelectionModel::NoUpdate);
            item(name)->setSelected(true);
        }
    }
    QTreeWidgetItem *node(const QString &path)
    {
        // Returns the node for `path`; tests check the result against nullptr where the folder
        // must exist.
        return DirTree::openPath(window->tvwDirTree, path);
    }
    // The single top-level node; the first test shows its children are the personal folder
    // followed by the volumes.
    QTreeWidgetItem *computer() { return window->tvwDirTree->topLevelItem(0); }
    QString currentKey() { return DirTree::nodeKey(window->tvwDirTree->currentItem()); }
    LibraryState &library() { return sharedState().library; }
    QAction *popupItem(int index) { return frame->menuItem("mnupData", index); }
    // Where a deleted item lands in the trash below the test home.
    QString trashed(const QString &name)
    {
        return home.root() + "/home/.local/share/Trash/files/" + name;
    }

    // Hides every node that is neither on the way to the test's home nor below it, so that
    // what else the temporary folder holds moves no node the test points at.
    void hideOtherFolders(QTreeWidgetItem *node)
    {
        // Only children already in the tree are visited, and hidden ones are recursed into as
        // well.
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem *child = node->child(i);
            QString key = DirTree::nodeKey(child);
            // A trailing slash keeps a sibling such as "/tmp/t1x" from matching a home of
            // "/tmp/t1"; "/" already ends in one and is left as it is.
            if (!key.endsWith('/'))
                key += '/';
            const QString own = home.root() + "/";
            // With a home of "/tmp/t1": key "/tmp/" is a prefix of "/tmp/t1/" and stays visible,
            // key "/tmp/t1/Songs/" starts with it and stays, key "/tmp/other/" matches neither and
            // is hidden.
            child->setHidden(!own.startsWith(key) && !key.startsWith(own));
            hideOtherFolders(child);
        }
    }

    // A drag event of `type` carrying `data` over `target` (nullptr: below the last node).
    bool drag(QEvent::Type type, QTreeWidgetItem *target, const QMimeData &data,
              Qt::DropAction *action = nullptr)
    {
        QTreeWidget *tree = window->tvwDirTree;
        // Hiding happens before the point is computed, because hidden nodes shift every rectangle
        // below them.
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            hideOtherFolders(tree->topLevelItem(i));
        // With no target, a point near the bottom-left of the viewport is used; it is meant to hit
        // no node, which the next check confirms.
        const QPoint at = target ? tree->visualItemRect(target).center()
                                 : QPoint(5, tree->viewport()->height() - 2);
        EXPECT_EQ(tree->itemAt(at), target) << "the point is over the node meant";
        // This event is built for every type but is only sent for a drop.
        QDropEvent event(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier,
                         type);
        // Enter and move need a QDragMoveEvent; the result is whether the tree accepted it, which
        // is how a test sees if the tree would take the drag.
        if (type == QEvent::DragMove || type == QEvent::DragEnter) {
            QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton,
                                Qt::NoModifier, type);
            QCoreApplication::sendEvent(tree->viewport(), &move);
            return move.isAccepted();
        }
        QCoreApplication::sendEvent(tree->viewport(), &event);
        // Read after sending, so the caller sees the action the tree reported back, such as
        // CopyAction for desktop drops.
        if (action)
            *action = event.dropAction();
        return event.isAccepted();
    }

    // Answers with `next` and records each box in `shown`.
    FakeMessageBoxes boxes;
    // Counts beeps; tests compare it before and after an action.
    FakeBeeper beeper;
    FakeNeighbours fakes;
    std::unique_ptr<frmMain> frame;
    // Answers save dialogs with saveAnswer and records each request's folder, title, filter,
    // proposed name and overwrite flag.
    FakeLibraryDialogs dialogs;
    QList<int> popupActions;
    // Declared after frame and dialogs, so even without TearDown's reset it is destroyed before
    // them.
    std::unique_ptr<frmDataGrid> window;
    QString songs;
};

TEST_F(FolderBrowser, TreeShowsThePersonalFolderThenTheMountsInTableOrder)
{
    // Of the four mounts only "/" and the stick reach the tree, beside the personal folder; the
    // empty label gives " (/)" and "MY STICK" is shown as "My Stick" followed by its path.
    load(home.root(), {{"/", "", "ext4", false},
                       {"/proc", "", "proc", false},
                       {home.root(), "MY STICK", "vfat", true},
                       {"/boot", "", "ext4", false}});
    ASSERT_EQ(computer()->childCount(), 3);
    EXPECT_EQ(computer()->child(0)->text(0), "Personal Audio/Video");
    EXPECT_EQ(DirTree::nodeKey(computer()->child(1)), "/");
    EXPECT_EQ(computer()->child(1)->text(0), " (/)");
    EXPECT_EQ(computer()->child(2)->text(0), "My Stick (" + home.root() + ")");
    EXPECT_EQ(computer()->child(2)->data(0, DirTree::ImageRole).toString(), "floppy");
    EXPECT_EQ(currentKey(), home.root()) << "the current folder opens below its volume";
}

// A network mount whose server stalls holds the listing of the mounts (statfs) for minutes:
// the tree is built without waiting for it, from the mount table alone.
TEST_F(FolderBrowser, AMountListingThatStallsGivesWayToTheMountTable)
{
    load(home.root());
    // In the mount table a space is written as the octal escape \040; the node key below shows it
    // turned back into a space.
    MountTableFile table(mountLine("/", "ext4") + mountLine("/mnt/nas\\040songs", "nfs4"));
    // Held in shared pointers copied into the lambda, so the listing can still reach them if it
    // runs past the test body.
    auto released = std::make_shared<std::promise<void>>();
    auto listingEnded = std::make_shared<std::atomic<bool>>(false);
    auto listings = std::make_shared<std::atomic<int>>(0);
    window->Mounts = [gate = released->get_future().share(), listingEnded, listings] {
        ++*listings;
        // Blocks until released or until 30 seconds pass.
        gate.wait_for(std::chrono::seconds(30));
        *listingEnded = true;
        return QList<VolumeMount>{{"/", "label", "ext4", false}};
    };
    // After 50 ms the window stops waiting and builds the tree from the mount table written above.
    window->MountsTimeLimit = std::chrono::milliseconds(50);

    window->ReloadTreeView(home.root());

    // ReloadTreeView has returned while the listing is still blocked.
    EXPECT_FALSE(*listingEnded) << "the window thread waited for the stalled listing";
    ASSERT_EQ(computer()->childCount(), 3);
    EXPECT_EQ(computer()->child(0)->text(0), "Personal Audio/Video");
    EXPECT_EQ(DirTree::nodeKey(computer()->child(1)), "/");
    EXPECT_EQ(DirTree::nodeKey(computer()->child(2)), "/mnt/nas songs");
    EXPECT_EQ(computer()->child(2)->data(0, DirTree::ImageRole).toString(), "net");
    EXPECT_EQ(currentKey(), home.root());

    // The listing still out is not asked again; once it has returned, the next tree asks.
    window->ReloadTreeView(home.root());
    // A second reload while the first listing is outstanding starts no new one.
    EXPECT_EQ(*listings, 1);
    EXPECT_EQ(computer()->childCount(), 3);
    released->set_value();
    // Polls for up to 1000 rounds of 5 ms, reloading each time, because only a reload asks for a
    // new listing once the old one has returned.
    for (int i = 0; i < 1000 && *listings < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        window->ReloadTreeView(home.root());
    }
    EXPECT_EQ(*listings, 2);
    // Two children: the personal folder and the "/" volume the listing returned; the mount table's
    // NFS entry is gone.
    EXPECT_EQ(computer()->childCount(), 2) << "the listing's own volumes";
}

TEST_F(FolderBrowser, AStoredFolderInOtherCapitalsBecomesTheFolderItsRealName)
{
    QDir().mkpath(home.root() + "/Music/Karaoke");
    file("Music/Karaoke/a.kar");
    // The stored path differs in case and has a trailing slash; the node key comes back without
    // the slash and CurrentFolder with it.
    load(home.root() + "/music/KARAOKE/");
    EXPECT_EQ(currentKey(), home.root() + "/Music/Karaoke");
    EXPECT_EQ(library().CurrentFolder, home.root() + "/Music/Karaoke/");
    EXPECT_EQ(listed(), QStringList{"a.kar"});
}

TEST_F(FolderBrowser, TypeBoxesFilterTheListAndAreRemembered)
{
    for (const char *name : {"a.kar", "b.MID", "c.mp3", "d.zzq"})
        file(QString("Songs/") + name);
    frmDataGrid &w = load(songs);
    // Indices into chkEst, which runs from 1 to 15; box i is stored at character i-1 of
    // ActiveExtensions.
    const int kar = 2, mid = 1;
    ASSERT_EQ(w.chkEst[mid]->text(), "MID");
    ASSERT_EQ(w.chkEst[kar]->text(), "KAR");
    ASSERT_TRUE(listed().contains("b.MID"));

    // A left click unticks MID: its files leave the list, its caption turns red and its character
    // becomes '-'.
    w.chkEst[mid]->click();
    EXPECT_FALSE(listed().contains("b.MID"));
    EXPECT_TRUE(listed().contains("a.kar"));
    EXPECT_EQ(w.chkEst[mid]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(ini().readString("OPTIONS", "ActiveExtensions", {}).at(mid - 1), '-');

    // A right click leaves KAR as the only ticked box: only a.kar is listed, KAR turns green and
    // the stored string gets '*' at index 1 and '-' everywhere else.
    QTest::mouseClick(w.chkEst[kar], Qt::RightButton);
    EXPECT_EQ(listed(), QStringList{"a.kar"});
    EXPECT_EQ(w.chkEst[kar]->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    const QString stored = ini().readString("OPTIONS", "ActiveExtensions", {});
    EXPECT_EQ(stored.left(15), "-*-------------");

    // load() builds the window from Settings::instance().display, not from the file, so the stored
    // string is copied there by hand.
    Settings::instance().display.ActiveExtensions = stored; // what the next start reads
    load(songs);
    for (int i = 1; i <= 15; ++i)
        EXPECT_EQ(window->chkEst[i]->isChecked(), i == kar) << i;
    window->chkEst[kar]->click();
    // Unticking the only ticked box leaves none, and with none ticked all four files are listed,
    // d.zzq included.
    EXPECT_EQ(listed().size(), 4) << "no box ticked: every file";
}

TEST_F(FolderBrowser, HeaderClicksFlipTheOrderAndTheSizeHeaderBeeps)
{
    for (const char *name : {"b.kar", "A.kar", "c.kar"})
        file(QString("Songs/") + name);
    frmDataGrid &w = load(songs);
    // Sorted by name without regard to case, so "A" comes before "b".
    EXPECT_EQ(listed(), QStringList({"A.kar", "b.kar", "c.kar"})) << "name, without case";
    emit w.ListView1->header()->sectionClicked(0);
    EXPECT_EQ(listed(), QStringList({"c.kar", "b.kar", "A.kar"}));
    // Column 3 beeps and leaves the order as it was.
    emit w.ListView1->header()->sectionClicked(3);
    EXPECT_EQ(beeper.count, 1);
    EXPECT_EQ(listed(), QStringList({"c.kar", "b.kar", "A.kar"}));
    emit w.ListView1->header()->sectionClicked(0);
    EXPECT_EQ(listed(), QStringList({"A.kar", "b.kar", "c.kar"}));
    // A refill keeps the order the last header click chose.
    w.FillFileList();
    EXPECT_EQ(listed(), QStringList({"A.kar", "b.kar", "c.kar"})) << "a refill keeps the order";
}

TEST_F(FolderBrowser, DoubleClickPlaysTheSelectedFile)
{
    const QString song = file("Songs/my song.kar");
    frmDataGrid &w = load(songs);
    w.ListView1_DblClick();
    // The log records each call as "PlaySong <path>|<name>"; with no selection the double click
    // records none.
    EXPECT_TRUE(fakes.log.starting("PlaySong").isEmpty()) << "nothing selected";
    select({"my song.kar"});
    w.ListView1_DblClick();
    EXPECT_EQ(fakes.log.starting("PlaySong"), QStringList{"PlaySong " + song + "|my song.kar"});
}

TEST_F(FolderBrowser, RightClickPreparesTheSongPopupAndDeleteRunsItsDeleteItem)
{
    file("Songs/a.kar");
    file("Songs/x.ZIP");
    frmDataGrid &w = load(songs);
    // The popup is closed right after it is prepared, so later steps start with no menu open; only
    // the items' text and enabled states are checked.
    emit w.ListView1->customContextMenuRequested(QPoint(5, 5));
    frame->menuNamed("PopData")->hide();
    EXPECT_EQ(popupItem(0)->text(), GetMessageText(1101));
    for (int off : {10, 11, 20, 25, 30, 31, 40, 90})
        EXPECT_FALSE(popupItem(off)->isEnabled()) << off;

    select({"a.kar"});
    emit w.ListView1->customContextMenuRequested(QPoint(5, 5));
    frame->menuNamed("PopData")->hide();
    EXPECT_EQ(popupItem(0)->text(), GetMessageText(328));
    for (int on : {10, 11, 20, 25, 30, 31, 90})
        EXPECT_TRUE(popupItem(on)->isEnabled()) << on;
    // Offset 27 stays disabled while the selection holds no ZIP file.
    EXPECT_FALSE(popupItem(27)->isEnabled()) << "no ZIP selected";

    // With an unzip program set and a ZIP among two selected files, 27 is enabled while 10,
    // enabled for one file, is now disabled.
    coreState().ZipProgramPath = "/usr/bin/unzip";
    select({"a.kar", "x.ZIP"});
    emit w.ListView1->customContextMenuRequested(QPoint(5, 5));
    frame->menuNamed("PopData")->hide();
    EXPECT_TRUE(popupItem(27)->isEnabled());
    EXPECT_FALSE(popupItem(10)->isEnabled());
    EXPECT_FALSE(popupItem(40)->isEnabled()) << "no database open";
    // Cleared so later steps run without an unzip program.
    coreState().ZipProgramPath.clear();

    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(w.ListView1, &del);
    // The Delete key on the list fires popup item 20, which the SetUp handler records instead of
    // running.
    EXPECT_EQ(popupActions, QList<int>{20});
}

TEST_F(FolderBrowser, FileRenamesAskForANewExtensionAndNeverReplace)
{
    const QString song = file("Songs/song.kar", "S");
    file("Songs/other.kar", "O");
    frmDataGrid &w = load(songs);
    // The extension change is asked about with No as the default button; answering No refuses the
    // rename and keeps the file.
    boxes.next = MessageBoxes::No;
    EXPECT_FALSE(w.ListView1_AfterLabelEdit(item("song.kar"), "song.mid"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(1099));
    EXPECT_EQ(boxes.shown[0].defaultButton, MessageBoxes::No);
    EXPECT_TRUE(QFile::exists(song));

    // A blank name, one with a slash and ".." are each refused with exactly one beep.
    for (const QString &refused : {QString("  "), QString("a/b.kar"), QString("..")}) {
        const int beeps = beeper.count;
        EXPECT_FALSE(w.ListView1_AfterLabelEdit(item("song.kar"), refused));
        EXPECT_EQ(beeper.count, beeps + 1) << refused.toStdString();
    }
    // A name that is already taken is refused, and neither file's contents change.
    EXPECT_FALSE(w.ListView1_AfterLabelEdit(item("song.kar"), "other.kar"));
    EXPECT_EQ(readAll(songs + "/other.kar"), "O");
    EXPECT_EQ(readAll(song), "S");

    // A change of case alone is taken as a rename; the old path no longer exists afterwards.
    EXPECT_TRUE(w.ListView1_AfterLabelEdit(item("song.kar"), "SONG.KAR"));
    EXPECT_EQ(readAll(songs + "/SONG.KAR"), "S") << "a change of case is a rename here";
    EXPECT_FALSE(QFile::exists(song));
    boxes.next = MessageBoxes::Yes;
    // Once Yes is answered, quotes and an apostrophe pass into the new name unchanged.
    EXPECT_TRUE(w.ListView1_AfterLabelEdit(item("SONG.KAR"), "it's \"mine\".mid"));
    EXPECT_EQ(readAll(songs + "/it's \"mine\".mid"), "S");
    EXPECT_FALSE(w.LabelEditing);
}

TEST_F(FolderBrowser, FolderRenamesMakeTheFolderCurrentAndVolumesBeep)
{
    QDir().mkpath(songs + "/Old/inner");
    frmDataGrid &w = load(songs);
    QTreeWidgetItem *old = node(songs + "/Old");
    ASSERT_NE(old, nullptr);
    // The folder takes the typed name on disk, while the node shows it with each word capitalised;
    // the node key, CurrentFolder and CurDir follow the disk name.
    EXPECT_TRUE(w.tvwDirTree_AfterLabelEdit(old, "NEW name"));
    EXPECT_TRUE(QFileInfo(songs + "/NEW name/inner").isDir());
    EXPECT_EQ(old->text(0), "New Name");
    EXPECT_EQ(DirTree::nodeKey(old), songs + "/NEW name");
    EXPECT_EQ(library().CurrentFolder, songs + "/NEW name/");
    EXPECT_EQ(ini().readString("DATABASE", "CurDir", {}), songs + "/NEW name/");
    // Expanding after the rename lists the child under the new path.
    old->setExpanded(true);
    EXPECT_EQ(DirTree::nodeKey(old->child(0)), songs + "/NEW name/inner");

    // The root node and the first volume refuse a rename, beeping once each.
    for (QTreeWidgetItem *fixed : {computer(), computer()->child(1)}) {
        const int beeps = beeper.count;
        EXPECT_FALSE(w.tvwDirTree_AfterLabelEdit(fixed, "x"));
        EXPECT_EQ(beeper.count, beeps + 1);
    }
    // ".." is refused and the folder stays where it is.
    EXPECT_FALSE(w.tvwDirTree_AfterLabelEdit(old, ".."));
    EXPECT_TRUE(QFileInfo(songs + "/NEW name").isDir());
}

TEST_F(FolderBrowser, DeletingAFolderTrashesItAndMovesToItsNeighbour)
{
    QDir().mkpath(songs + "/A");
    QDir().mkpath(songs + "/B");
    QDir().mkpath(songs + "/C");
    frmDataGrid &w = load(songs + "/B");

    // On a volume or the root node, DeleteFolder deletes nothing and only shows a message; for the
    // root node the text carries "root" after message 1094.
    w.tvwDirTree->setCurrentItem(computer()->child(1));
    w.DeleteFolder();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(1092) + "\n" + GetMessageText(1093) + "\n" +
                                       GetMessageText(1094) + "/" + GetMessageText(1095));
    w.tvwDirTree->setCurrentItem(computer());
    w.DeleteFolder();
    EXPECT_TRUE(boxes.shown.last().text.contains(GetMessageText(1094) + "root"));

    w.tvwDirTree->setCurrentItem(node(songs + "/B"));
    // Answering No keeps B, and leaves it empty as well as present.
    boxes.next = MessageBoxes::No;
    w.DeleteFolder();
    EXPECT_TRUE(QFileInfo(songs + "/B").isDir());
    EXPECT_TRUE(QDir(songs + "/B").isEmpty()) << "no stray file left behind";

    // Yes moves B to the trash; the previous sibling A becomes current, in the tree, in
    // CurrentFolder and in CurDir.
    boxes.next = MessageBoxes::Yes;
    w.DeleteFolder();
    EXPECT_FALSE(QFileInfo::exists(songs + "/B"));
    EXPECT_TRUE(QFileInfo(trashed("B")).isDir());
    EXPECT_EQ(library().CurrentFolder, songs + "/A/") << "the previous sibling";
    EXPECT_EQ(currentKey(), songs + "/A");
    EXPECT_EQ(ini().readString("DATABASE", "CurDir", {}), songs + "/A/");

    // With A, B, C: deleting B moves to A, deleting A (no previous sibling) moves to C, deleting C
    // (no sibling) moves to Songs itself.
    w.DeleteFolder();
    EXPECT_EQ(library().CurrentFolder, songs + "/C/") << "no previous sibling: the next";
    w.DeleteFolder();
    EXPECT_EQ(library().CurrentFolder, songs + "/") << "no sibling: the parent";
}

TEST_F(FolderBrowser, NewFoldersAreNumberedCurrentAndInEdit)
{
    // The plain name is already taken, so the first new folder is numbered " 1" and the second "
    // 2"; each round starts from the Songs node.
    QDir().mkpath(songs + "/" + GetMessageText(1098));
    frmDataGrid &w = load(songs);
    for (const QString &expected : {GetMessageText(1098) + " 1", GetMessageText(1098) + " 2"}) {
        w.tvwDirTree->setCurrentItem(node(songs));
        w.NewFolder();
        EXPECT_TRUE(QFileInfo(songs + "/" + expected).isDir());
        EXPECT_EQ(currentKey(), songs + "/" + expected);
        EXPECT_EQ(library().CurrentFolder, songs + "/" + expected + "/");
        EXPECT_TRUE(w.LabelEditing) << "the name is open for typing";
    }
    // On the root node, NewFolder beeps and creates nothing.
    w.tvwDirTree->setCurrentItem(computer());
    w.NewFolder();
    EXPECT_GE(beeper.count, 1);

    // The node still points at a folder removed behind the window's back; NewFolder under it shows
    // one message box and makes nothing.
    QTreeWidgetItem *gone = node(songs + "/" + GetMessageText(1098) + " 2");
    QDir(songs + "/" + GetMessageText(1098) + " 2").removeRecursively();
    w.tvwDirTree->setCurrentItem(gone);
    const qsizetype before = boxes.shown.size();
    w.NewFolder();
    EXPECT_EQ(boxes.shown.size(), before + 1);
    EXPECT_FALSE(QFileInfo::exists(songs + "/" + GetMessageText(1098) + " 2"));
}

TEST_F(FolderBrowser, CopyAndMoveStartInTheLastTargetAndAskBeforeReplacing)
{
    const QString song = file("Songs/song.kar", "S");
    const QString target = home.root() + "/Target";
    QDir().mkpath(target);
    frmDataGrid &w = load(songs);

    // DirectoryToCopy points at a folder that does not exist, so the dialog opens in the file's
    // own folder.
    ini().writeString("OPTIONS", "DirectoryToCopy", home.root() + "/gone/");
    dialogs.saveAnswer = target + "/copy.kar";
    w.CopyOrMoveFilesTo(song, "song", false);
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].folder, songs + "/");
    EXPECT_EQ(dialogs.requests[0].title, "Copy the 'song.kar' file to...");
    // The filter names the file's extension in upper and lower case.
    EXPECT_EQ(dialogs.requests[0].filter, "KAR Files (*.KAR *.kar)");
    // The dialog does not ask about overwriting; the window asks itself with a message box, as the
    // next step shows.
    EXPECT_FALSE(dialogs.requests[0].confirmOverwrite);
    EXPECT_EQ(readAll(target + "/copy.kar"), "S");
    EXPECT_TRUE(QFile::exists(song));
    // After the copy the target folder, with a trailing slash, is stored, and the next dialog
    // opens there.
    EXPECT_EQ(ini().readString("OPTIONS", "DirectoryToCopy", {}), target + "/");

    file("Target/moved.kar", "OLD");
    dialogs.saveAnswer = target + "/moved.kar";
    // No keeps the old target and, for a move, the source too.
    boxes.next = MessageBoxes::No;
    w.CopyOrMoveFilesTo(song, "song", true);
    EXPECT_EQ(dialogs.requests[1].folder, target + "/");
    EXPECT_EQ(dialogs.requests[1].title, "Move the 'song.kar' file to...");
    EXPECT_EQ(readAll(target + "/moved.kar"), "OLD") << "No keeps the target";
    EXPECT_TRUE(QFile::exists(song));

    boxes.next = MessageBoxes::Yes;
    w.CopyOrMoveFilesTo(song, "song", true);
    EXPECT_EQ(readAll(target + "/moved.kar"), "S");
    EXPECT_FALSE(QFile::exists(song)) << "a move removes the source";
}

// From the database the song's title comes as the name: the dialog's title names the file
// that is copied, and the title is the name proposed for the copy.
TEST_F(FolderBrowser, CopyOfADatabaseSongNamesItsFileAndProposesItsTitle)
{
    const QString song = file("Songs/JingleBells.kar", "J");
    frmDataGrid &w = load(songs);
    // The name passed differs from the file's base name: the title names the file, and the
    // proposed name is that name plus the file's extension.
    w.CopyOrMoveFilesTo(song, "Jingle Bells", false);
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].title, "Copy the 'JingleBells.kar' file to...");
    EXPECT_EQ(dialogs.requests[0].proposedName, "Jingle Bells.kar");
}

TEST_F(FolderBrowser, ListDragsMoveTheSelectedFilesOntoATreeFolder)
{
    file("Songs/a.kar", "A");
    file("Songs/b.kar", "B");
    file("Songs/c.kar", "C");
    QDir().mkpath(songs + "/Closed/inner");
    frmDataGrid &w = load(songs);
    // The current node before the drag, to check that the highlight returns to it after the drop.
    QTreeWidgetItem *start = w.tvwDirTree->currentItem();
    QTreeWidgetItem *closed = node(songs + "/Closed");
    // Collapsed so that hovering can be seen to expand it.
    w.tvwDirTree->collapseItem(closed);
    select({"a.kar", "b.kar"});
    QMimeData data;
    // A list drag is known by its format; the payload is empty, and the files moved are the list's
    // selection.
    data.setData(FolderOps::ListDragType, {});

    EXPECT_TRUE(drag(QEvent::DragEnter, closed, data));
    EXPECT_TRUE(drag(QEvent::DragMove, closed, data));
    EXPECT_TRUE(closed->isExpanded()) << "hovering opens the folder";
    EXPECT_EQ(w.tvwDirTree->currentItem(), closed);
    EXPECT_TRUE(drag(QEvent::Drop, closed, data));
    EXPECT_EQ(readAll(songs + "/Closed/a.kar"), "A");
    EXPECT_EQ(readAll(songs + "/Closed/b.kar"), "B");
    EXPECT_EQ(listed(), QStringList{"c.kar"});
    EXPECT_EQ(w.tvwDirTree->currentItem(), start) << "the highlight goes back";
    // The same node pointer is found again, so the drop did not rebuild the tree.
    EXPECT_EQ(node(songs + "/Closed"), closed) << "the tree is kept";

    select({"c.kar"});
    // The tree is made tall enough that the point drag() uses for a null target lies below every
    // node.
    w.tvwDirTree->resize(300, 1500); // room below the last node
    drag(QEvent::DragEnter, closed, data);
    // A drop on empty space and a drop on the root node each beep and move nothing; each is
    // preceded by a fresh DragEnter.
    drag(QEvent::Drop, nullptr, data);
    EXPECT_EQ(beeper.count, 1);
    drag(QEvent::DragEnter, closed, data);
    drag(QEvent::Drop, computer(), data);
    EXPECT_EQ(beeper.count, 2);
    EXPECT_TRUE(QFile::exists(songs + "/c.kar"));
}

TEST_F(FolderBrowser, DesktopDropsMoveLocalFilesAndFoldersAndAnswerAsACopy)
{
    const QString x = file("Outside/x y.kar", "X");
    const QString z = file("Outside/z.mid", "Z");
    file("Outside/Album/one.kar", "1");
    QDir().mkpath(songs + "/Inbox");
    load(songs);
    QTreeWidgetItem *inbox = node(songs + "/Inbox");

    QMimeData text;
    // Text holding a path is refused at enter, and dropping it moves nothing.
    text.setText(x);
    EXPECT_FALSE(drag(QEvent::DragEnter, inbox, text));
    drag(QEvent::Drop, inbox, text);
    EXPECT_TRUE(QFile::exists(x)) << "text is not a file";

    QMimeData files;
    // Two files and a folder in one drop.
    files.setUrls({QUrl::fromLocalFile(x), QUrl::fromLocalFile(home.root() + "/Outside/Album"),
                   QUrl::fromLocalFile(z)});
    EXPECT_TRUE(drag(QEvent::DragEnter, inbox, files));
    Qt::DropAction action = Qt::IgnoreAction;
    // The files are moved on disk even though the action reported is a copy.
    EXPECT_TRUE(drag(QEvent::Drop, inbox, files, &action));
    EXPECT_EQ(action, Qt::CopyAction) << "the source must not delete them again";
    EXPECT_EQ(readAll(songs + "/Inbox/x y.kar"), "X");
    EXPECT_EQ(readAll(songs + "/Inbox/z.mid"), "Z");
    EXPECT_FALSE(QFile::exists(x));
    EXPECT_EQ(readAll(songs + "/Inbox/Album/one.kar"), "1") << "a folder moves whole";
    EXPECT_FALSE(QFileInfo::exists(home.root() + "/Outside/Album"));
    // After the drop the tree is rebuilt at Songs, not at Inbox.
    EXPECT_EQ(currentKey(), songs) << "the tree is rebuilt at the current folder";
    EXPECT_EQ(beeper.count, 0);
}

TEST_F(FolderBrowser, AFolderNameWithALineBreakLeavesTheSettingsFileAsItWasAndSaysWhy)
{
    // An unpacked archive can make such a folder; written as it is, the name would add an
    // [OPTIONS] section of its own behind CurDir.
    const QString odd = songs + "/x\n[OPTIONS]\nKaraokeRows=9";
    QDir().mkpath(odd);
    frmDataGrid &w = load(songs);
    // Written after load so the byte snapshot includes KaraokeRows=3; writing the odd name as it
    // is would add a second [OPTIONS] holding KaraokeRows=9.
    ini().writeInt("OPTIONS", "KaraokeRows", 3);
    const QByteArray before = readAll(AppFolder::settingsFile());
    QTreeWidgetItem *oddNode = node(odd);
    ASSERT_NE(oddNode, nullptr);
    // The click changes CurrentFolder, yet the settings file keeps every byte, and the reason goes
    // to status panel 2 with the settings file's path rather than to a message box.
    w.tvwDirTree_NodeClick(oddNode);
    EXPECT_EQ(library().CurrentFolder, odd + "/"); // the folder is shown all the same
    EXPECT_EQ(readAll(AppFolder::settingsFile()), before);
    EXPECT_EQ(
        frame->panelText(2),
        GetMessageText(MessageNumber::SettingsValueHasLineBreak).arg(AppFolder::settingsFile()));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(FolderBrowser, EachFolderSettingThatCannotBeWrittenIsSaidWithThePath)
{
    QDir().mkpath(songs + "/A");
    QDir().mkpath(songs + "/B");
    const QString song = file("Songs/song.kar", "S");
    QDir().mkpath(home.root() + "/Target");
    frmDataGrid &w = load(songs);
    // A folder in the settings file's place: no write can succeed, whoever runs the test.
    const QString path = AppFolder::settingsFile();
    // The file is removed and a folder of the same name made in its place.
    QFile::remove(path);
    QDir().mkpath(path);
    const int mid = 1; // the MID box
    // Each action is paired with a label for the failure output, and each writes a different
    // settings key.
    const std::pair<const char *, std::function<void()>> actions[] = {
        {"a folder click (CurDir)", [&] { w.tvwDirTree_NodeClick(node(songs + "/A")); }},
        {"a deleted folder (CurDir)",
         [&] {
             w.tvwDirTree->setCurrentItem(node(songs + "/B"));
             boxes.next = MessageBoxes::Yes;
             w.DeleteFolder();
         }},
        {"a type box (ActiveExtensions)", [&] { w.chkEst[mid]->click(); }},
        {"a copy (DirectoryToCopy)",
         [&] {
             dialogs.saveAnswer = home.root() + "/Target/copy.kar";
             w.CopyOrMoveFilesTo(song, "song", false);
         }},
    };
    for (const auto &[name, act] : actions) {
        // The panel is cleared first, so each check sees only this action's message.
        frame->setPanelText(2, QString());
        act();
        // The message is followed directly by the path.
        EXPECT_EQ(frame->panelText(2), GetMessageText(MessageNumber::SettingsNotWritten) + path)
            << name;
    }
    // The copy itself still happens although its setting could not be written.
    EXPECT_EQ(readAll(home.root() + "/Target/copy.kar"), "S");
}

// The copy and move dialogs' titles read as one sentence of the host's language, the file's
// name inside it.
TEST_F(FolderBrowser, CopyAndMoveTitlesNameTheFileInTheHostsLanguage)
{
    const QString song = file("Songs/song.kar", "S");
    frmDataGrid &w = load(songs);
    struct Case {
        int language;
        bool move;
        const char *title;
    };
    // Each case pairs a catalogue number with the title expected from it; in one case the file
    // name comes first, so the whole sentence comes from the catalogue.
    const Case cases[] = {
        {1, true, "Sposta il file 'song.kar' in..."},
        {3, false, "'song.kar' kopieren nach..."},
        {4, true, "Déplacer le fichier 'song.kar' vers..."},
    };
    for (const Case &c : cases) {
        useLanguageCatalogue(c.language);
        // requests grows by one on each call, so last() is this call's request.
        w.CopyOrMoveFilesTo(song, "song", c.move); // the dialog is cancelled
        ASSERT_FALSE(dialogs.requests.isEmpty());
        EXPECT_EQ(dialogs.requests.last().title.toStdString(), c.title);
    }
    // Catalogue 0 is loaded again before the test ends.
    useLanguageCatalogue(0);
    // Every dialog was cancelled, so the file never moved.
    EXPECT_TRUE(QFile::exists(song));
}
