/*
 * Decides which files a folder's list shows and produces the texts of their size and date columns.
 * ReadFolderFiles runs the whole listing inside GuardedLook::run: ListedFiles picks and orders the
 * entries Qt can list, listedFile reads each one's size and date with one statx call, and
 * addUndecodedFiles inserts the entries whose names Qt skipped. A file type shows when
 * `activeExtensions` holds "*" at position type-1. PlanSongPopup stands apart and only fills a
 * table of popup item states.
 */
#include "library/browser/FileListFill.h"

#include "core/ZelUtilities.h"
#include "platform/guarded/GuardedLook.h"
#include "platform/guarded/SongFileStatus.h"
#include "platform/guarded/UndecodedNames.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <time.h>

namespace {

// Decimal kilobytes, not 1024 bytes.
constexpr qint64 BytesPerKb = 1000;

bool typeSwitchedOn(const QString &activeExtensions, int type)
{
    // Type 0 (no known type) is never switched on, and a position past the string's end reads as
    // off: "*-*" switches on types 1 and 3 only.
    return type > 0 && activeExtensions.mid(type - 1, 1) == QLatin1String("*");
}

// A listed file's size and date from one look at it. QFileInfo would hand its times over in
// local time, reading the time zone file again for each file.
ListedFile listedFile(const QFileInfo &file, const QByteArray &path)
{
    // A file that cannot be looked at still appears, with size 0, no date and not regular.
    ListedFile listed{file, 0, {}, false};
    struct statx st {};
    // Takes the path as bytes, so files whose names are not UTF-8 can be looked at too.
    if (::statx(AT_FDCWD, path.constData(), 0, STATX_TYPE | STATX_SIZE | STATX_BTIME | STATX_MTIME,
                &st) != 0)
        return listed;
    listed.size = qint64(st.stx_size);
    listed.regular = S_ISREG(st.stx_mode);
    if (st.stx_mask & (STATX_BTIME | STATX_MTIME)) {
        // Creation time when the file system reports it in stx_mask, else the last change.
        const statx_timestamp &t = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_mtime;
        // Kept in UTC; FormatFileDate converts to local time.
        listed.date = QDateTime::fromSecsSinceEpoch(t.tv_sec, Qt::UTC);
    }
    return listed;
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Adds the files whose names are not UTF-8 text, which Qt's listing leaves out, each after the
// other files of its type: played, they say why they cannot be.
void addUndecodedFiles(QList<ListedFile> &files, const QString &folder,
                       const QString &activeExtensions, bool everyFile)
{
    for (const UndecodedNames::File &file : UndecodedNames::filesIn(folder)) {
        const int type = everyFile ? 0 : GetFileType(file.name, false);
        if (!everyFile && !typeSwitchedOn(activeExtensions, type))
            continue;
        qsizetype at = 0;
        // Inserted after every file of a type up to its own: in types [1, 1, 3] a type-1 file goes
        // at index 2; with `everyFile` all types are 0, so it goes last.
        while (at < files.size() &&
               (everyFile || GetFileType(files[at].info.fileName(), false) <= type))
            ++at;
        files.insert(at, listedFile(QFileInfo(withSlash(folder) + file.name), file.path));
    }
}

} // namespace

QString FormatFileSize(qint64 bytes, const QLocale &locale)
{
    // Rounds up: 1 and 1000 bytes give "1kb", 1001 gives "2kb"; zero or a negative size gives
    // "0kb".
    const qint64 kb = bytes <= 0 ? 0 : (bytes + BytesPerKb - 1) / BytesPerKb;
    return locale.toString(kb) + QStringLiteral("kb");
}

QString FormatFileDate(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    // localtime_r reads the time zone once, where QDateTime would read it for every file.
    const time_t seconds = time_t(time.toSecsSinceEpoch());
    struct tm local {};
    if (!localtime_r(&seconds, &local))
        return QString();
    // tm_year counts from 1900 and tm_mon from 0.
    return QString::asprintf("%04d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1,
                             local.tm_mday);
}

bool ListsEveryFile(const QString &folder, const QString &personalFolder,
                    const QString &activeExtensions)
{
    // Compared with a trailing slash and without case, so "/home/u/Music/" matches
    // "/home/u/music".
    if (!personalFolder.isEmpty() &&
        withSlash(folder).compare(withSlash(personalFolder), Qt::CaseInsensitive) == 0)
        return true;
    // With no type switched on, the list shows every file rather than none.
    for (int type = 1; type <= FileTypeCount; ++type) {
        if (typeSwitchedOn(activeExtensions, type))
            return false;
    }
    return true;
}

QList<QFileInfo> ListedFiles(const QString &folder, const QString &activeExtensions, bool everyFile)
{
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    struct Listed {
        int type;
        QFileInfo file;
    };
    QList<Listed> listed;
    for (const QFileInfo &entry : entries) {
        const int type = GetFileType(entry.fileName(), false);
        // With `everyFile` every entry sorts as type 0, keeping plain name order.
        if (everyFile || typeSwitchedOn(activeExtensions, type))
            listed.append({everyFile ? 0 : type, entry});
    }
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Listed &a, const Listed &b) { return a.type < b.type; });
    QList<QFileInfo> files;
    for (const Listed &l : listed)
        files << l.file;
    return files;
}

FolderFiles ReadFolderFiles(const QString &folder, const QString &activeExtensions, bool everyFile)
{
    // An empty folder path is reported as unreadable without a look.
    if (folder.isEmpty())
        return {};
    // The pool's thread owns the list: a look given up on finishes later into nothing.
    auto read = std::make_shared<FolderFiles>();
    const bool answered = GuardedLook::run(QFile::encodeName(folder), [=] {
        // A path that is no folder, or one that cannot be read, leaves the outcome Unreadable with
        // no files.
        if (SongFileStatus::unguarded(folder).kind != SongFileStatus::Kind::Folder ||
            !QFileInfo(folder).isReadable())
            return;
        read->outcome = FolderFiles::Outcome::Listed;
        for (const QFileInfo &file : ListedFiles(folder, activeExtensions, everyFile))
            read->files.append(listedFile(file, QFile::encodeName(file.absoluteFilePath())));
        addUndecodedFiles(read->files, folder, activeExtensions, everyFile);
    });
    // Given up on: no files, whatever the pool's thread later writes into `read`.
    if (!answered)
        return {FolderFiles::Outcome::Unanswered, {}};
    return *read;
}

SongPopupPlan PlanSongPopup(int selected, int firstGroup, bool canExtract, bool databaseOpen,
                            long gathered)
{
    constexpr int Same = SongPopupPlan::Unchanged;
    const bool one = selected == 1;
    const bool some = selected > 0;
    SongPopupPlan plan;
    // Caption 328 only for exactly one selected file in group 1 or 2; otherwise 1101.
    plan.playCaption = one && (firstGroup == 1 || firstGroup == 2) ? 328 : 1101;
    // Each entry is item, visible, enabled: {10, Same, one} leaves item 10's visibility alone and
    // enables it only for a single selection; item 32 is enabled only while files are gathered.
    plan.items = {
        {1, 1, Same},          {2, 1, Same},    {4, 0, Same},
        {6, 0, Same},          {10, Same, one}, {11, 1, one},
        {20, Same, some},      {25, 1, one},    {27, 1, canExtract},
        {29, 1, Same},         {30, 1, some},   {31, 1, some},
        {32, 1, gathered > 0}, {39, 1, Same},   {40, 1, some && databaseOpen},
        {90, Same, one},
    };
    return plan;
}
