#pragma once

#include "library/SongDb.h"
#include "platform/db/ResultTable.h"

#include <QStringList>

#include <unordered_map>
#include <vector>

// The rows of a record source as the grid reads them. When every row has its own integer ID
// the first page is read at once and the IDs of the rest later (see idsPending), and the
// cells are fetched by ID a page at a time when a row is first shown; otherwise every cell is
// read at once. Either way each read is one complete query, so no statement stays open
// between two turns of the event loop.
class SongRows {
public:
    static constexpr int PageSize = 200;

    // Reads `source` of `db` (kept, not owned) in `order`: the first page, or every row.
    DbError load(SongDb &db, const QString &source, const SongDb::Order &order);

    // True while only the first page's IDs are known: more rows may follow. The statement
    // that reads every ID in order is idsStatement(), to be run elsewhere and handed to
    // completeIds, or run here by readRemainingIds.
    bool idsPending() const { return m_pending; }
    const QString &idsStatement() const { return m_idsStatement; }
    // Takes every ID of the source in order; the rows known so far keep their places and the
    // others follow them. When the IDs are not distinct integers the source is read whole
    // here instead (isPaged() turns false).
    DbError completeIds(std::vector<qint64> ids, bool allIntegers);
    // Reads every ID here and now, as completeIds.
    DbError readRemainingIds();

    // The source read and its order, as given to load.
    const QString &source() const { return m_source; }
    const SongDb::Order &order() const { return m_order; }
    // The rows known so far (all of them unless idsPending).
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
    DbError loadAll();

    SongDb *m_db = nullptr;
    QString m_source;
    SongDb::Order m_order;
    QString m_idColumn;
    QStringList m_columns;
    QList<ResultTable::Origin> m_origins;
    bool m_paged = false;

    std::vector<qint64> m_ids;                           // paged
    bool m_pending = false;                              // paged: the IDs after the first page
    QString m_idsStatement;                              // paged: reads every ID
    std::vector<qint64> m_removed;                       // paged: rows deleted while pending
    mutable std::unordered_map<qsizetype, Page> m_pages; // paged, by page number
    mutable ResultTable m_all;                           // not paged (mutable like the page cache)
};
