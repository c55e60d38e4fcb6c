// The folder view's tree of frmDataGrid: building it, opening folders, node clicks, renames
// and the popup.
#include "library/frmDataGrid.h"

#include "core/MessageNumbers.h"
#include "core/SettingsNotice.h"
#include "core/ZelFunct.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/neighbours/LyricsServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "library/DatabaseSettings.h"
#include "library/browser/DirTree.h"
#include "library/browser/FolderOps.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/guarded/GuardedLook.h"
#include "platform/ui/Beeper.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QLabel>
#include <QMenu>
#include <QSysInfo>
#include <QTreeWidget>

namespace {

// The key of the root node. isVolumeNode and tvwDirTree_NodeClick test against it to tell the root
// from any folder.
const QString ComputerKey = QStringLiteral("root");

// Uses the desktop theme's icon when it has one, and otherwise the platform's icon of the fallback
// type.
QIcon themeIcon(const char *name, QFileIconProvider::IconType fallback)
{
    return QIcon::fromTheme(QLatin1String(name), QFileIconProvider().icon(fallback));
}

// Picks the icon for a volume's image tag. Any tag other than "net", "cdrom" or "floppy" gets the
// hard-disk icon.
QIcon volumeIcon(const QString &image)
{
    if (image == QLatin1String("net"))
        return themeIcon("network-server", QFileIconProvider::Network);
    if (image == QLatin1String("cdrom"))
        return themeIcon("media-optical", QFileIconProvider::Drive);
    if (image == QLatin1String("floppy"))
        return themeIcon("drive-removable-media", QFileIconProvider::Drive);
    return themeIcon("drive-harddisk", QFileIconProvider::Drive);
}

// Holds an override cursor for its lifetime, so every early return in a scope restores the cursor.
class WaitPointer {
public:
    explicit WaitPointer(Qt::CursorShape shape = Qt::BusyCursor)
    {
        QApplication::setOverrideCursor(QCursor(shape));
    }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
};

// Saves `folder` as the library's current folder in the settings file and hands the result of the
// write to noticeUnlessWritten.
void writeCurDir(const QString &folder)
{
    IniFile ini(AppFolder::settingsFile());
    noticeUnlessWritten(DatabaseSettings(ini).writeFolder(folder), ini);
}

} // namespace

// Every call adds another set of these connections, so handlers would run twice if it were called
// more than once.
void frmDataGrid::connectTree()
{
    connect(tvwDirTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) {
        WaitPointer wait;
        // Painting is off while the children are read, so the tree redraws once afterwards instead
        // of once per added node.
        tvwDirTree->setUpdatesEnabled(false);
        const bool read = DirTree::readChildren(node);
        tvwDirTree->setUpdatesEnabled(true);
        if (read)
            return;
        // A stalled server: the node closes again with its expand sign, to be tried later.
        node->setExpanded(false);
        if (MainFrame *frame = neighbours().frame)
            frame->setPanelText(2, GetMessageText(MessageNumber::FolderDidNotAnswer));
    });
    connect(tvwDirTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *node) { tvwDirTree_NodeClick(node); });
    tvwDirTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tvwDirTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { onTreeContextMenu(pos); });
    tvwDirTree->setAcceptDrops(true);
    tvwDirTree->viewport()->setAcceptDrops(true);
}

// Rebuilds the whole tree: the computer root, then the personal Audio-Video folder under the
// program folder, created if absent, then one node per volume. When `path` is given, the folders
// down to it are opened and its node is selected.
void frmDataGrid::LoadTreeView(const QString &path)
{
    WaitPointer wait(Qt::WaitCursor);
    LibraryState &state = sharedState().library;
    const QString personal = AppFolder::path() + QStringLiteral("Audio-Video");
    QDir().mkpath(personal);
    // Stored with a trailing separator, the same form that isVolumeNode and tvwDirTree_NodeClick
    // compare with.
    state.PersonalFolder = AddBackslash(personal);

    // clear() deletes every node, so a remembered drag start node would point at a deleted item.
    m_dragStartNode = nullptr;
    tvwDirTree->setUpdatesEnabled(false);
    tvwDirTree->clear();
    auto *computer = new QTreeWidgetItem(tvwDirTree);
    const QString host = QSysInfo::machineHostName();
    computer->setText(0, host.isEmpty() ? QStringLiteral("Computer") : host);
    computer->setData(0, DirTree::KeyRole, ComputerKey);
    computer->setIcon(0, themeIcon("computer", QFileIconProvider::Computer));
    // The list of volumes, the looks at them and at the folders down to `path` share one read
    // time limit: a stalled server's node is shown with its expand sign, unasked, once the time
    // is up.
    LookBudget budget;
    const QList<VolumeNode> volumes = VolumeNodes(MountsWithin(Mounts, MountsTimeLimit));
    DirTree::addNode(tvwDirTree, computer, personal, QStringLiteral("Personal Audio/Video"),
                     budget);
    for (const VolumeNode &volume : volumes) {
        QTreeWidgetItem *node =
            DirTree::addNode(tvwDirTree, computer, volume.key, volume.text, budget);
        node->setData(0, DirTree::ImageRole, volume.image);
        node->setIcon(0, volumeIcon(volume.image));
    }
    computer->setExpanded(true);

    // With an empty path only the root's children are shown.
    if (!path.isEmpty()) {
        if (QTreeWidgetItem *node = DirTree::openPath(tvwDirTree, path, budget)) {
            highlight(node);
            tvwDirTree->scrollToItem(node);
            // A stored path in other capitals: the folder's real name is the current one.
            if (AddBackslash(QDir::cleanPath(path)) == AddBackslash(state.CurrentFolder))
                state.CurrentFolder = AddBackslash(DirTree::nodeKey(node));
        }
    }
    tvwDirTree->setUpdatesEnabled(true);
}

