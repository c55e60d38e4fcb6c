#include "library/QuickTitleList.h"

#include "platform/db/ResultTable.h"

void QuickTitleList::start(int count, int columns)
{
    m_columns = std::max(1, columns);
    const int rows = (count + m_columns - 1) / m_columns;
    m_titles = count;
    m_bytes.clear();
    m_ends.assign(1, 0);
    m_ends.reserve(size_t(count) + 1);
    m_keys.assign(size_t(rows) * size_t(m_columns), 0);
}

void QuickTitleList::add(int i, qint64 key, QByteArrayView utf8)
{
    m_bytes.append(utf8.data(), size_t(utf8.size()));
    m_ends.push_back(m_bytes.size());
    m_keys[size_t(i)] = key;
}

void QuickTitleList::build(const std::vector<Title> &titles, int columns)
{
    start(int(titles.size()), columns);
    for (int i = 0; i < m_titles; ++i) {
        const Title &t = titles[size_t(i)];
        add(i, t.key, t.text.toUtf8());
    }
}

void QuickTitleList::build(const ResultTable &cells, int keyColumn, int textColumn, int columns)
{
    start(int(cells.rowCount()), columns);
    size_t bytes = 0;
    for (int i = 0; i < m_titles; ++i)
        bytes += size_t(cells.bytes(i, textColumn).size());
    m_bytes.reserve(bytes);
    for (int i = 0; i < m_titles; ++i)
        add(i, cells.bytes(i, keyColumn).toLongLong(), cells.bytes(i, textColumn));
}

QString QuickTitleList::text(int row, int column) const
{
    const size_t i = index(row, column);
    if (i >= size_t(m_titles))
        return QString();
    const QByteArrayView t = titleBytes(int(i));
    return t.isEmpty() ? QStringLiteral("(Null)") : QString::fromUtf8(t).toUpper();
}

bool QuickTitleList::find(QChar letter, int &row, int &column) const
{
    const QChar wanted = letter.toUpper();
    for (int i = 0; i < m_titles; ++i) {
        const QByteArrayView t = titleBytes(i);
        // As shown: "(Null)" for no text, and a letter that upper-cases to several (ß to SS)
        // by its first.
        QChar first;
        if (t.isEmpty())
            first = QLatin1Char('(');
        else if (uchar(t.at(0)) < 0x80)
            first = QChar(QLatin1Char(t.at(0))).toUpper();
        else
            first = QString::fromUtf8(t.first(std::min<qsizetype>(t.size(), 4)))
                        .left(1)
                        .toUpper()
                        .at(0);
        if (first.toUpper() == wanted) {
            row = i / m_columns;
            column = i % m_columns;
            return true;
        }
    }
    return false;
}
