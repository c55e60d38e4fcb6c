// Editing the song rows in the library window's grid.

#include "core/ZelLocalize.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "library/CellRules.h"
#include "library/DbErrorBox.h"
#include "library/frmDataGrid.h"
#include "library/frmSaveParam.h"
#include "platform/ui/Beeper.h"
#include "platform/ui/MessageBoxes.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTableView>

#include <algorithm>

// Switches the grid between browsing and editing from the check box; the model's edit mode, the
// grid's colour, edit triggers, selection, tab handling and mouse tracking all follow the same
// flag, and Form_Resize runs last so the layout is redone after the changes.
void frmDataGrid::chkUpd_Click()
{
    const bool editing = chkUpd->isChecked();
    m_data1.model().setEditMode(editing);
    QPalette palette = grdDataGrid->palette();
    // While editing, the grid takes the query list's base colour; while browsing, it takes the
    // form's window colour.
    palette.setColor(QPalette::Base, editing ? lstQuery->palette().color(QPalette::Base)
                                             : this->palette().color(QPalette::Window));
    grdDataGrid->setPalette(palette);
    grdDataGrid->setEditTriggers(editing ? QAbstractItemView::DoubleClicked |
                                               QAbstractItemView::EditKeyPressed |
                                               QAbstractItemView::AnyKeyPressed
                                         : QAbstractItemView::NoEditTriggers);
    // Editing selects single cells so that one field can be changed; browsing selects whole rows.
    grdDataGrid->setSelectionBehavior(editing ? QAbstractItemView::SelectItems
                                              : QAbstractItemView::SelectRows);
    // Clears any field hint left from editing; setGridToolTip sets one again only while the box is
    // checked.
    grdDataGrid->setToolTip(QString());
    grdDataGrid->setTabKeyNavigation(editing);
    grdDataGrid->viewport()->setMouseTracking(editing);
    Form_Resize();
}

// Sets the grid's tooltip to the hint of the field under horizontal position x; a column with no
// field, or a field whose hint is 0, clears it, and nothing changes while not editing.
void frmDataGrid::setGridToolTip(int x)
{
    if (!chkUpd->isChecked())
        return;
    const auto field = m_data1.model().fieldOf(grdDataGrid->columnAt(x));
    const int hint = field ? cellHint(*field) : 0;
    grdDataGrid->setToolTip(hint ? GetMessageText(hint) : QString());
}

bool frmDataGrid::grdDataGrid_BeforeDelete()
{
    // Once the library state has RecordsDeleted set, rows go without a question.
    if (sharedState().library.RecordsDeleted)
        return true;
    return MessageBoxes::instance().show(GetMessageText(1122), QString(), MessageBoxes::Question,
                                         MessageBoxes::YesNo) == MessageBoxes::Yes;
}

void frmDataGrid::deleteSelectedRows()
{
    // Each selected row is asked about on its own, so declining one skips only that row; the first
    // database error is shown and ends the loop, and rows deleted before it stay deleted. For
    // selected rows 2, 5 and 3 the order is 5, 3, 2.
    QList<int> rows;
    for (const QModelIndex &index : grdDataGrid->selectionModel()->selectedRows())
        rows << index.row();
    // From the last, so that the rows still to go keep their numbers.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (int row : rows) {
        if (!grdDataGrid_BeforeDelete())
            continue;
        if (DbError e = m_data1.model().deleteRow(row)) {
            showDbErrorBox(e);
            return;
        }
    }
}

void frmDataGrid::cmdSaveMidiOut_Click()
{
    const QModelIndex current = grdDataGrid->currentIndex();
    MixerServices *mixer = neighbours().mixer;
    // No current cell, a read-only model or no mixer services: the user only hears a beep.
    if (!current.isValid() || m_data1.model().isReadOnly() || !mixer) {
        Beeper::instance().beep();
        return;
    }
    const ChannelMixerServices *channels = neighbours().channels;
    // Without channel mixer services the dialog gets a master level of 100 and a transpose and
    // tempo of 0.
    frmSaveParam dialog(m_data1.model(), current.row(),
                        {channels ? channels->masterLevel() : 100,
                         channels ? channels->transpose() : 0, channels ? channels->tempo() : 0},
                        this);
    dialog.exec();
}