void frmDataGrid::ReloadTreeView(const QString &path)
{
    tvwDirTree->clear();
    LoadTreeView(path);
}

void frmDataGrid::highlight(QTreeWidgetItem *node)
{
    if (node)
        tvwDirTree->setCurrentItem(node);
}

// Tells which nodes cannot be renamed: a null node, the root, and the root's direct children other
// than the personal folder. For example, a drive under the root counts, while the personal folder
// and any folder below a drive do not.
bool frmDataGrid::isVolumeNode(const QTreeWidgetItem *node) const
{
    if (!node || DirTree::nodeKey(node) == ComputerKey)
        return true;
    const QTreeWidgetItem *parent = node->parent();
    return parent && DirTree::nodeKey(parent) == ComputerKey &&
           AddBackslash(DirTree::nodeKey(node)) != sharedState().library.PersonalFolder;
}

// Makes the clicked folder the current one, then refills the file list, refreshes the song screen
// and saves the folder to the settings. A click on the root only clears the path label. A click on
// the folder that is already current does nothing, so the list is not reread.
void frmDataGrid::tvwDirTree_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const QString key = DirTree::nodeKey(node);
    if (key == ComputerKey) {
        lblPath->clear();
        return;
    }
    LibraryState &state = sharedState().library;
    const QString folder = AddBackslash(key);
    if (folder == state.CurrentFolder)
        return;
    state.CurrentFolder = folder;
    FillFileList();
    if (LyricsServices *lyrics = neighbours().lyrics)
        lyrics->ShowSongScreen();
    writeCurDir(state.CurrentFolder);
}

void frmDataGrid::onTreeContextMenu(const QPoint &pos)
{
    MainFrame *frame = neighbours().frame;
    QMenu *popup = frame ? frame->menuNamed(QStringLiteral("PopTree")) : nullptr;
    if (popup)
        popup->popup(tvwDirTree->viewport()->mapToGlobal(pos));
    // The file picture is repainted whether or not the popup menu was found.
    picFiles->update();
}

void frmDataGrid::tvwDirTree_StartLabelEdit()
{
    QTreeWidgetItem *node = tvwDirTree->currentItem();
    // A null current item counts as a volume node, so the beep also guards the dereference below.
    if (isVolumeNode(node)) {
        Beeper::instance().beep();
        return;
    }
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    tvwDirTree->editItem(node, 0);
}

// Renames the folder of an edited node and returns true only when it was renamed on disk. The new
// path keeps the old parent folder and takes `name` as its last part. For example, renaming
// "C:/Music/Rock" to "rock" compares equal without case, so only the display text is restored.
bool frmDataGrid::tvwDirTree_AfterLabelEdit(QTreeWidgetItem *node, const QString &name)
{
    LabelEditing = false;
    if (isVolumeNode(node) || !FolderOps::IsAcceptableName(name)) {
        Beeper::instance().beep();
        return false;
    }
    const QString oldKey = DirTree::nodeKey(node);
    const QString newKey = QFileInfo(oldKey).absolutePath() + QLatin1Char('/') + name;
    if (newKey.compare(oldKey, Qt::CaseInsensitive) == 0) {
        node->setText(0, DirTree::displayName(node->text(0)));
        return false;
    }
    WaitPointer wait(Qt::WaitCursor);
    // A non-zero result from RenameFile means the rename failed. The node keeps its old key, and
    // the edited text is left as it is.
    if (RenameFile(oldKey, newKey, true, false) != 0)
        return false;
    lblPath->setText(newKey);
    node->setData(0, DirTree::KeyRole, newKey);
    node->setText(0, DirTree::displayName(name));
    // The sub-folders are read again under the new path.
    DirTree::forgetChildren(node);
    highlight(node);
    // The node's key now differs from CurrentFolder, so the click goes through and makes the
    // renamed folder current, refilling the list and saving it.
    tvwDirTree_NodeClick(node);
    return true;
}
