#pragma once

#include <QStyledItemDelegate>

#include <functional>

// Edits an item's name in place and hands the typed name to `commit`, which renames the file
// or folder and sets the item's text itself: a refused name leaves the item as it was.
class NameEditDelegate : public QStyledItemDelegate {
public:
    using Commit = std::function<void(const QModelIndex &index, const QString &name)>;
    using Editing = std::function<void(bool editing)>;

    NameEditDelegate(QObject *parent, Commit commit, Editing editing);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    Commit m_commit;
    Editing m_editing;
};
