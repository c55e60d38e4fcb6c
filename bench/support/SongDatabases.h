#pragma once

#include <QString>
#include <QTemporaryDir>

// Copies the program's empty song database (the template in the data folder) to `path`,
// writable by its owner. False when the template is missing or the copy fails.
bool copyEmptyDatabase(const QString &path);

// A song database of `songCount` generated songs in a temporary folder: titles of one to
// four common words, 2,000 authors, 40 categories, a random key change and quality; one song
// in three lacks the karaoke code. The same count always gives the same rows.
class GeneratedSongDatabase {
public:
    explicit GeneratedSongDatabase(int songCount);
    const QString &path() const { return m_path; }

private:
    void fill(int songCount);

    QTemporaryDir m_dir;
    QString m_path;
};

// Median wall time in ms of the sqlite3 tool running `sql` read-only on the database at
// `path`, output to /dev/null and process start included; -1 when the tool is missing.
double sqliteCliMilliseconds(const QString &path, const QString &sql);
