#include "library/GridRecordset.h"

#include <QAbstractItemModel>
#include <QTableView>

GridRecordset::GridRecordset(std::function<QTableView *()> grid) : m_grid(std::move(grid)) {}

// Exact, like a record count after moving to the last record: rows still being counted are
// read first.
long GridRecordset::RecordCount() const
{
    QTableView *grid = m_grid();
    if (!grid || !grid->model())
        return 0;
    QAbstractItemModel *model = grid->model();
    while (model->canFetchMore({}))
        model->fetchMore({});
    return model->rowCount();
}

bool GridRecordset::isEOF() const
{
    return RecordCount() == 0 || m_off == Off::AfterLast;
}

bool GridRecordset::isBOF() const
{
    return RecordCount() == 0 || m_off == Off::BeforeFirst;
}

// Off the ends, the cursor stands just before the first or just after the last record; a
// grid without a current row stands on the first.
long GridRecordset::currentRow() const
{
    if (m_off == Off::BeforeFirst)
        return -1;
    if (m_off == Off::AfterLast)
        return RecordCount();
    QTableView *grid = m_grid();
    const int row = grid ? grid->currentIndex().row() : -1;
    return row < 0 ? 0 : row;
}

void GridRecordset::moveTo(long row)
{
    const long count = RecordCount();
    if (row < 0) {
        m_off = Off::BeforeFirst;
        return;
    }
    if (row >= count) {
        m_off = Off::AfterLast;
        return;
    }
    m_off = Off::None;
    QTableView *grid = m_grid();
    const int column = grid->currentIndex().isValid() ? grid->currentIndex().column() : 0;
    grid->setCurrentIndex(grid->model()->index(int(row), column));
}

void GridRecordset::MoveFirst()
{
    moveTo(0);
}

void GridRecordset::MoveLast()
{
    moveTo(RecordCount() - 1);
}

void GridRecordset::MoveNext()
{
    moveTo(currentRow() + 1);
}

void GridRecordset::MovePrevious()
{
    moveTo(currentRow() - 1);
}

void GridRecordset::Move(long n)
{
    moveTo(currentRow() + n);
}
