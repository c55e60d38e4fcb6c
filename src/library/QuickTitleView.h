#pragma once

#include "library/QuickTitleList.h"

#include <QAbstractTableModel>
#include <QTableView>

// The cells of a QuickTitleList; the highlighted cell is light cyan with bold text.
class QuickTitleModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Takes `list` whole: the view shows exactly its cells.
    void setList(QuickTitleList list);
    // Gives the list up, leaving no cells: a rebuild fills its memory again instead of fresh
    // memory, whose first touch costs more than the titles' copy.
    QuickTitleList takeList();
    const QuickTitleList &list() const { return m_list; }
    void setHighlight(const QModelIndex &cell);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QuickTitleList m_list;
    QPersistentModelIndex m_highlight;
};

// The quick title list laid over the library window: Esc closes it, Enter or a double click
// selects the title of the current cell, any other character moves to the first title that
// begins with it. Leaving it closes it.
class QuickTitleView : public QTableView {
    Q_OBJECT
public:
    explicit QuickTitleView(QWidget *parent = nullptr);

    QuickTitleModel &titles() { return m_model; }
    // Shows the list's first cell as the current one.
    void showFromTop();
    // `CercaSongXIniziale`: the first cell whose title begins with `letter` becomes current;
    // a beep when none does.
    void CercaSongXIniziale(QChar letter);

signals:
    void selectRequested();
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    QuickTitleModel m_model;
    bool m_busy = false; // while cells are filled or searched, the highlight stays put
};
