// The folder view's file operations of frmDataGrid: new and deleted folders, copying a file
// to a chosen folder, and the drops on the tree.
#include "library/frmDataGrid.h"

#include "core/MessageNumbers.h"
#include "core/SettingsNotice.h"
#include "core/ZelFunct.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/mainwindow/DesktopCommands.h"
#include "core/neighbours/LyricsServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "library/DatabaseSettings.h"
#include "library/browser/DirTree.h"
#include "library/browser/FolderOps.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/ui/Beeper.h"
#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QTreeWidget>

#include <cstring>

namespace {

// The tree's top node; it is no folder, so new folders and drops refuse it.
const QString ComputerKey = QStringLiteral("root");
constexpr int DragThresholdPixels = 5; // 75 twips

void tell(const QString &text)
{
    MessageBoxes::instance().show(
        MessageBoxes::Box{text, QString(), MessageBoxes::Exclamation, MessageBoxes::Ok, true});
}

QString moveFailureText(const FolderOps::MoveFailure &f)
{
    // A special file or an entry lost in copying gets its own message; anything else names the
    // entry and the system's text for the error number.
    if (f.specialFile)
        return GetMessageText(MessageNumber::FolderHoldsSpecialFile).arg(f.entry);
    if (f.lostInCopy)
        return GetMessageText(MessageNumber::FolderLostInCopy).arg(f.entry);
    return GetMessageText(MessageNumber::FileOperationFailed)
        .arg(f.entry, QString::fromLocal8Bit(std::strerror(f.error)));
}

QString nulList(const QStringList &paths)
{
    // Ends each path with a NUL and the whole list with one more, so {"a", "b"} becomes
    // "a\0b\0\0".
    QString list;
    for (const QString &path : paths)
        list += path + QChar(0);
    return list + QChar(0);
}

void showSongScreen()
{
    // Does nothing when no lyrics services are present.
    if (LyricsServices *lyrics = neighbours().lyrics)
        lyrics->ShowSongScreen();
}

} // namespace

// ---- folders ----

void frmDataGrid::DeleteFolder()
{
    QTreeWidgetItem *node = tvwDirTree->currentItem();
    const QString key = DirTree::nodeKey(node);
    // A volume node is never deleted; the box explains this and names the node's key.
    if (isVolumeNode(node)) {
        tell(GetMessageText(1092) + QLatin1Char('\n') + GetMessageText(1093) + QLatin1Char('\n') +
             GetMessageText(1094) + key + GetMessageText(1095));
        return;
    }
    // The key has to be an absolute path to a folder that still exists.
    if (!QFileInfo(key).isAbsolute() || !QFileInfo(key).isDir()) {
        tell(GetMessageText(MessageNumber::FolderGone).arg(key));
        return;
    }
    // DeleteFileToBin returns nonzero when the user declined or when it already showed the
    // failure.
    if (DeleteFileToBin(key, true, false) != 0)
        return; // declined, or the failure was shown
    if (QFileInfo::exists(key)) {
        tell(GetMessageText(MessageNumber::FolderNotTrashed).arg(key));
        return;
    }
    QTreeWidgetItem *parent = node->parent();
    const int index = parent->indexOfChild(node);
    // The next current folder is the previous sibling, then the next sibling, then the parent:
    // deleting the first of three children picks the second, and deleting an only child picks the
    // parent.
    QTreeWidgetItem *next = index > 0                          ? parent->child(index - 1)
                            : index + 1 < parent->childCount() ? parent->child(index + 1)
                                                               : parent;
    LibraryState &state = sharedState().library;
    state.CurrentFolder = AddBackslash(DirTree::nodeKey(next));
    showSongScreen();
    IniFile ini(AppFolder::settingsFile());
    // The new current folder is saved before the tree and list are rebuilt around it.
    noticeUnlessWritten(DatabaseSettings(ini).writeFolder(state.CurrentFolder), ini);
    ReloadTreeView(state.CurrentFolder);
    FillFileList();
}

