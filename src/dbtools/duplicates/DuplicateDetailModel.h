#pragma once

#include "dbtools/duplicates/DuplicateActions.h"
#include "platform/db/ResultTable.h"

#include <QAbstractTableModel>

class DbConnection;

// The songs of one duplicate group, the rows of the detail query, with each work row's rowid
// kept aside so that a treated row is deleted by it. Read whole: nothing stays open.
class DuplicateDetailModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ID, Name, Author, Param, Date, IDSongs, MidiFile, ColumnCount };

    // The detail query of the group with this key.
    static QString recordSource(qint64 length, qint64 crc);

    DbError load(DbConnection &db, qint64 length, qint64 crc);
    void clear();
    const QString &source() const { return m_source; }

    DuplicateSong song(int row) const;
    QVariant field(int row, Column column) const;
    // The work row is gone: the model drops it.
    void dropRow(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    ResultTable m_rows; // column 0 the rowid, then the query's columns
    QString m_source;
};
