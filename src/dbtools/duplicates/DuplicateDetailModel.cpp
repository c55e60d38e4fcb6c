/*
 * A table model of one duplicate group: the [DUP_DONTUSEIT] rows with a given Length and CRC,
 * ordered by IDSongs. load runs the query with rowid put in front as hidden column 0, so each
 * visible column maps to result column index + 1, while recordSource and m_source keep the query
 * without it. Rows are dropped one at a time after an action, and song hands out the work rowid,
 * song id and path that DuplicateActions needs.
 */
#include "dbtools/duplicates/DuplicateDetailModel.h"

#include "platform/db/DbConnection.h"

#include <QDateTime>
#include <QLocale>

namespace {

// The order must match both the Column enum and the SELECT list in recordSource.
const char *const Titles[] = {"ID", "Name", "Author", "Param", "Date", "IDSongs", "MidiFile"};
const QLatin1String SelectPrefix("SELECT ");

} // namespace

QString DuplicateDetailModel::recordSource(qint64 length, qint64 crc)
{
    return QStringLiteral("SELECT ID, Name, Author, Param, Date, IDSongs, MidiFile FROM "
                          "[DUP_DONTUSEIT] WHERE Length = %1 AND CRC = %2 ORDER BY IDSongs;")
        .arg(length)
        .arg(crc);
}

DbError DuplicateDetailModel::load(DbConnection &db, qint64 length, qint64 crc)
{
    const QString source = recordSource(length, crc);
    ResultTable rows;
    // Swaps the leading "SELECT " for "SELECT rowid, ", so "SELECT ID, Name, ..." becomes "SELECT
    // rowid, ID, Name, ...".
    const DbError e =
        db.query(QStringLiteral("SELECT rowid, ") + source.mid(SelectPrefix.size()), {}, rows);
    beginResetModel();
    m_source = source;
    // On a query error the model is left empty, but m_source still takes the new query text.
    m_rows = e ? ResultTable() : std::move(rows);
    endResetModel();
    return e;
}

void DuplicateDetailModel::clear()
{
    beginResetModel();
    m_rows = ResultTable();
    m_source.clear();
    endResetModel();
}

QVariant DuplicateDetailModel::field(int row, Column column) const
{
    // The + 1 skips the hidden rowid column.
    return m_rows.value(row, int(column) + 1);
}

DuplicateSong DuplicateDetailModel::song(int row) const
{
    return {m_rows.value(row, 0).toLongLong(), field(row, IDSongs).toLongLong(),
            field(row, MidiFile).toString()};
}

void DuplicateDetailModel::dropRow(int row)
{
    beginRemoveRows({}, row, row);
    m_rows.removeRow(row);
    endRemoveRows();
}

int DuplicateDetailModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.rowCount());
}

int DuplicateDetailModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DuplicateDetailModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == Param || index.column() == Date
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    const QVariant value = field(index.row(), Column(index.column()));
    // Date is read as ISO text and shown in the locale's short format; text that does not parse
    // gives an invalid date.
    if (index.column() == Date && !value.isNull())
        return QLocale().toString(QDateTime::fromString(value.toString(), Qt::ISODate),
                                  QLocale::ShortFormat);
    return value;
}

QVariant DuplicateDetailModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Titles has one entry per visible column, so the bound check keeps section inside it.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < ColumnCount)
        return QString::fromLatin1(Titles[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}
