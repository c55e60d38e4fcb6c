#include "library/browser/FileListColumns.h"

#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int NameColumn = 0;

// A text with each digit written as 0. Digits take one width in a desktop's fonts, so texts of
// one shape are equally wide: a column of thousands of sizes or dates holds a few shapes.
QString shapeOf(const QString &text)
{
    const auto digit = [](QChar c) { return c.isDigit(); };
    if (std::none_of(text.begin(), text.end(), digit))
        return text;
    QString shape = text;
    std::replace_if(shape.begin(), shape.end(), digit, QLatin1Char('0'));
    return shape;
}

} // namespace

FileListColumns::FileListColumns(QTreeWidget *list) : QObject(list), m_list(list)
{
    QHeaderView *header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Connected after the header is set up, so that only the host's resizing counts.
    connect(header, &QHeaderView::sectionResized, this, [this](int column) {
        if (!m_resizing)
            m_held.insert(column);
    });
    list->viewport()->installEventFilter(this);
}

void FileListColumns::fit()
{
    QHeaderView *header = m_list->header();
    for (int column = NameColumn + 1; column < m_list->columnCount(); ++column) {
        if (!m_held.contains(column))
            resize(column, std::max(header->sectionSizeHint(column), textWidth(column)));
    }
    fillWidth();
}

bool FileListColumns::eventFilter(QObject *watched, QEvent *event)
{
    // A scroll bar that comes or goes changes the viewport's width, not the list's.
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        fillWidth();
    return QObject::eventFilter(watched, event);
}

void FileListColumns::fillWidth()
{
    if (m_held.contains(NameColumn))
        return;
    const QHeaderView *header = m_list->header();
    int others = 0;
    for (int column = NameColumn + 1; column < m_list->columnCount(); ++column)
        others += header->sectionSize(column);
    const int left = m_list->viewport()->width() - others;
    resize(NameColumn, std::max(left, header->sectionSizeHint(NameColumn)));
}

// Measures one row of each shape of text the column holds, instead of every row: a list of
// thousands of files fills without measuring thousands of texts.
int FileListColumns::textWidth(int column) const
{
    QHash<QString, int> rowOfShape;
    const int rows = m_list->topLevelItemCount();
    for (int row = 0; row < rows; ++row)
        rowOfShape.insert(shapeOf(m_list->topLevelItem(row)->text(column)), row);
    int width = 0;
    for (const int row : std::as_const(rowOfShape))
        width =
            std::max(width, m_list->sizeHintForIndex(m_list->model()->index(row, column)).width());
    return width;
}

void FileListColumns::resize(int column, int width)
{
    const QScopedValueRollback resizing(m_resizing, true);
    m_list->header()->resizeSection(column, width);
}
