#include "library/SongRows.h"

#include "library/SongFields.h"

#include <algorithm>

namespace {

// IDs of a song table are its row numbers, close to 1..n: a bit per value in their range
// answers in one pass; IDs spread wider are sorted instead.
bool allDistinct(const std::vector<qint64> &ids)
{
    if (ids.empty())
        return true;
    const auto [low, high] = std::minmax_element(ids.begin(), ids.end());
    const quint64 span = quint64(*high) - quint64(*low);
    if (span < quint64(ids.size()) * 8) {
        std::vector<bool> seen(size_t(span) + 1);
        for (qint64 id : ids) {
            const size_t bit = size_t(quint64(id) - quint64(*low));
            if (seen[bit])
                return false;
            seen[bit] = true;
        }
        return true;
    }
    std::vector<qint64> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

} // namespace

DbError SongRows::load(SongDb &db, const QString &source, const SongDb::Order &order)
{
    m_db = &db;
    m_source = source;
    m_order = order;
    m_pages.clear();
    m_ids.clear();
    m_removed.clear();
    m_all = ResultTable();
    m_paged = false;
    m_pending = false;
    m_idColumn.clear();
    m_idsStatement.clear();

    QStringList names;
    if (DbError e = db.sourceColumns(source, names))
        return e;
    const SongColumns columns = resolveSongColumns(names);
    if (!columns.has(SongField::ID))
        return loadAll();
    // The IDs of the first page only: the rest are read later, by the same statement.
    const QString idColumn = names[columns[SongField::ID]];
    bool integers = false;
    if (DbError e = db.readSourceIds(source, idColumn, order, m_ids, integers, PageSize))
        return e;
    if (!integers || !allDistinct(m_ids))
        return loadAll();
    if (DbError e = db.idsStatement(source, idColumn, order, m_idsStatement))
        return e;
    m_idColumn = idColumn;
    m_paged = true;
    m_pending = qsizetype(m_ids.size()) == PageSize; // a shorter page is the whole result
    // The first page also gives the column names and where the columns come from.
    Page first;
    if (DbError e = fetchPage(0, first))
        return e;
    m_columns = first.rows.columnNames();
    m_origins = first.rows.origins();
    m_pages.emplace(0, std::move(first));
    return {};
}

DbError SongRows::completeIds(std::vector<qint64> ids, bool allIntegers)
{
    if (!m_pending)
        return {};
    m_pending = false;
    if (!allIntegers || !allDistinct(ids))
        return loadAll();
    // The known rows stay first: with ties in the order the full read may place them
    // differently, and a row shown must not move. Rows deleted meanwhile stay gone.
    if (m_removed.empty() && ids.size() >= m_ids.size() &&
        std::equal(m_ids.begin(), m_ids.end(), ids.begin())) {
        // The full read begins with the rows known, as it does but for ties: it is the list.
        m_ids = std::move(ids);
    } else {
        std::vector<qint64> known = m_ids;
        known.insert(known.end(), m_removed.begin(), m_removed.end());
        std::sort(known.begin(), known.end());
        for (qint64 id : ids) {
            if (!std::binary_search(known.begin(), known.end(), id))
                m_ids.push_back(id);
        }
    }
    m_removed.clear();
    // A page read while the list was shorter maps too few rows.
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        const qsizetype first = it->first * PageSize;
        const size_t size = size_t(std::min<qsizetype>(PageSize, qsizetype(m_ids.size()) - first));
        it = it->second.at.size() == size ? std::next(it) : m_pages.erase(it);
    }
    return {};
}

DbError SongRows::readRemainingIds()
{
    if (!m_pending)
        return {};
    std::vector<qint64> ids;
    bool integers = false;
    if (DbError e = m_db->connection().queryIntegers(m_idsStatement, {}, ids, integers))
        return e;
    return completeIds(std::move(ids), integers);
}

DbError SongRows::loadAll()
{
    m_pages.clear();
    m_ids.clear();
    m_removed.clear();
    m_paged = false;
    m_pending = false;
    m_idColumn.clear();
    if (DbError e = m_db->readSource(m_source, m_order, m_all))
        return e;
    m_columns = m_all.columnNames();
    m_origins = m_all.origins();
    return {};
}

qsizetype SongRows::rowCount() const
{
    return m_paged ? qsizetype(m_ids.size()) : m_all.rowCount();
}

DbError SongRows::fetchPage(qsizetype number, Page &p) const
{
    const qsizetype first = number * PageSize;
    const qsizetype last = std::min<qsizetype>(first + PageSize, qsizetype(m_ids.size()));
    const std::vector<qint64> ids(m_ids.begin() + first, m_ids.begin() + last);
    p.at.assign(ids.size(), -1);
    if (DbError e = m_db->readSourceRows(m_source, m_idColumn, ids, p.rows))
        return e;
    const int idColumn = int(p.rows.columnNames().indexOf(m_idColumn));
    std::unordered_map<qint64, int> byId;
    for (qsizetype r = 0; r < p.rows.rowCount(); ++r)
        byId.emplace(p.rows.value(r, idColumn).toLongLong(), int(r));
    for (size_t i = 0; i < ids.size(); ++i) {
        auto hit = byId.find(ids[i]);
        if (hit != byId.end())
            p.at[i] = hit->second;
    }
    return {};
}

SongRows::Page &SongRows::page(qsizetype number) const
{
    auto found = m_pages.find(number);
    if (found != m_pages.end())
        return found->second;
    // A failed read leaves the page's rows empty; the next refresh of the grid reads anew.
    Page p;
    fetchPage(number, p);
    return m_pages.emplace(number, std::move(p)).first->second;
}

ResultTable *SongRows::locate(qsizetype row, qsizetype &index) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    if (!m_paged) {
        index = row;
        return &m_all;
    }
    Page &p = page(row / PageSize);
    index = p.at[size_t(row % PageSize)];
    return index < 0 ? nullptr : &p.rows;
}

qsizetype SongRows::rowOfId(qint64 id) const
{
    if (m_paged) {
        const auto hit = std::find(m_ids.begin(), m_ids.end(), id);
        return hit == m_ids.end() ? -1 : qsizetype(hit - m_ids.begin());
    }
    const SongColumns columns = resolveSongColumns(m_columns);
    if (!columns.has(SongField::ID))
        return -1;
    const int column = columns[SongField::ID];
    for (qsizetype r = 0; r < m_all.rowCount(); ++r) {
        const QVariant v = m_all.value(r, column);
        if (!v.isNull() && v.toLongLong() == id)
            return r;
    }
    return -1;
}

QString SongRows::text(qsizetype row, int column) const
{
    qsizetype index = 0;
    const ResultTable *t = locate(row, index);
    if (!t || column < 0 || column >= t->columnCount())
        return QString();
    return t->text(index, column);
}

QVariant SongRows::value(qsizetype row, int column) const
{
    qsizetype index = 0;
    const ResultTable *t = locate(row, index);
    if (!t || column < 0 || column >= t->columnCount())
        return QVariant();
    return t->value(index, column);
}

void SongRows::setValue(qsizetype row, int column, const QVariant &value)
{
    qsizetype index = 0;
    if (ResultTable *t = locate(row, index))
        t->setValue(index, column, value);
}

void SongRows::removeRow(qsizetype row)
{
    if (row < 0 || row >= rowCount())
        return;
    if (!m_paged) {
        m_all.removeRow(row);
        return;
    }
    if (m_pending)
        m_removed.push_back(m_ids[size_t(row)]);
    m_ids.erase(m_ids.begin() + row);
    m_pages.clear(); // every later row moved up; pages are read again when shown
}
