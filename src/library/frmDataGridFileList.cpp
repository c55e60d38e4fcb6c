// The folder view's file list of frmDataGrid: filling it for the current folder.
#include "library/frmDataGrid.h"

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "library/browser/FileListFill.h"
#include "platform/AppFolder.h"
#include "platform/ui/Beeper.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QHash>
#include <QHeaderView>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr int FolderNotReadable = 1091;

// Sorts its column's text without regard to case; the date column's text sorts by date.
class FileItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

// The desktop's name of the type; for a type of the program's own table without one, the
// table's description.
QString typeName(const QFileInfo &file, const QMimeDatabase &mimes)
{
    if (file.suffix().isEmpty())
        return QStringLiteral("Unknown File");
    const QMimeType type = mimes.mimeTypeForFile(file, QMimeDatabase::MatchExtension);
    if (!type.isDefault() && !type.comment().isEmpty())
        return type.comment();
    const int known = GetFileType(file.fileName(), false);
    return known > 0 ? QString(FileTypes[size_t(known)].Description)
                     : QStringLiteral("Unknown File");
}

class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(QCursor(Qt::BusyCursor)); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void frmDataGrid::FillFileList()
{
    if (SuppressEvents)
        return;
    LibraryState &state = sharedState().library;
    const quint64 fill = ++m_fillGeneration;
    cmdImport->setEnabled(true);

    const QFileInfo folder(state.CurrentFolder);
    if (state.CurrentFolder.isEmpty() || !folder.isDir() || !folder.isReadable()) {
        Beeper::instance().beep();
        if (MainFrame *frame = neighbours().frame)
            frame->setPanelText(2, GetMessageText(FolderNotReadable));
        state.CurrentFolder = AddBackslash(AppFolder::path());
        LoadTreeView(state.CurrentFolder);
    }

    BusyPointer busy;
    const bool startUp = coreState().BookingFromCommandLine;
    ListView1->setSortingEnabled(false);
    ListView1->clear();
    const bool everyFile = ListsEveryFile(state.CurrentFolder, state.PersonalFolder,
                                          Settings::instance().ActiveExtensions);
    const QList<QFileInfo> files =
        ListedFiles(state.CurrentFolder, Settings::instance().ActiveExtensions, everyFile);

    const QMimeDatabase mimes;
    const QFileIconProvider provider;
    QHash<QString, QIcon> icons; // one per extension and fill
    int added = 0;
    for (const QFileInfo &file : files) {
        auto *item = new FileItem(ListView1);
        item->setText(0, file.fileName());
        item->setText(1, typeName(file, mimes));
        item->setText(2, FormatFileDate(FileListDate(file)));
        item->setText(3, FormatFileSize(file.size()));
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        const QString key = file.suffix().toUpper() + QStringLiteral("key");
        if (!icons.contains(key))
            icons.insert(key, provider.icon(file));
        item->setIcon(0, icons.value(key));
        if (!startUp && ++added % ListRepaintStep == 0) {
            QCoreApplication::processEvents();
            if (m_fillGeneration != fill)
                return; // a newer fill has the list now
        }
    }
    // The first fill sorts by name, ascending; later fills keep the user's column and order.
    if (!ListView1->header()->isSortIndicatorShown())
        ListView1->sortByColumn(0, Qt::AscendingOrder);
    ListView1->setSortingEnabled(true);
}
