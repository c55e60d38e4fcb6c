#pragma once

#include "platform/RemappedArray.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

// The titles of the quick title list laid out several per row, in the given order along the
// rows. Each cell keeps a key: a song's ID, or a file list item's 1-based index; 0 when the
// cell is empty. Titles are kept as UTF-8 in one buffer and made into text only when a cell
// is shown, so a million titles cost no object each.
class QuickTitleList {
public:
    static constexpr int ColumnWidth = 1920; // twips

    struct Title {
        qint64 key = 0;
        QString text; // null for a song without a name
    };

    static int columnsFor(int widthTwips) { return std::max(1, widthTwips / ColumnWidth); }

    void build(const std::vector<Title> &titles, int columns);
    // Filled one title at a time: start, append each, finish.
    void start(int columns);
    void append(qint64 key, QByteArrayView utf8);
    void finish();

    int columns() const { return m_columns; }
    int rows() const { return m_columns == 0 ? 0 : int(m_keys.size()) / m_columns; }
    // Upper-cased; "(Null)" for a title without text; "" for an empty cell.
    QString text(int row, int column) const;
    qint64 key(int row, int column) const { return m_keys[index(row, column)]; }

    // The first cell, row by row, whose text starts with `letter` (any case); false when none.
    bool find(QChar letter, int &row, int &column) const;

    // The rebuild rule: another width or source, or the folder list (always rebuilt).
    struct Source {
        int width = 0;
        QString databaseName;
        QString recordSource;
        bool operator==(const Source &) const = default;
    };
    bool needsRebuild(const Source &now, bool folderMode) const
    {
        return folderMode || !m_built || !(now == m_source);
    }
    void remember(const Source &source)
    {
        m_source = source;
        m_built = true;
    }

private:
    size_t index(int row, int column) const
    {
        return size_t(row) * size_t(m_columns) + size_t(column);
    }
    QByteArrayView titleBytes(int i) const
    {
        return QByteArrayView(m_bytes.data() + m_ends[size_t(i)],
                              qsizetype(m_ends[size_t(i) + 1] - m_ends[size_t(i)]));
    }

    int m_columns = 0;
    int m_titles = 0;
    RemappedArray<char> m_bytes;  // every title's UTF-8, one after the other
    RemappedArray<size_t> m_ends; // title i is m_bytes[m_ends[i], m_ends[i + 1])
    RemappedArray<qint64> m_keys; // one per cell
    Source m_source;
    bool m_built = false;
};
