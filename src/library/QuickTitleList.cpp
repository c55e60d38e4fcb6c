#include "library/QuickTitleList.h"

void QuickTitleList::build(const std::vector<Title> &titles, int columns)
{
    m_columns = std::max(1, columns);
    const int count = int(titles.size());
    const int rows = (count + m_columns - 1) / m_columns;
    m_titles = count;
    m_texts = QStringList(qsizetype(rows) * m_columns);
    m_keys.assign(size_t(rows) * size_t(m_columns), 0);
    // Shared copies only: a title is upper-cased when its cell is shown or searched.
    for (int i = 0; i < count; ++i) {
        const Title &t = titles[size_t(i)];
        m_texts[i] = t.text;
        m_keys[size_t(i)] = t.key;
    }
}

QString QuickTitleList::text(int row, int column) const
{
    const size_t i = index(row, column);
    if (i >= size_t(m_titles))
        return QString();
    const QString &t = m_texts[qsizetype(i)];
    return t.isEmpty() ? QStringLiteral("(Null)") : t.toUpper();
}

bool QuickTitleList::find(QChar letter, int &row, int &column) const
{
    const QChar wanted = letter.toUpper();
    for (qsizetype i = 0; i < m_titles; ++i) {
        const QString &t = m_texts[i];
        // As shown: "(Null)" for no text, and a letter that upper-cases to several (ß to SS)
        // by its first.
        const QChar first = t.isEmpty()                ? QLatin1Char('(')
                            : t.at(0).unicode() < 0x80 ? t.at(0).toUpper()
                                                       : QString(t.at(0)).toUpper().at(0);
        if (first.toUpper() == wanted) {
            row = int(i / m_columns);
            column = int(i % m_columns);
            return true;
        }
    }
    return false;
}
