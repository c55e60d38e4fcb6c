#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <string>
#include <vector>

// The rows of one query, read in one pass and kept compactly: every cell's UTF-8 text in one
// buffer, so 100,000 songs cost a few megabytes and no object per cell.
class ResultTable {
public:
    // Where a result column comes from, when it is a plain column of a table (else empty).
    struct Origin {
        QString table;
        QString column;
    };

    int columnCount() const { return int(m_columns.size()); }
    qsizetype rowCount() const
    {
        return m_columns.isEmpty() ? 0 : qsizetype(m_cells.size()) / columnCount();
    }
    const QStringList &columnNames() const { return m_columns; }
    // The bytes of all cells' values together.
    qint64 byteCount() const { return qint64(m_bytes.size()); }
    const QList<Origin> &origins() const { return m_origins; }

    bool isNull(qsizetype row, int column) const { return cell(row, column).type == Null; }
    // The cell as text ("" for NULL), numbers as SQLite prints them.
    QString text(qsizetype row, int column) const;
    // The cell typed: qlonglong, double, QString, QByteArray, or a null QVariant.
    QVariant value(qsizetype row, int column) const;

    // Replaces one cell (after the row was written to the database).
    void setValue(qsizetype row, int column, const QVariant &value);
    void removeRow(qsizetype row);

    // Filled by DbConnection.
    void setColumns(QStringList names, QList<Origin> origins);
    void appendCell(int sqliteType, const char *bytes, int length);

private:
    enum Type : quint8 { Null, Integer, Float, Text, Blob };
    struct Cell {
        quint32 offset = 0;
        quint32 length = 0;
        Type type = Null;
    };
    const Cell &cell(qsizetype row, int column) const
    {
        return m_cells[size_t(row * columnCount() + column)];
    }
    void appendBytes(Cell &c, const char *bytes, int length);

    QStringList m_columns;
    QList<Origin> m_origins;
    std::vector<Cell> m_cells;
    std::string m_bytes;
};
