/*
 * Forwards each LibraryLink request to the frmDataGrid that m_window returns, asking for it anew
 * on every call. With no window an action does nothing, and a query gives an empty answer (null,
 * false, -1).
 */
#include "dbtools/LibraryLink.h"

#include "library/QueryList.h"
#include "library/frmDataGrid.h"

#include <QCheckBox>
#include <QTableView>

SongDb *LibraryLink::database()
{
    RecordSource *data = dataControl();
    // Null while there is no Data1, otherwise whatever Data1 has open.
    return data ? data->database() : nullptr;
}

void DataGridLink::OpenRecordSource()
{
    if (frmDataGrid *w = m_window())
        w->OpenRecordSource();
}

DbError DataGridLink::setRecordSource(const QString &sql)
{
    frmDataGrid *w = m_window();
    // No window means no error: the result is an empty DbError.
    if (!w)
        return {};
    w->Data1().setRecordSource(sql);
    // The new source is run at once, and its refresh error is the result.
    return w->Data1().refresh();
}

void DataGridLink::RifaiCaptionDB()
{
    if (frmDataGrid *w = m_window())
        w->RifaiCaptionDB();
}

void DataGridLink::resetGrid()
{
    if (frmDataGrid *w = m_window()) {
        w->SetGridColumnWidths();
        w->grdDataGrid->viewport()->update();
    }
}

bool DataGridLink::databaseView() const
{
    frmDataGrid *w = m_window();
    return w && w->optDBFile->isChecked();
}

void DataGridLink::setDatabaseView()
{
    if (frmDataGrid *w = m_window())
        w->optDBFile->setChecked(true);
}

RecordSource *DataGridLink::dataControl()
{
    frmDataGrid *w = m_window();
    return w ? &w->Data1() : nullptr;
}

int DataGridLink::currentRow() const
{
    frmDataGrid *w = m_window();
    if (!w)
        return -1;
    const QModelIndex current = w->grdDataGrid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DataGridLink::refillQueryList()
{
    frmDataGrid *w = m_window();
    if (!w)
        return;
    if (SongDb *db = w->Data1().database())
        ListaQuery(w->lstQuery, *db, QLatin1Char('*'), true);
}
