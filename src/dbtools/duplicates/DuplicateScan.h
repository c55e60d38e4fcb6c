#pragma once

#include "platform/db/DbError.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

class Database;

// One listed group: the name and author of the key's second row in Param-descending order
// ("==========" for null), and the key itself.
struct DuplicateGroup {
    int number = 0;
    QString name;
    QString author;
    qint64 length = 0;
    qint64 crc = 0;
};

// The duplicate search without its window: every song of [All Songs] whose file exists and is
// not empty gets a row of the work table DUP_DONTUSEIT (length, sampled checksum, settings),
// then the rows are grouped by (Length, CRC). The work table is built in one transaction, so a
// break or an error leaves no half-built table. Boxes go through MessageBoxes.
class DuplicateScan {
public:
    static constexpr const char *WorkTable = "DUP_DONTUSEIT";
    // Above this many songs a work table made less than ReuseHours ago may be reused.
    static constexpr qint64 ReuseAbove = 3000;
    static constexpr qint64 ReuseHours = 3;
    // The error number shown for a song file that exists but cannot be read.
    static constexpr int FileReadError = 75;

    enum class Outcome { Listed, NoGroups, Broken, Failed };

    // Lets pending events run (BREAK among them); breakRequested is read right after.
    std::function<void()> yield = [] {};
    std::function<bool()> breakRequested = [] { return false; };
    std::function<void(const QString &)> status = [](const QString &) {};
    std::function<void(qint64 value, qint64 maximum)> progress = [](qint64, qint64) {};
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    // Opens `databasePath`, builds or reuses the work table and groups it.
    Outcome run(const QString &databasePath);
    // The grouping alone, on a work table already there; `total` only appears in the status.
    Outcome group(Database &db, qint64 total);

    const std::vector<DuplicateGroup> &groups() const { return m_groups; }

private:
    bool offerReuse(Database &db, qint64 songs, qint64 &total);
    DbError build(Database &db, qint64 &total, bool &broken);
    bool yieldAndTest();

    std::vector<DuplicateGroup> m_groups;
};
