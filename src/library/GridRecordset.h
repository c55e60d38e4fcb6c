#pragma once

#include "core/neighbours/LibraryServices.h"

#include <functional>

class QTableView;

// The record cursor of the song grid: the current record is the grid's current row. Moving
// before the first or past the last record leaves the cursor at BOF or EOF (no current
// record) until it moves back inside.
class GridRecordset : public LibraryServices::Recordset {
public:
    // `grid` gives the grid once the window exists, null before.
    explicit GridRecordset(std::function<QTableView *()> grid);

    void MoveFirst() override;
    void MoveNext() override;
    void MovePrevious() override;
    void MoveLast() override;
    void Move(long n) override;
    bool isEOF() const override;
    bool isBOF() const override;
    long RecordCount() const override;

private:
    long currentRow() const;
    void moveTo(long row);

    std::function<QTableView *()> m_grid;
    enum class Off { None, BeforeFirst, AfterLast } m_off = Off::None;
};
