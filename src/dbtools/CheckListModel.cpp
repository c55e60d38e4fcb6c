/*
 * Holds the entries in a vector and reports each change through the list-model signals, so views
 * redraw only what moved. Rows are inserted and removed one at a time, and a check change goes out
 * as dataChanged plus checkChanged. The index arguments are not range-checked.
 */
#include "dbtools/CheckListModel.h"

#include <algorithm>

int CheckListModel::checkedCount() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [](const Entry &e) { return e.checked; }));
}

void CheckListModel::clear()
{
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

void CheckListModel::append(const QString &text, int data, bool checked)
{
    // The count taken before push_back is the new entry's row: with 3 entries the row announced is
    // 3.
    const int row = count();
    beginInsertRows({}, row, row);
    m_entries.push_back({text, data, checked});
    endInsertRows();
}

void CheckListModel::removeAt(int i)
{
    beginRemoveRows({}, i, i);
    m_entries.erase(m_entries.begin() + i);
    endRemoveRows();
}

void CheckListModel::setChecked(int i, bool checked)
{
    // An unchanged state emits nothing, so checkChanged fires only on a real change.
    if (m_entries[size_t(i)].checked == checked)
        return;
    m_entries[size_t(i)].checked = checked;
    const QModelIndex at = index(i);
    emit dataChanged(at, at, {Qt::CheckStateRole});
    emit checkChanged(i);
}

void CheckListModel::setAllChecked(bool checked)
{
    // Only one dataChanged covers all rows here; checkChanged is not emitted per row.
    for (Entry &e : m_entries)
        e.checked = checked;
    if (!m_entries.empty())
        emit dataChanged(index(0), index(count() - 1), {Qt::CheckStateRole});
}

int CheckListModel::firstChecked() const
{
    const auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [](const Entry &e) { return e.checked; });
    // With nothing checked the result is 0, the same as when entry 0 is the first checked one.
    return it == m_entries.end() ? 0 : int(it - m_entries.begin());
}

int CheckListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so any valid parent has no rows.
    return parent.isValid() ? 0 : count();
}

QVariant CheckListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Entry &e = m_entries[size_t(index.row())];
    if (role == Qt::DisplayRole)
        return e.text;
    if (role == Qt::CheckStateRole)
        return e.checked ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::UserRole)
        return e.data;
    return {};
}

bool CheckListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid())
        return false;
    // Any value other than Qt::Checked unchecks, so Qt::PartiallyChecked unchecks as well.
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags CheckListModel::flags(const QModelIndex &index) const
{
    // Every row gets a user-checkable box on top of the base flags.
    return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
}
