/*
 * Presents SongRows to Qt views as a flat table and writes edits back to the song table that the
 * ID column traces to. load reads the first page into a fresh SongRows before touching the model,
 * then either announces the full count or hands the ID statement to SourceIdReader. Its answer
 * arrives through takeIds, which grows or resets the model and emits rowCountKnown. fetchAllRows,
 * rowOfSong, allSongIds and fetchMore read the remaining IDs synchronously when a caller needs
 * every row, cancelling the background read first. Writes go to the database first and only then
 * into the cached rows, so a refused write leaves the grid as it was.
 */
#include "library/SongTableModel.h"
#include "library/DbErrorBox.h"

#include "core/ZelLocalize.h"
#include "library/CellRules.h"
#include "library/SongDb.h"
#include "platform/ui/MessageBoxes.h"

namespace {

// Modal exclamation box with a single OK button, used when a grid edit breaks its field's rule.
void showRefusal(const QString &text)
{
    MessageBoxes::instance().show(text, QString(), MessageBoxes::Exclamation, MessageBoxes::Ok,
                                  true);
}

} // namespace

SongTableModel::SongTableModel(QObject *parent) : QAbstractTableModel(parent)
{
    m_columns = resolveSongColumns({});
}

DbError SongTableModel::load(SongDb &db, const QString &source, const SongDb::Order &order)
{
    // Read into a local object so that a failed read returns before the model is reset, and the
    // rows shown before stay.
    SongRows rows;
    if (DbError e = rows.load(db, source, order))
        return e;
    m_reader.cancel(); // a count under way is for the rows shown before
    beginResetModel();
    m_rows = std::move(rows);
    m_db = &db;
    m_columns = resolveSongColumns(m_rows.columnNames());
    // Needs m_db and m_columns set above, because the writable song table is traced from the new
    // columns' origins.
    traceSongTable();
    endResetModel();
    // A source read whole is complete here, so listeners learn the count at once; a paged one
    // learns it when its IDs arrive.
    if (m_rows.idsPending())
        countInBackground();
    else
        emit rowCountKnown();
    return {};
}

void SongTableModel::countInBackground()
{
    SourceIdReader::Request request;
    request.path = m_db->path();
    request.statement = m_rows.idsStatement();
    const SongDb::Order &order = m_rows.order();
    // For a column Title with descending set, the reader gets "Title DESC", which it compares with
    // the last read's order before narrowing.
    request.order = order.column + (order.descending ? QStringLiteral(" DESC") : QString());
    const auto id = bracketName(m_rows.idColumn());
    // Without a bracketed ID column name or the source's statement, there is nothing to hand to
    // the thread, so the rest is read synchronously.
    if (!id || m_db->sourceStatement(m_rows.source(), request.source)) {
        fetchAllRows();
        return;
    }
    request.idColumn = *id;
    m_reader.start(request, [this](SourceIdReader::Result result) { takeIds(std::move(result)); });
}

void SongTableModel::takeIds(SourceIdReader::Result result)
{
    // A reply that arrives after the IDs were completed another way, by fetchAllRows or
    // completeRows, is dropped.
    if (!m_rows.idsPending())
        return;
    // A failed read in the background (a lock held too long, say) is read again here, where
    // its error shows like any other.
    if (result.error) {
        fetchAllRows();
        return;
    }
    const int before = rowCount();
    // The IDs are merged into a copy so that m_rows, and with it rowCount(), changes only between
    // the begin and end calls that views expect.
    SongRows rows = m_rows;
    rows.completeIds(std::move(result.ids), result.allIntegers);
    if (!rows.isPaged()) { // not one row per ID: read whole
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    } else if (rows.rowCount() > before) {
        // With 200 rows known and 1000 IDs back, rows 200 to 999 are inserted.
        beginInsertRows({}, before, int(rows.rowCount()) - 1);
        m_rows = std::move(rows);
        endInsertRows();
    } else {
        // No new rows, as for a source of exactly one page: only the pending state ends.
        m_rows = std::move(rows);
    }
    emit rowCountKnown();
}