void frmDataGrid::NewFolder()
{
    QTreeWidgetItem *node = tvwDirTree->currentItem();
    const QString key = DirTree::nodeKey(node);
    // No current node, or the top node, gets a beep.
    if (!node || key == ComputerKey) {
        Beeper::instance().beep();
        return;
    }
    if (!QFileInfo(key).isDir()) {
        tell(GetMessageText(MessageNumber::FolderGone).arg(key));
        return;
    }
    QString created;
    // A nonzero result is a system error number, shown as text after the parent folder's path.
    if (const int error = FolderOps::CreateNumberedFolder(key, GetMessageText(1098), created)) {
        tell(GetMessageText(MessageNumber::FolderNotCreated)
                 .arg(key, QString::fromLocal8Bit(std::strerror(error))));
        return;
    }
    lblPath->setText(created);
    // The tree is reloaded at the new folder; clicking its node makes it current, and name editing
    // starts so the user can replace the numbered name.
    ReloadTreeView(created);
    QTreeWidgetItem *fresh = tvwDirTree->currentItem();
    tvwDirTree_NodeClick(fresh);
    tvwDirTree_StartLabelEdit();
}

long frmDataGrid::FindInFolder(const QString &folder)
{
    // 0 when the search could be opened, 1 when not.
    return OpenFileSearch(folder) ? 0 : 1;
}

void frmDataGrid::CopyOrMoveFilesTo(const QString &source, const QString &baseName, bool move)
{
    IniFile ini(AppFolder::settingsFile());
    const QString remembered =
        ini.readString(QStringLiteral("OPTIONS"), QStringLiteral("DirectoryToCopy"), QString());
    const QString extension = GetExtension(source);
    // The proposed name is the base name plus the source's extension: source "t01.mid" with base
    // name "My Song" gives "My Song.mid".
    const QString fileName =
        FileNameOfPath(baseName) + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
    LibraryDialogs::FileRequest request;
    // The title names the file itself; the name proposed for the copy is the song's.
    request.title = GetMessageText(move ? 1156 : 1157).arg(FileNameOfPath(source));
    request.folder = FolderOps::CopyStartFolder(remembered, sharedState().library.CurrentFolder);
    // For "mid" the filter reads "MID Files (*.MID *.MID *.mid)"; a file with no extension gets no
    // filter.
    request.filter = extension.isEmpty()
                         ? QString()
                         : QStringLiteral("%1 Files (*.%2 *.%3)")
                               .arg(extension.toUpper(), extension.toUpper(), extension.toLower());
    request.defaultSuffix = extension;
    request.proposedName = fileName;
    request.confirmOverwrite = false; // the copy asks before replacing
    const QString chosen = m_dialogs->saveFile(request);
    // An empty answer is a cancel, and the remembered folder is left as it was.
    if (chosen.isEmpty())
        return;
    // The chosen folder is remembered with a trailing backslash for the next copy.
    noticeUnlessWritten(ini.writeString(QStringLiteral("OPTIONS"),
                                        QStringLiteral("DirectoryToCopy"),
                                        AddBackslash(QFileInfo(chosen).absolutePath())),
                        ini);
    CopyOrMoveFile(source, chosen, move, true, false);
}

// ---- dragging from the list, dropping on the tree ----

void frmDataGrid::startListDrag()
{
    // The drag carries only a marker with an empty payload; the files are read from the list's
    // selection when the drop happens, in tvwDirTree_DragDrop.
    auto *drag = new QDrag(ListView1);
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(FolderOps::ListDragType), QByteArray());
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction | Qt::CopyAction);
}

bool frmDataGrid::fileListEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A right-button press never arms a drag, so opening the context menu does not start one.
        m_listPressed = mouse->button() != Qt::RightButton;
        m_pressPos = mouse->position().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint moved = mouse->position().toPoint() - m_pressPos;
        // A drag starts when an armed press moves more than DragThresholdPixels on either axis
        // with something selected; disarming first lets one press start at most one drag, and
        // returning true keeps the move from the list.
        if (m_listPressed && !ListView1->selectedItems().isEmpty() &&
            (std::abs(moved.x()) > DragThresholdPixels ||
             std::abs(moved.y()) > DragThresholdPixels)) {
            m_listPressed = false;
            startListDrag();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_listPressed = false;
        break;
    default:
        break;
    }
    return false;
}

