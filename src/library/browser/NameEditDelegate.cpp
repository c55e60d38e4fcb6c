/*
 * Edits names in place without writing to the model: opening and closing an editor are reported
 * through the editing callback, and the typed text is handed to the commit callback.
 */
#include "library/browser/NameEditDelegate.h"

#include <QLineEdit>

NameEditDelegate::NameEditDelegate(QObject *parent, Commit commit, Editing editing)
    : QStyledItemDelegate(parent), m_commit(std::move(commit)), m_editing(std::move(editing))
{
}

QWidget *NameEditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    m_editing(true);
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void NameEditDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    QStyledItemDelegate::destroyEditor(editor, index);
    // Reported only once the base class has destroyed the editor.
    m_editing(false);
}

void NameEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *,
                                    const QModelIndex &index) const
{
    // An editor that is not a line edit commits nothing.
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        m_commit(index, line->text());
}