DbError SongTableModel::fetchAllRows()
{
    if (!m_rows.idsPending())
        return {};
    m_reader.cancel();
    SourceIdReader::Result result;
    // Runs on the calling thread's connection, so the caller waits for the whole ID list.
    result.error =
        m_db->connection().queryIntegers(m_rows.idsStatement(), {}, result.ids, result.allIntegers);
    if (result.error) {
        // The first page stays; the count is what was read.
        m_rows.completeIds({}, true);
        // The count is declared final even on failure, since completeIds above ended the pending
        // state and no further read is scheduled.
        emit rowCountKnown();
        return result.error;
    }
    takeIds(std::move(result));
    return {};
}

DbError SongTableModel::allSongIds(std::vector<qint64> &ids)
{
    ids.clear();
    if (DbError e = fetchAllRows())
        return e;
    ids.reserve(size_t(rowCount()));
    // songId gives 0 for a source without an ID column, so the list still holds one entry per row.
    for (int row = 0; row < rowCount(); ++row)
        ids.push_back(songId(row));
    return {};
}

int SongTableModel::rowOfSong(qint64 id)
{
    qsizetype row = m_rows.rowOfId(id);
    // The synchronous read is paid only when the known rows miss the ID and more rows may follow.
    if (row < 0 && m_rows.idsPending()) {
        fetchAllRows();
        row = m_rows.rowOfId(id);
    }
    return int(row);
}

void SongTableModel::completeRows(std::vector<qint64> ids, bool allIntegers)
{
    if (!m_rows.idsPending())
        return;
    m_reader.cancel();
    // Passes an empty error through takeIds, so the merge and rowCountKnown behave as for a
    // background result.
    takeIds({{}, std::move(ids), allIntegers});
}

bool SongTableModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_rows.idsPending();
}

void SongTableModel::fetchMore(const QModelIndex &parent)
{
    // Views call this near the last known row; the whole remainder is read at once rather than
    // another page.
    if (!parent.isValid())
        fetchAllRows();
}

void SongTableModel::clear()
{
    m_reader.cancel();
    beginResetModel();
    m_rows = SongRows();
    m_db = nullptr;
    m_columns = resolveSongColumns({});
    m_songTable.clear();
    endResetModel();
}

