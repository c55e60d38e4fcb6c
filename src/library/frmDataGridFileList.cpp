// The folder view's file list of frmDataGrid: filling it for the current folder.
#include "library/frmDataGrid.h"

#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/SettingsNotice.h"
#include "core/ZelFunct.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/neighbours/LyricsServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "library/PlayRow.h"
#include "library/browser/FileListColumns.h"
#include "library/browser/FileListFill.h"
#include "library/browser/FolderOps.h"
#include "library/browser/NameEditDelegate.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/ui/Beeper.h"
#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileIconProvider>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr int FolderNotReadable = 1091;
constexpr int RenameExtensionQuestion = 1099;
// The column that ListView1_ColumnClick refuses to sort.
constexpr int SizeColumn = 3;

// Does nothing when no lyrics services are present.
void ShowSongScreen()
{
    if (LyricsServices *lyrics = neighbours().lyrics)
        lyrics->ShowSongScreen();
}

// Sorts its column's text without regard to case; the date column's text sorts by date.
class FileItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Compares the rows' text in the tree's current sort column without regard to case, so "abc"
    // sorts before "ABD"; an item not in a tree compares column 0.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

// The desktop's name of the type; for a type of the program's own table without one, the
// table's description.
QString typeName(const ListedFile &listed, const QMimeDatabase &mimes)
{
    const QFileInfo &file = listed.info;
    // A name with no extension is unknown without asking the type database.
    if (file.suffix().isEmpty())
        return QStringLiteral("Unknown File");
    // A plain file's name tells its type without another look at the file; a pipe or a device
    // listed with the files is looked at for its own type.
    const QMimeType type =
        listed.regular ? mimes.mimeTypeForFile(file.fileName(), QMimeDatabase::MatchExtension)
                       : mimes.mimeTypeForFile(file, QMimeDatabase::MatchExtension);
    // A name the desktop database does not know comes back as its default type, which falls
    // through to the program's own file type table.
    if (!type.isDefault() && !type.comment().isEmpty())
        return type.comment();
    // GetFileType returns an index into FileTypes; 0 or less means the table has no such type.
    const int known = GetFileType(file.fileName(), false);
    return known > 0 ? QString(FileTypes[size_t(known)].Description)
                     : QStringLiteral("Unknown File");
}

// Sets the busy pointer for its lifetime and restores it on destruction, so every way out of the
// fill, including the early return after processing events, puts the pointer back.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(QCursor(Qt::BusyCursor)); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Does nothing while SuppressEvents is set.
void frmDataGrid::FillFileList()
{
    if (SuppressEvents)
        return;
    LibraryState &state = sharedState().library;
    // Each fill takes a new number; a fill that starts while this one is processing events raises
    // m_fillGeneration, and this one then stops and leaves the list to the newer fill.
    const quint64 fill = ++m_fillGeneration;
    cmdImport->setEnabled(true);

    const auto readCurrentFolder = [&] {
        return ReadFolderFiles(
            state.CurrentFolder, m_display.ActiveExtensions,
            ListsEveryFile(state.CurrentFolder, state.PersonalFolder, m_display.ActiveExtensions));
    };
    FolderFiles folder = readCurrentFolder();
    // On an unanswered or unreadable folder, the user hears a beep, the main frame's panel 2 shows
    // the reason, and the list falls back to the program's own folder, with the tree reloaded
    // there.
    if (folder.outcome != FolderFiles::Outcome::Listed) {
        Beeper::instance().beep();
        if (MainFrame *frame = neighbours().frame)
            frame->setPanelText(2, GetMessageText(folder.outcome == FolderFiles::Outcome::Unanswered
                                                      ? MessageNumber::FolderDidNotAnswerListed
                                                      : FolderNotReadable));
        state.CurrentFolder = AddBackslash(AppFolder::path());
        LoadTreeView(state.CurrentFolder);
        folder = readCurrentFolder();
    }

    BusyPointer busy;
    // During a booking from the command line the loop never yields to events, so no other fill can
    // start in the middle.
    const bool startUp = coreState().BookingFromCommandLine;
    // Sorting is off while rows are added so that no insert re-sorts; sortItems below sorts once
    // at the end.
    ListView1->setSortingEnabled(false);
    ListView1->clear();

    const QMimeDatabase mimes;
    const QFileIconProvider provider;
    QHash<QString, QIcon> icons; // one per extension and fill
    int added = 0;
    for (const ListedFile &listed : std::as_const(folder.files)) {
        const QFileInfo &file = listed.info;
        auto *item = new FileItem(ListView1);
        item->setText(0, file.fileName());
        item->setText(1, typeName(listed, mimes));
        item->setText(2, FormatFileDate(listed.date));
        item->setText(3, FormatFileSize(listed.size));
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        // The key is the upper-cased extension, so "a.mid" and "b.MID" share one "MIDkey" icon and
        // the icon provider is asked once per extension.
        const QString key = file.suffix().toUpper() + QStringLiteral("key");
        if (!icons.contains(key))
            icons.insert(key, provider.icon(file));
        item->setIcon(0, icons.value(key));
        // Every ListRepaintStep-th row lets the list repaint and the user act; a step of 50 yields
        // after rows 50, 100, 150 and so on.
        if (!startUp && ++added % ListRepaintStep == 0) {
            QCoreApplication::processEvents();
            if (m_fillGeneration != fill)
                return; // a newer fill has the list now
        }
    }
    // Sorts with the column and order last chosen through ListView1_ColumnClick.
    ListView1->sortItems(m_sortColumn, m_sortOrder);
    m_listColumns->fit();
}

