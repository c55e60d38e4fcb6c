#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Copies the program's empty song database (the template in the data folder) to `path`,
// writable by its owner. False when the template is missing or the copy fails.
bool copyEmptyDatabase(const QString &path);

// The song count of the database benchmarks: ZELVIO_BENCH_SONGS, 100,000 when unset.
int benchSongCount();

// A song database of `songCount` generated songs in a temporary folder: titles of one to
// four common words, 2,000 authors, 40 categories, a random key change and quality; one song
// in three lacks the karaoke code. The same count always gives the same rows. With
// ZELVIO_BENCH_DB_DIR set the file is kept there and reused by later runs.
class GeneratedSongDatabase {
public:
    explicit GeneratedSongDatabase(int songCount);
    const QString &path() const { return m_path; }

private:
    void fill(int songCount);

    QTemporaryDir m_dir;
    QString m_path;
};

// A song library on disk for the database tools: `songCount` songs of the template database,
// each with its own small MIDI file (a text event with its number, a tag that keeps files of
// equal length apart in the sampled checksum, and 1 to 60 notes; one in a
// hundred padded above 16,100 bytes; one in ten with 400 lyric events) in a temporary tree of
// 1,000 folders, plus a second copy under another name of every twentieth song (5 %), with
// its own row. The same count always gives the same files and rows.
class GeneratedSongLibrary {
public:
    explicit GeneratedSongLibrary(int songCount = 100000);
    const QString &databasePath() const { return m_path; }
    // Every song file, the copies included, in row order.
    const QStringList &files() const { return m_files; }
    // A fresh copy of the database beside the original; returns its path.
    QString copyDatabase(const QString &name) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    QStringList m_files;
};

// Wall time in ms of the sqlite3 tool running `script` on the database at `path` (writable),
// process start included; -1 when the tool is missing.
double sqliteCliScriptMilliseconds(const QString &path, const QByteArray &script);

// Median wall time in ms of the sqlite3 tool running `sql` read-only on the database at
// `path`, output to /dev/null and process start included; -1 when the tool is missing.
double sqliteCliMilliseconds(const QString &path, const QString &sql);