// Writable only when the ID column is a song table's own ID.
void SongTableModel::traceSongTable()
{
    m_songTable.clear();
    if (!m_db || !m_columns.has(SongField::ID))
        return;
    const ResultTable::Origin &id = m_rows.origins().value(m_columns[SongField::ID]);
    // A computed column, or an ID column from a table other than the one it is named for, leaves
    // the model read-only.
    if (id.table.isEmpty() || id.column.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
        return;
    if (m_db->IsSongTable(id.table))
        m_songTable = id.table;
}

QString SongTableModel::columnName(int column) const
{
    return m_rows.columnNames().value(column);
}

QString SongTableModel::fieldText(int row, SongField field) const
{
    if (!m_columns.has(field) || row < 0 || row >= rowCount())
        return QString();
    return m_rows.text(row, m_columns[field]);
}

qint64 SongTableModel::songId(int row) const
{
    if (!m_columns.has(SongField::ID) || row < 0 || row >= rowCount())
        return 0;
    // Rows read by their ID a page at a time know the IDs without fetching the page.
    if (m_rows.isPaged() && m_rows.idColumn() == columnName(m_columns[SongField::ID]))
        return m_rows.idAt(row);
    // toLongLong yields 0 for empty or non-numeric text.
    return fieldText(row, SongField::ID).toLongLong();
}

bool SongTableModel::isColumnWritable(int column) const
{
    // isReadOnly is tested first: a song table is set only when the ID field exists, so
    // m_columns[SongField::ID] is a real column here.
    if (isReadOnly() || column < 0 || column >= columnCount() || column == m_columns[SongField::ID])
        return false;
    const ResultTable::Origin &origin = m_rows.origins().value(column);
    // A column with no base column behind it cannot be written, even when its table is the song
    // table.
    return origin.table == m_songTable && !origin.column.isEmpty();
}

DbError SongTableModel::writeCell(int row, int column, const QVariant &value)
{
    if (!isColumnWritable(column) || row < 0 || row >= rowCount())
        return {DbError::InvalidStatement, QStringLiteral("This column cannot be changed")};
    const QString field = m_rows.origins().value(column).column;
    // The database is written before the cache, so an error leaves the shown value unchanged.
    if (DbError e = m_db->updateSongField(m_songTable, field, value, songId(row)))
        return e;
    m_rows.setValue(row, column, value);
    emit dataChanged(index(row, column), index(row, column));
    return {};
}

DbError SongTableModel::writeFields(int row, const QList<std::pair<SongField, QVariant>> &values)
{
    QList<std::pair<QString, QVariant>> fields;
    for (const auto &[field, value] : values) {
        const int column = m_columns[field];
        // Every field is checked before anything is written, so one bad field leaves the whole row
        // untouched.
        if (!isColumnWritable(column) || row < 0 || row >= rowCount())
            return {DbError::InvalidStatement, QStringLiteral("This column cannot be changed")};
        fields.append({m_rows.origins().value(column).column, value});
    }
    if (DbError e = m_db->updateSongFields(m_songTable, fields, songId(row)))
        return e;
    for (const auto &[field, value] : values) {
        const int column = m_columns[field];
        m_rows.setValue(row, column, value);
        emit dataChanged(index(row, column), index(row, column));
    }
    return {};
}

DbError SongTableModel::deleteRow(int row)
{
    if (isReadOnly() || row < 0 || row >= rowCount())
        return {DbError::InvalidStatement, QStringLiteral("This row cannot be deleted")};
    if (DbError e = m_db->deleteSong(m_songTable, songId(row)))
        return e;
    // The row leaves the view only after its song is gone from the database.
    beginRemoveRows({}, row, row);
    m_rows.removeRow(row);
    endRemoveRows();
    return {};
}

int SongTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.rowCount());
}

int SongTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.columnCount();
}

QVariant SongTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_rows.text(index.row(), index.column());
    case Qt::EditRole:
        // Edited as text: the column's rule reads what was typed, numbers or not.
        return m_rows.text(index.row(), index.column());
    default:
        return {};
    }
}

QVariant SongTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return columnName(section);
    // Rows are numbered from 1 in the vertical header.
    return section + 1;
}

std::optional<SongField> SongTableModel::fieldOf(int column) const
{
    // Linear scan over every grid field; the first field mapped to the column wins.
    for (int f = 0; f < SongFieldCount; ++f) {
        if (column >= 0 && m_columns[SongField(f)] == column)
            return SongField(f);
    }
    return std::nullopt;
}

Qt::ItemFlags SongTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (m_editMode && index.isValid() && !isReadOnly() &&
        (isColumnWritable(index.column()) || fieldOf(index.column()) == SongField::ID))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool SongTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const std::optional<SongField> field = fieldOf(index.column());
    QVariant stored = value;
    if (field) {
        // The rule reads the typed text; an empty verdict.text means refusal, and its message
        // numbers are shown instead.
        const CellVerdict verdict = checkCell(*field, value.toString());
        if (!verdict.text) {
            QStringList lines;
            for (int number : verdict.messages)
                lines << GetMessageText(number);
            showRefusal(lines.join(QStringLiteral("\r\n")));
            return false;
        }
        // Number fields are stored as int from the checked text and other fields as that text; a
        // column without a grid field keeps the value as given.
        stored = isNumberField(*field) ? QVariant(verdict.text->toInt()) : QVariant(*verdict.text);
    }
    if (DbError e = writeCell(index.row(), index.column(), stored)) {
        showDbErrorBox(e);
        return false;
    }
    return true;
}