void frmDataGrid::connectFileList()
{
    // The form does its own sorting: header clicks go to ListView1_ColumnClick, and the built-in
    // sort on header clicks stays off.
    ListView1->setSortingEnabled(false);
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setSortIndicatorShown(true);
    ListView1->header()->setSortIndicator(m_sortColumn, m_sortOrder);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { ListView1_ColumnClick(column); });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ListView1_DblClick(); });
    connect(ListView1, &QTreeWidget::itemClicked, this, [this] {
        // A click that arrives while ShowSongScreen is still running is dropped rather than run
        // inside it.
        if (ListClickBusy)
            return;
        ListClickBusy = true;
        ShowSongScreen();
        ListClickBusy = false;
    });
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { onListContextMenu(pos); });
    // With no edit triggers, names are only edited when editItem is called, as
    // ListView1_StartLabelEdit does.
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvwDirTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Both delegates report through this callback when an editor opens and closes, keeping
    // LabelEditing current.
    const auto editing = [this](bool on) { LabelEditing = on; };
    // Only the name column gets an editor; a finished name goes to ListView1_AfterLabelEdit with
    // the edited item.
    ListView1->setItemDelegateForColumn(
        0, new NameEditDelegate(
               ListView1,
               [this](const QModelIndex &index, const QString &name) {
                   ListView1_AfterLabelEdit(ListView1->itemFromIndex(index), name);
               },
               editing));
    tvwDirTree->setItemDelegate(new NameEditDelegate(
        tvwDirTree,
        [this](const QModelIndex &index, const QString &name) {
            tvwDirTree_AfterLabelEdit(tvwDirTree->itemFromIndex(index), name);
        },
        editing));
    // Box 0 gets no handler; box i stands for character i - 1 of ActiveExtensions.
    for (int i = 1; i < chkEst.size(); ++i)
        connect(chkEst[i], &QCheckBox::clicked, this, [this, i] { chkEst_Click(i); });
}

void frmDataGrid::paintExtensionBox(QCheckBox *box, bool shown)
{
    QPalette palette = box->palette();
    // Green text on the tooltip colour marks a shown type, red text on the window colour a hidden
    // one; autoFillBackground makes the box paint that background.
    palette.setColor(QPalette::WindowText, shown ? QColor(0, 128, 0) : QColor(255, 0, 0));
    palette.setColor(QPalette::Window, shown ? QApplication::palette().color(QPalette::ToolTipBase)
                                             : QApplication::palette().color(QPalette::Window));
    box->setAutoFillBackground(true);
    box->setPalette(palette);
}

void frmDataGrid::chkEst_Click(int i)
{
    if (SuppressEvents)
        return;
    QString &active = m_display.ActiveExtensions;
    // A short ActiveExtensions is padded with '*' so that index i - 1 exists; with FileTypeCount
    // 4, "*-" becomes "*-**", showing every type that was missing.
    if (active.size() < FileTypeCount)
        active = active.leftJustified(FileTypeCount, QLatin1Char('*'));
    const bool shown = chkEst[i]->isChecked();
    active[i - 1] = shown ? QLatin1Char('*') : QLatin1Char('-');
    paintExtensionBox(chkEst[i], shown);
    ListView1->setFocus();
    IniFile ini(AppFolder::settingsFile());
    // The setting is saved before the refill, and noticeUnlessWritten is given the result of the
    // write.
    noticeUnlessWritten(m_display.saveKey(ini, &DisplayValues::ActiveExtensions), ini);
    FillFileList();
}

void frmDataGrid::chkEst_MouseDown(int i)
{
    // SuppressEvents goes back to its earlier value rather than false; if it was already set,
    // chkEst_Click returns at once, so neither the setting nor the list changes.
    const bool suppressed = SuppressEvents;
    SuppressEvents = true;
    QString &active = m_display.ActiveExtensions;
    if (active.size() < FileTypeCount)
        active = active.leftJustified(FileTypeCount, QLatin1Char('*'));
    // Clears every type box, so box i ends up the only shown type, and chkEst_Click then saves and
    // refills once.
    for (int j = 1; j < chkEst.size(); ++j) {
        active[j - 1] = QLatin1Char('-');
        chkEst[j]->setChecked(false);
        paintExtensionBox(chkEst[j], false);
    }
    SuppressEvents = suppressed;
    chkEst[i]->setChecked(true);
    chkEst_Click(i);
}

