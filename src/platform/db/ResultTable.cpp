/*
 * Stores and reads the cells of a query result. appendCell and setValue put each value's bytes at
 * the end of one shared buffer and record offset, length and type in a row-major cell list; text
 * and value read the bytes back by that offset. setColumns must come first, since it clears both
 * stores, and every cell index divides or multiplies by the column count. setValue and removeRow
 * leave old bytes in the buffer, so byteCount only grows until setColumns.
 */
#include "platform/db/ResultTable.h"

#include <sqlite3.h>

QString ResultTable::text(qsizetype row, int column) const
{
    const Cell &c = cell(row, column);
    if (c.type == Null)
        return QString();
    return QString::fromUtf8(m_bytes.data() + c.offset, c.length);
}

QVariant ResultTable::value(qsizetype row, int column) const
{
    const Cell &c = cell(row, column);
    const QByteArray raw = QByteArray::fromRawData(m_bytes.data() + c.offset, c.length);
    switch (c.type) {
    case Null:
        return QVariant();
    case Integer:
        return raw.toLongLong();
    case Float:
        return raw.toDouble();
    case Text:
        return QString::fromUtf8(raw);
    case Blob:
        // Copied, because raw points into m_bytes, which a later append may reallocate.
        return QByteArray(raw.constData(), raw.size());
    }
    return QVariant();
}

void ResultTable::setColumns(QStringList names, QList<Origin> origins)
{
    m_columns = std::move(names);
    m_origins = std::move(origins);
    m_cells.clear();
    m_bytes.clear();
}

void ResultTable::appendBytes(Cell &c, const char *bytes, int length)
{
    c.offset = quint32(m_bytes.size());
    c.length = quint32(length);
    if (length > 0)
        m_bytes.append(bytes, size_t(length));
}

void ResultTable::appendCell(int sqliteType, const char *bytes, int length)
{
    Cell c;
    switch (sqliteType) {
    case SQLITE_INTEGER:
        c.type = Integer;
        break;
    case SQLITE_FLOAT:
        c.type = Float;
        break;
    case SQLITE_TEXT:
        c.type = Text;
        break;
    case SQLITE_BLOB:
        c.type = Blob;
        break;
    default:
        c.type = Null;
        // Any other type, SQLITE_NULL included, stores no bytes.
        length = 0;
    }
    appendBytes(c, bytes, length);
    m_cells.push_back(c);
}

void ResultTable::setValue(qsizetype row, int column, const QVariant &value)
{
    Cell &c = m_cells[size_t(row * columnCount() + column)];
    QByteArray bytes;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        c.type = Null;
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        c.type = Integer;
        bytes = QByteArray::number(value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        c.type = Float;
        // Seventeen significant digits, so the text reads back as the same double.
        bytes = QByteArray::number(value.toDouble(), 'g', 17);
        break;
    case QMetaType::QByteArray:
        c.type = Blob;
        bytes = value.toByteArray();
        break;
    default:
        // A null QVariant of another type, such as a null QString, is stored as Null.
        c.type = value.isNull() ? Null : Text;
        bytes = value.toString().toUtf8();
    }
    appendBytes(c, bytes.constData(), int(bytes.size()));
}

void ResultTable::removeRow(qsizetype row)
{
    auto first = m_cells.begin() + row * columnCount();
    m_cells.erase(first, first + columnCount());
}
