// The folder view's tree of frmDataGrid: building it, opening folders and node clicks.
#include "library/frmDataGrid.h"

#include "core/ZelUtilities.h"
#include "core/neighbours/LyricsServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "library/browser/DirTree.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QLabel>
#include <QStorageInfo>
#include <QSysInfo>
#include <QTreeWidget>

namespace {

const QString ComputerKey = QStringLiteral("root");

QString withoutTrailingSlash(const QString &path)
{
    QString key = QDir::cleanPath(path);
    return key.isEmpty() ? QStringLiteral("/") : key;
}

QIcon themeIcon(const char *name, QFileIconProvider::IconType fallback)
{
    return QIcon::fromTheme(QLatin1String(name), QFileIconProvider().icon(fallback));
}

class WaitPointer {
public:
    WaitPointer() { QApplication::setOverrideCursor(QCursor(Qt::BusyCursor)); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void frmDataGrid::connectTree()
{
    connect(tvwDirTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) {
        WaitPointer wait;
        tvwDirTree->setUpdatesEnabled(false);
        DirTree::readChildren(node);
        tvwDirTree->setUpdatesEnabled(true);
    });
    connect(tvwDirTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *node) { tvwDirTree_NodeClick(node); });
}

void frmDataGrid::LoadTreeView(const QString &path)
{
    LibraryState &state = sharedState().library;
    const QString personal = AppFolder::path() + QStringLiteral("Audio-Video");
    QDir().mkpath(personal);
    state.PersonalFolder = AddBackslash(personal);

    tvwDirTree->setUpdatesEnabled(false);
    tvwDirTree->clear();
    auto *computer = new QTreeWidgetItem(tvwDirTree);
    const QString host = QSysInfo::machineHostName();
    computer->setText(0, host.isEmpty() ? QStringLiteral("Computer") : host);
    computer->setData(0, DirTree::KeyRole, ComputerKey);
    computer->setIcon(0, themeIcon("computer", QFileIconProvider::Computer));
    DirTree::addNode(tvwDirTree, computer, withoutTrailingSlash(personal),
                     QStringLiteral("Personal Audio/Video"));
    QTreeWidgetItem *root = DirTree::addNode(tvwDirTree, computer, QStringLiteral("/"),
                                             DirTree::displayName(QStorageInfo::root().name()) +
                                                 QStringLiteral(" (/)"));
    root->setIcon(0, themeIcon("drive-harddisk", QFileIconProvider::Drive));
    computer->setExpanded(true);

    if (!path.isEmpty()) {
        if (QTreeWidgetItem *node = DirTree::openPath(tvwDirTree, path)) {
            tvwDirTree->setCurrentItem(node);
            tvwDirTree->scrollToItem(node);
        }
    }
    tvwDirTree->setUpdatesEnabled(true);
}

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
    IniFile(AppFolder::settingsFile())
        .writeString(QStringLiteral("DATABASE"), QStringLiteral("CurDir"), state.CurrentFolder);
}