void frmDataGrid::ListView1_ColumnClick(int column)
{
    // The header has already moved its indicator on the click, so refusing the size column puts
    // the indicator back.
    if (column == SizeColumn) {
        Beeper::instance().beep();
        ListView1->header()->setSortIndicator(m_sortColumn, m_sortOrder);
        return;
    }
    m_sortColumn = column;
    // The order flips even when the column changes: ascending by name, then a click on the type
    // column, sorts types descending.
    m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    ListView1->header()->setSortIndicator(m_sortColumn, m_sortOrder);
    ListView1->sortItems(m_sortColumn, m_sortOrder);
}

void frmDataGrid::ListView1_DblClick()
{
    QTreeWidgetItem *item = ListView1->currentItem();
    // The current item counts only if it is selected; otherwise the first selected item is played,
    // and nothing plays for no item or an empty name.
    if (!item || !item->isSelected()) {
        const QList<QTreeWidgetItem *> selected = ListView1->selectedItems();
        item = selected.isEmpty() ? nullptr : selected.first();
    }
    if (!item || item->text(0).isEmpty())
        return;
    SongRequest song;
    song.file = AddBackslash(sharedState().library.CurrentFolder) + item->text(0);
    song.title = item->text(0).trimmed();
    playSongOrReportMissing(song);
}

void frmDataGrid::ListView1_StartLabelEdit()
{
    QTreeWidgetItem *item = ListView1->currentItem();
    if (!item)
        return;
    // Rows are created without the editable flag, and editItem opens no editor for a row without
    // it.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    ListView1->editItem(item, 0);
}

// Returns true only when the file was renamed; on every other path the row keeps its old text.
bool frmDataGrid::ListView1_AfterLabelEdit(QTreeWidgetItem *item, const QString &name)
{
    // Cleared first, so every return leaves LabelEditing off.
    LabelEditing = false;
    if (!item || !FolderOps::IsAcceptableName(name)) {
        Beeper::instance().beep();
        return false;
    }
    const QString folder = AddBackslash(sharedState().library.CurrentFolder);
    const QString oldPath = folder + item->text(0);
    const QString newPath = folder + name;
    if (oldPath == newPath)
        return false;
    // Extensions are compared without case: "a.mid" to "a.MID" asks nothing, "a.mid" to "a.kar"
    // asks, with No as the default answer.
    if (GetExtension(oldPath).toUpper() != GetExtension(newPath).toUpper()) {
        MessageBoxes::Box box{GetMessageText(RenameExtensionQuestion),
                              QString(),
                              MessageBoxes::Exclamation,
                              MessageBoxes::YesNo,
                              true,
                              MessageBoxes::No};
        if (MessageBoxes::instance().show(box) != MessageBoxes::Yes)
            return false;
    }
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const long result = RenameFile(oldPath, newPath, true, false);
    QApplication::restoreOverrideCursor();
    // A nonzero result from RenameFile keeps the old name in the list.
    if (result != 0)
        return false;
    item->setText(0, name);
    return true;
}

void frmDataGrid::onListContextMenu(const QPoint &pos)
{
    const QList<QTreeWidgetItem *> selected = ListView1->selectedItems();
    bool zip = false;
    // zip becomes true when any selected name ends in ZIP, in any case.
    for (const QTreeWidgetItem *item : selected)
        zip = zip || GetExtension(item->text(0)).toUpper() == QLatin1String("ZIP");
    // The file type group counts only when exactly one file is selected; otherwise it is 0.
    const int group = selected.size() == 1 ? GetFileType(selected.first()->text(0), true) : 0;
    const SongPopupPlan plan =
        PlanSongPopup(int(selected.size()), group, zip && !coreState().ZipProgramPath.isEmpty(),
                      !sharedState().library.DatabaseName.isEmpty(), coreState().SelectedSongCount);
    MainFrame *frame = neighbours().frame;
    if (!frame)
        return;
    const QString array = QStringLiteral("mnupData");
    if (QAction *play = frame->menuItem(array, 0))
        play->setText(GetMessageText(plan.playCaption));
    // Entries are found by the array name and index, missing ones are skipped, and Unchanged
    // leaves an entry's visibility or enabled state as it was.
    for (const SongPopupPlan::Item &entry : plan.items) {
        QAction *action = frame->menuItem(array, entry.index);
        if (!action)
            continue;
        if (entry.visible != SongPopupPlan::Unchanged)
            action->setVisible(entry.visible != 0);
        if (entry.enabled != SongPopupPlan::Unchanged)
            action->setEnabled(entry.enabled != 0);
    }
    if (QMenu *popup = frame->menuNamed(QStringLiteral("PopData"))) {
        // Entry 0 is the menu's default action.
        popup->setDefaultAction(frame->menuItem(array, 0));
        popup->popup(ListView1->viewport()->mapToGlobal(pos));
    }
}
