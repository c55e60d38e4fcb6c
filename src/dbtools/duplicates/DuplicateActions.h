#pragma once

#include "library/AllSongsTable.h"

#include <QString>
#include <QStringList>

class Database;
class SongFileActions;

// A song of a duplicate group as the actions need it: its work row and its stored path.
struct DuplicateSong {
    qint64 rowid = 0; // of the work row
    qint64 idSongs = 0;
    QString midiFile;
};

// The action applied to one song of a duplicate group. The song is found in [All Songs] by
// its path; a file is removed only when it holds exactly the kept song's bytes and is not
// the very file a staying song uses, and the row goes only after its file went.
class DuplicateActions {
public:
    enum Code { None = -1, SetCodes = 0, DeleteRow = 1, TrashFile = 2, BackupFile = 3 };
    enum class Result {
        Treated,  // applied; the work row is gone
        NotFound, // no song of that path ("Some problem on DB Seek" shown)
        FileKept, // its file could not be or must not be removed: song and work row stay
        Failed,   // a database error, shown; the caller stops
    };
    // Files left with their songs, by reason, reported once per action or run.
    struct Tally {
        int differ = 0; // other content than the kept song's file
        int failed = 0; // the trash or the backup move failed
        bool any() const { return differ + failed > 0; }
    };

    DuplicateActions(Database &db, SongFileActions &files);

    // `keptFile`: the spared song's path; `staying`: the paths of songs that stay.
    Result apply(Code code, const QString &codesText, const DuplicateSong &song,
                 const QString &keptFile, const QStringList &staying, Tally &tally);

    // The box that lists the files kept by reason; nothing when there are none.
    static void report(const Tally &tally);

private:
    Result removeFile(Code code, const QString &path, const QString &keptFile,
                      const QStringList &staying, Tally &tally);
    DbError deleteWorkRow(qint64 rowid);

    Database &m_db;
    SongFileActions &m_files;
    AllSongsTable m_songs;
};
