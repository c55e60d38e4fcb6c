#pragma once

#include <QAbstractListModel>
#include <QString>

#include <vector>

// A list of texts with a check box each and one number of item data: the model behind the
// import window's folder and file lists (tens of thousands of entries, no widget per entry).
class CheckListModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Entry {
        QString text;
        int data = 0;
        bool checked = false;
    };

    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(m_entries.size()); }
    const Entry &entry(int i) const { return m_entries[size_t(i)]; }
    const QString &text(int i) const { return m_entries[size_t(i)].text; }
    bool isChecked(int i) const { return m_entries[size_t(i)].checked; }
    int checkedCount() const;

    void clear();
    void append(const QString &text, int data, bool checked);
    void removeAt(int i);
    void setChecked(int i, bool checked);
    void setAllChecked(bool checked);
    // Index of the first checked entry, 0 when none is.
    int firstChecked() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The user (or setChecked) changed the check box of entry `row`.
    void checkChanged(int row);

private:
    std::vector<Entry> m_entries;
};
