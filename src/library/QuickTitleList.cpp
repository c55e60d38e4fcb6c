#include "library/QuickTitleList.h"

void QuickTitleList::build(const std::vector<Title> &titles, int columns)
{
    m_columns = std::max(1, columns);
    const int count = int(titles.size());
    const int rows = (count + m_columns - 1) / m_columns;
    m_texts = QStringList(qsizetype(rows) * m_columns);
    m_keys.assign(size_t(rows) * size_t(m_columns), 0);
    for (int i = 0; i < count; ++i) {
        const Title &t = titles[size_t(i)];
        m_texts[i] = t.text.isEmpty() ? QStringLiteral("(Null)") : t.text.toUpper();
        m_keys[size_t(i)] = t.key;
    }
}

bool QuickTitleList::find(QChar letter, int &row, int &column) const
{
    const QChar wanted = letter.toUpper();
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        const QString &t = m_texts[i];
        if (!t.isEmpty() && t.at(0).toUpper() == wanted) {
            row = int(i / m_columns);
            column = int(i % m_columns);
            return true;
        }
    }
    return false;
}
