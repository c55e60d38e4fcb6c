/*
 * Fills and reads the quick title grid. start empties the buffers; append adds a title's UTF-8
 * bytes, its end offset and its key; finish pads the keys to whole rows. build runs all three over
 * a vector. Cell (row, column) is title row × columns + column, and text and find read titles back
 * through m_ends. The list must be filled with start, appends and finish before it is read.
 */
#include "library/QuickTitleList.h"

void QuickTitleList::start(int columns)
{
    // Columns are held at 1 or more, so the row arithmetic in finish and find never divides by
    // zero.
    m_columns = std::max(1, columns);
    m_titles = 0;
    m_bytes.clear();
    m_ends.clear();
    // The leading 0 lets the first title span m_ends[0] to m_ends[1] like every other title.
    m_ends.push_back(0);
    m_keys.clear();
}

void QuickTitleList::append(qint64 key, QByteArrayView utf8)
{
    m_bytes.append(utf8.data(), size_t(utf8.size()));
    m_ends.push_back(m_bytes.size());
    m_keys.push_back(key);
    ++m_titles;
}

// Empty cells fill the last row.
void QuickTitleList::finish()
{
    // This rounds up: 7 titles in 3 columns give 3 rows, and the keys are padded to 9 with two 0
    // keys.
    const size_t rows = (size_t(m_titles) + size_t(m_columns) - 1) / size_t(m_columns);
    m_keys.resize(rows * size_t(m_columns), 0);
}

void QuickTitleList::build(const std::vector<Title> &titles, int columns)
{
    start(columns);
    for (const Title &t : titles)
        append(t.key, t.text.toUtf8());
    finish();
}

QString QuickTitleList::text(int row, int column) const
{
    const size_t i = index(row, column);
    // Padding cells past the last title give "", which differs from "(Null)" for a title without
    // text.
    if (i >= size_t(m_titles))
        return QString();
    const QByteArrayView t = titleBytes(int(i));
    return t.isEmpty() ? QStringLiteral("(Null)") : QString::fromUtf8(t).toUpper();
}

bool QuickTitleList::find(QChar letter, int &row, int &column) const
{
    const QChar wanted = letter.toUpper();
    // Titles are scanned in order. At most the first 4 bytes, the longest UTF-8 sequence, are
    // decoded, so a long title is never converted whole.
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
        // The first title in order wins. Its index i becomes row i / columns and column i %
        // columns; with 3 columns, title 7 is row 2, column 1.
        if (first.toUpper() == wanted) {
            row = i / m_columns;
            column = i % m_columns;
            return true;
        }
    }
    return false;
}
