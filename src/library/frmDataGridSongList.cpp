// The quick title list of the library window.

#include "core/neighbours/SharedState.h"
#include "library/QuickTitleView.h"
#include "library/SongFields.h"
#include "library/frmDataGrid.h"
#include "platform/ui/Beeper.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QTableView>
#include <QTreeWidget>

// Fills `list` with the titles of the current mode and reports whether any were read. In folder
// mode these are the top-level items of ListView1. In database mode they are the ID and Name pairs
// of the record source, read straight from the database. It is false when the table has no rows or
// lacks either column, and when readSourcePairs returns true, which counts as a failed read and
// leaves finish() uncalled.
bool frmDataGrid::readQuickTitles(QuickTitleList &list, int columns)
{
    if (!optDBFile->isChecked()) {
        std::vector<QuickTitleList::Title> titles;
        // Each item's key is its 1-based position, so 0 stays free to mean no title: the third
        // item gets key 3, which SelezionaSong later hands to SelectListItem.
        for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
            titles.push_back({i + 1, ListView1->topLevelItem(i)->text(0)});
        list.build(titles, columns);
        return !titles.empty();
    }
    const SongTableModel &model = m_data1.model();
    SongDb *db = m_data1.database();
    const SongColumns &fields = model.columns();
    if (!db || model.rowCount() == 0 || !fields.has(SongField::ID) || !fields.has(SongField::Name))
        return false;
    const QString name = model.columnName(fields[SongField::Name]);
    list.start(columns);
    // Each pair goes into the list as soon as it is read. Only a read that ends without failure is
    // finished and counted.
    if (db->readSourcePairs(m_data1.recordSource(), model.columnName(fields[SongField::ID]), name,
                            [&list](qint64 key, QByteArrayView title) { list.append(key, title); }))
        return false;
    list.finish();
    return list.rows() > 0;
}

// Shows the quick title list over the whole window and beeps when the current mode has nothing to
// list. The titles are read again only when the source has changed: the width in twips, which sets
// the column count, the database name, the record source or the mode.
void frmDataGrid::ShowSongList()
{
    const bool folderMode = !optDBFile->isChecked();
    const bool empty =
        folderMode ? ListView1->topLevelItemCount() == 0 : m_data1.model().rowCount() == 0;
    if (empty) {
        Beeper::instance().beep();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Key preview stays off while the list is up. grdSongs_LostFocus turns it back on, and so does
    // the failure path below.
    m_keyPreview = false;
    grdSongs->setGeometry(rect());
    const QuickTitleList::Source source{grdSongs->width() * TwipsPerPixel, m_data1.databaseName(),
                                        m_data1.recordSource()};
    if (grdSongs->titles().list().needsRebuild(source, folderMode)) {
        // The list is taken out and refilled. Remembering the source lets the next show with the
        // same width, database and mode skip the read.
        QuickTitleList list = grdSongs->titles().takeList();
        if (!readQuickTitles(list, QuickTitleList::columnsFor(source.width))) {
            QApplication::restoreOverrideCursor();
            m_keyPreview = true;
            Beeper::instance().beep();
            return;
        }
        list.remember(source);
        grdSongs->titles().setList(std::move(list));
    }
    grdSongs->showFromTop();
    grdSongs->show();
    grdSongs->raise();
    grdSongs->setFocus();
    QApplication::restoreOverrideCursor();
}

void frmDataGrid::SelezionaSong()
{
    const QModelIndex cell = grdSongs->currentIndex();
    // An invalid cell, or a cell without a title, gives a key of 0 or less, and the choice is then
    // ignored.
    const qint64 key =
        cell.isValid() ? grdSongs->titles().list().key(cell.row(), cell.column()) : 0;
    if (key <= 0)
        return;
    if (optDBFile->isChecked()) {
        SongTableModel &model = m_data1.model();
        const int row = model.rowOfSong(key);
        if (row >= 0) {
            // Keeps the grid's current column, or column 0 when no cell is current, since an
            // invalid index has column -1.
            const int column = std::max(grdDataGrid->currentIndex().column(), 0);
            grdDataGrid->setCurrentIndex(model.index(row, column));
            grdDataGrid->scrollTo(grdDataGrid->currentIndex());
        }
    } else {
        // In folder mode the key is the item's 1-based position, as readQuickTitles gave it.
        SelectListItem(int(key));
    }
    grdSongs_LostFocus();
}

void frmDataGrid::grdSongs_LostFocus()
{
    // The check keeps repeated focus losses from moving focus or turning key preview back on a
    // second time.
    if (grdSongs->isHidden())
        return;
    grdSongs->hide();
    m_keyPreview = true;
    if (optDBFile->isChecked())
        grdDataGrid->setFocus();
    else
        ListView1->setFocus();
    picFiles->update();
}
