#pragma once

#include "platform/db/DbError.h"

#include <QString>

#include <functional>

class frmDataGrid;
class RecordSource;
class SongDb;

// What the database tools do to the library window after they change its rows or source.
class LibraryLink {
public:
    virtual ~LibraryLink() = default;

    // Reopens the library's record source on the open database (OpenRecordSource).
    virtual void OpenRecordSource() = 0;
    // Makes `sql` the record source of the library's Data1 and runs it.
    virtual DbError setRecordSource(const QString &sql) = 0;
    // Renews the library's caption and status texts.
    virtual void RifaiCaptionDB() = 0;
    // The grid reset that follows a new record source, and a repaint.
    virtual void resetGrid() = 0;
    virtual bool databaseView() const = 0;
    // Checks optDBFile, which switches the library to its database view.
    virtual void setDatabaseView() = 0;
    // The library's Data1; null before the window loads.
    virtual RecordSource *dataControl() = 0;
    // The database Data1 has open; null when none is.
    SongDb *database();
    // The grid's current row, -1 for none.
    virtual int currentRow() const = 0;
    // Refills the library's list of song tables and saved queries, so a query stored, renamed
    // or deleted by a tool shows there at once. Links without that list do nothing.
    virtual void refillQueryList() {}
};

// The link to the library window in use (none before it loads).
class DataGridLink : public LibraryLink {
public:
    explicit DataGridLink(std::function<frmDataGrid *()> window) : m_window(std::move(window)) {}

    void OpenRecordSource() override;
    DbError setRecordSource(const QString &sql) override;
    void RifaiCaptionDB() override;
    void resetGrid() override;
    bool databaseView() const override;
    void setDatabaseView() override;
    RecordSource *dataControl() override;
    int currentRow() const override;
    void refillQueryList() override;

private:
    std::function<frmDataGrid *()> m_window;
};
