#pragma once

#include "library/SongDb.h"
#include "platform/db/ResultTable.h"

#include <QStringList>

#include <unordered_map>
#include <vector>

// The rows of a record source as the grid reads them. When every row has its own integer ID
// only the IDs are read in one pass, and the cells are fetched by ID a page at a time when a
// row is first shown; otherwise every cell is read at once. Either way each read is one
// complete query, so no statement stays open between two turns of the event loop.
class SongRows {
public:
    static constexpr int PageSize = 200;

    // Reads `source` of `db` (kept, not owned) in `order`.
    DbError load(SongDb &db, const QString &source, const SongDb::Order &order);

    qsizetype rowCount() const;
    int columnCount() const { return int(m_columns.size()); }
    const QStringList &columnNames() const { return m_columns; }
    const QList<ResultTable::Origin> &origins() const { return m_origins; }
    // True when the rows are read by ID a page at a time.
    bool isPaged() const { return m_paged; }

    // The source's ID column; "" when the rows are read whole.
    const QString &idColumn() const { return m_idColumn; }
    // The ID of a row of a paged source, read without fetching its page.
    qint64 idAt(qsizetype row) const { return m_ids[size_t(row)]; }
    // The first row whose ID column holds `id`; -1 when none. Fetches no page.
    qsizetype rowOfId(qint64 id) const;

    // A cell as text ("" for NULL or a row that has gone from the database).
    QString text(qsizetype row, int column) const;
    QVariant value(qsizetype row, int column) const;

    void setValue(qsizetype row, int column, const QVariant &value);
    void removeRow(qsizetype row);

private:
    struct Page {
        ResultTable rows;
        std::vector<int> at; // the result row of each page row, -1 when it has gone
    };
    // The table and row holding `row`, loading its page when needed; null when it has gone.
    ResultTable *locate(qsizetype row, qsizetype &index) const;
    Page &page(qsizetype number) const;
    DbError fetchPage(qsizetype number, Page &p) const;
    DbError loadAll(SongDb &db, const QString &source, const SongDb::Order &order);

    SongDb *m_db = nullptr;
    QString m_source;
    QString m_idColumn;
    QStringList m_columns;
    QList<ResultTable::Origin> m_origins;
    bool m_paged = false;

    std::vector<qint64> m_ids;                           // paged
    mutable std::unordered_map<qsizetype, Page> m_pages; // paged, by page number
    mutable ResultTable m_all;                           // not paged (mutable like the page cache)
};
