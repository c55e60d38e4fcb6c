/*
 * QuickTitleModel presents a QuickTitleList as a table and marks one highlighted cell.
 * QuickTitleView shows it without headers, selection or editing, and turns keys, double clicks and
 * focus loss into selectRequested and closeRequested. The highlight follows the current cell
 * through currentChanged. The exception is while m_busy is set: showFromTop and CercaSongXIniziale
 * then move the current cell themselves and set the highlight once at the end. setList and
 * takeList reset the model, and both drop the highlight.
 */
#include "library/QuickTitleView.h"

#include "platform/ui/Beeper.h"
#include "platform/ui/Twips.h"

#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>

void QuickTitleModel::setList(QuickTitleList list)
{
    beginResetModel();
    m_list = std::move(list);
    m_highlight = QPersistentModelIndex();
    endResetModel();
}

QuickTitleList QuickTitleModel::takeList()
{
    beginResetModel();
    QuickTitleList list = std::move(m_list);
    // A fresh empty list is assigned so that rowCount and columnCount read 0 after the reset,
    // whatever the move left behind.
    m_list = QuickTitleList();
    m_highlight = QPersistentModelIndex();
    endResetModel();
    return list;
}

void QuickTitleModel::setHighlight(const QModelIndex &cell)
{
    // The old cell is kept so that both it and the new cell repaint. When both are the same cell,
    // it is signalled twice.
    const QModelIndex before = m_highlight;
    m_highlight = cell;
    if (before.isValid())
        emit dataChanged(before, before);
    if (cell.isValid())
        emit dataChanged(cell, cell);
}

int QuickTitleModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_list.rows();
}

int QuickTitleModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_list.columns();
}

QVariant QuickTitleModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // The comparison is against the persistent index, so the highlight keeps its cell while the
    // model is unchanged.
    const bool highlighted = index == m_highlight;
    switch (role) {
    case Qt::DisplayRole:
        return m_list.text(index.row(), index.column());
    case Qt::BackgroundRole:
        // The background is cyan, 0/255/255. Non-highlighted cells return no value and keep the
        // view's default.
        return highlighted ? QVariant(QColor(0, 255, 255)) : QVariant();
    case Qt::FontRole:
        if (highlighted) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QuickTitleView::QuickTitleView(QWidget *parent) : QTableView(parent)
{
    setModel(&m_model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // ColumnWidth is in twips; dividing by TwipsPerPixel gives each column's pixel width.
    horizontalHeader()->setDefaultSectionSize(QuickTitleList::ColumnWidth / TwipsPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    // A double click behaves the same as Enter.
    connect(this, &QTableView::doubleClicked, this, [this] { emit selectRequested(); });
}

void QuickTitleView::showFromTop()
{
    // While busy, a scroll does not move the highlight; it is set once the first cell is current.
    m_busy = true;
    scrollToTop();
    m_busy = false;
    setCurrentIndex(m_model.index(0, 0));
    m_model.setHighlight(currentIndex());
}

void QuickTitleView::CercaSongXIniziale(QChar letter)
{
    m_busy = true;
    int row = 0;
    int column = 0;
    const bool found = m_model.list().find(letter, row, column);
    if (found) {
        // The found cell becomes current while m_busy holds the highlight, then it is scrolled to
        // the top of the view.
        setCurrentIndex(m_model.index(row, column));
        scrollTo(currentIndex(), QAbstractItemView::PositionAtTop);
    }
    m_busy = false;
    // When nothing matches, the current cell stays, and the highlight is refreshed on it.
    if (!found)
        Beeper::instance().beep();
    m_model.setHighlight(currentIndex());
}

void QuickTitleView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        emit closeRequested();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit selectRequested();
        return;
    default:
        break;
    }
    const QString text = event->text();
    // A single printable character starts a search. Keys without text, such as arrows, go to
    // QTableView's navigation, and currentChanged then moves the highlight.
    if (text.size() == 1 && text.at(0).isPrint()) {
        CercaSongXIniziale(text.at(0));
        return;
    }
    QTableView::keyPressEvent(event);
}

void QuickTitleView::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    // Another program's window taking the focus leaves the list open.
    if (isVisible() && event->reason() != Qt::ActiveWindowFocusReason &&
        event->reason() != Qt::PopupFocusReason)
        emit closeRequested();
}

void QuickTitleView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Skipped while busy, because the caller sets the highlight itself when it is done.
    if (!m_busy)
        m_model.setHighlight(current);
}