bool frmDataGrid::treeDragEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const QMimeData *data = drag->mimeData();
        const bool fromList = data->hasFormat(QString::fromLatin1(FolderOps::ListDragType));
        // Only a list drag or data with local file paths is taken; anything else is refused at
        // once.
        if (!fromList && FolderOps::LocalDropPaths(data).isEmpty()) {
            drag->ignore();
            return true;
        }
        // The node current at the start is remembered so the highlight can go back to it when the
        // drag leaves or ends.
        if (event->type() == QEvent::DragEnter)
            m_dragStartNode = tvwDirTree->currentItem();
        // The folder under the pointer is highlighted and opened, so the user can reach its
        // subfolders.
        QTreeWidgetItem *node = tvwDirTree->itemAt(drag->position().toPoint());
        if (node) {
            highlight(node);
            if (!node->isExpanded())
                node->setExpanded(true);
        }
        if (node && DirTree::nodeKey(node) != ComputerKey) {
            drag->setDropAction(Qt::MoveAction);
            drag->accept();
        } else {
            drag->ignore(); // the no-drop pointer
            // On DragEnter the event is accepted despite the no-drop pointer, because an
            // unaccepted enter would bring no further DragMove events over the other nodes.
            if (event->type() == QEvent::DragEnter)
                drag->accept(); // the drag goes on over the other nodes
        }
        return true;
    }
    case QEvent::DragLeave:
        highlight(m_dragStartNode);
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QMimeData *data = drop->mimeData();
        QTreeWidgetItem *node = tvwDirTree->itemAt(drop->position().toPoint());
        // A list drag moves the list's selected files; a drop from outside moves the dropped
        // paths.
        if (data->hasFormat(QString::fromLatin1(FolderOps::ListDragType))) {
            tvwDirTree_DragDrop(node);
            drop->setDropAction(Qt::MoveAction);
        } else {
            const QStringList files = FolderOps::LocalDropPaths(data);
            if (files.isEmpty())
                return true; // text and other data are not files
            tvwDirTree_OLEDragDrop(node, files);
            // The files are moved here: the source must not delete them as well.
            drop->setDropAction(Qt::CopyAction);
        }
        drop->accept();
        return true;
    }
    default:
        return false;
    }
}

void frmDataGrid::tvwDirTree_DragDrop(QTreeWidgetItem *target)
{
    // No node or the top node: the highlight goes back to the start node and the user hears a
    // beep.
    if (!target || DirTree::nodeKey(target) == ComputerKey) {
        highlight(m_dragStartNode);
        Beeper::instance().beep();
        return;
    }
    const QString folder = AddBackslash(sharedState().library.CurrentFolder);
    QStringList files;
    // Each selected name is joined to the current folder, and the whole list goes in one move.
    for (QTreeWidgetItem *item : ListView1->selectedItems())
        files << folder + item->text(0);
    if (!files.isEmpty())
        CopyOrMoveFile(nulList(files), DirTree::nodeKey(target), true, true, false);
    highlight(m_dragStartNode);
    FillFileList();
    picFiles->update();
}

void frmDataGrid::tvwDirTree_OLEDragDrop(QTreeWidgetItem *target, const QStringList &files)
{
    if (!target || DirTree::nodeKey(target) == ComputerKey) {
        highlight(m_dragStartNode);
        Beeper::instance().beep();
        return;
    }
    const QString key = DirTree::nodeKey(target);
    QStringList plainFiles;
    bool moved = false;
    for (const QString &path : files) {
        // Plain files and symbolic links are moved together below; each real folder is moved on
        // its own.
        if (!QFileInfo(path).isDir() || QFileInfo(path).isSymLink()) {
            plainFiles << path;
            continue;
        }
        // The first folder that fails ends the drop with a message; folders moved before it stay
        // moved, and no plain file is moved.
        if (const FolderOps::MoveFailure f = FolderOps::MoveFolderInto(path, key); f.failed()) {
            tell(moveFailureText(f));
            return;
        }
        moved = true;
    }
    if (!plainFiles.isEmpty())
        moved = CopyOrMoveFile(nulList(plainFiles), key, true, true, false) == 0;
    if (moved) {
        ReloadTreeView(sharedState().library.CurrentFolder);
        FillFileList();
        picFiles->update();
    }
}
