#pragma once

#include "platform/db/ResultTable.h"

#include <QString>

#include <functional>

class frmDataGrid;
class QPrinter;

// The songs the grid lists, as a printable list: a title line with the database file's name
// and the number of songs, column headings, one line per song (Name, Author, Category and
// Codes where the rows have them, else every column) and the page number at the foot of each
// page ("Page n" in English).
class SelectedSongsReport {
public:
    SelectedSongsReport(QString databaseFileName, ResultTable rows);

    qsizetype songCount() const { return m_rows.rowCount(); }
    // Paints every page on `printer`, which must not be printing yet.
    void paint(QPrinter &printer) const;

private:
    QString m_title;
    ResultTable m_rows;
    QList<int> m_columns; // indexes into m_rows
};

// Printing the selected songs: the grid's record source is stored as the saved query
// Selected_Songs_DONTUSEIT and its rows shown in a print preview; when that fails, the
// report window opens instead.
class SelectedSongsPrinter {
public:
    static constexpr const char *WorkQuery = "Selected_Songs_DONTUSEIT";

    // Shows the list; false when the preview cannot start. The real one is a maximised
    // print preview on the default printer (a PDF file when there is none).
    using Preview = std::function<bool(const SelectedSongsReport &report)>;

    explicit SelectedSongsPrinter(frmDataGrid &window);
    void setPreview(Preview preview) { m_preview = std::move(preview); }

    void PrintSelectedSongs(const QString &databaseFile, const QString &sql, int view);

private:
    frmDataGrid &m_window;
    Preview m_preview;
};
