#pragma once

#include "library/SongDb.h"
#include "library/SongFields.h"
#include "library/SongRows.h"
#include "library/SourceIdReader.h"
#include "platform/db/DbError.h"

#include <QAbstractTableModel>

#include <optional>
#include <vector>

// The grid's rows. Columns are found by name once per source, whatever order the source
// gives them. When the source's ID column is a song table's own ID, cells of that table's
// columns can be written and rows deleted; otherwise the model is read-only.
class SongTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SongTableModel(QObject *parent = nullptr);

    // Reads `source` of `db` (kept for the later reads and writes, not owned). On failure
    // the rows shown before stay. The first page shows at once; the rest of a larger result
    // is counted on another thread and its rows are added when known (rowCountKnown).
    DbError load(SongDb &db, const QString &source, const SongDb::Order &order = {});
    void clear();
    // True while more rows than shown may follow.
    bool rowsPending() const { return m_rows.idsPending(); }
    // Reads the rest of the rows here and now (a walk over every row needs them all).
    DbError fetchAllRows();
    // The song ID of every row in the grid's order, whether the rows have all been counted or
    // not (those still being counted are read first). 0 for a row of a source without an ID.
    DbError allSongIds(std::vector<qint64> &ids);
    // The first row of the song `id`, among every row of the view (the rows still being
    // counted are read when it is not among those known); -1 when none.
    int rowOfSong(qint64 id);
    // Takes the rest of the rows from every ID of the source in order, read elsewhere (by a
    // pass that needed them all anyway).
    void completeRows(std::vector<qint64> ids, bool allIntegers);
    // True once a source has been read, until `clear`.
    bool isLoaded() const { return m_db != nullptr; }

    const SongColumns &columns() const { return m_columns; }
    QString columnName(int column) const;

    // The cell of a grid field in a row, "" when the source has no such column.
    QString fieldText(int row, SongField field) const;
    qint64 songId(int row) const;
    const SongRows &rows() const { return m_rows; }

    // The song table the rows come from, "" when the source is read-only.
    const QString &songTable() const { return m_songTable; }
    bool isReadOnly() const { return m_songTable.isEmpty(); }
    bool isColumnWritable(int column) const;

    // The edit path: writes the cell to its base field of the song table, then shows it.
    DbError writeCell(int row, int column, const QVariant &value);
    // Writes grid fields of a row in one update, then shows them; a field the source lacks
    // or cannot write fails the whole write.
    DbError writeFields(int row, const QList<std::pair<SongField, QVariant>> &values);
    // Deletes the row's song from the song table and from the view.
    DbError deleteRow(int row);

    // In edit mode the writable cells (and the ID, whose edits are refused) can be edited in
    // the grid; each edit is checked by its field's rule before it is written.
    void setEditMode(bool on) { m_editMode = on; }
    bool editMode() const { return m_editMode; }
    // The grid field a column holds; nothing for a column of no grid field.
    std::optional<SongField> fieldOf(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // An edit from the grid: a broken rule or a write the database refuses shows its message
    // and keeps the old value.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // Every row of the source is known: rowCount() is the full count.
    void rowCountKnown();

private:
    void traceSongTable();
    void countInBackground();
    void takeIds(SourceIdReader::Result result);

    SongRows m_rows;
    SongColumns m_columns;
    SongDb *m_db = nullptr;
    QString m_songTable;
    bool m_editMode = false;
    SourceIdReader m_reader;
};
