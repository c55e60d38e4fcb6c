#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QLocale>
#include <QString>

// The rules of the folder view's file list, free of widgets: which files a folder lists, and
// the texts of the size and date columns.

// Size column: the size rounded up to whole kilobytes of 1000 bytes, thousands grouped with
// the locale's separator, then "kb" (1,234,567 bytes: "1,235kb").
QString FormatFileSize(qint64 bytes, const QLocale &locale = QLocale());

// Date column: the local date as "yyyy/MM/dd", so that the text sorts in date order.
QString FormatFileDate(const QDateTime &time);

// A file of the list with the size and date its columns show, read with the folder.
struct ListedFile {
    QFileInfo info;
    qint64 size = 0;
    QDateTime date;       // the file's creation, else its last change; invalid when unknown
    bool regular = false; // a plain file, not a pipe or a device listed with the files
};

// A folder's listed files (ListedFiles, then its files whose names are not UTF-8 text, each
// after the others of its type), read with the guard of a song's read (GuardedLook): a folder
// on a stalled server holds the window no longer than a song's read would.
struct FolderFiles {
    enum class Outcome { Listed, Unreadable, Unanswered };
    Outcome outcome = Outcome::Unreadable;
    QList<ListedFile> files;
};
FolderFiles ReadFolderFiles(const QString &folder, const QString &activeExtensions, bool everyFile);

// True when a folder lists every file whatever the type switches: the personal folder, or no
// type switched on in the first fifteen characters of `activeExtensions`.
bool ListsEveryFile(const QString &folder, const QString &personalFolder,
                    const QString &activeExtensions);

// The regular files of `folder` (hidden ones too, never folders) that the list shows: every
// file with `everyFile`, else those whose type (the file-type table's index i) has "*" at
// position i of `activeExtensions`. In the table's type order, then by name.
QList<QFileInfo> ListedFiles(const QString &folder, const QString &activeExtensions,
                             bool everyFile);

// How a right click on the file list prepares the song popup: the first item's caption
// (message 328 "Play" for one song or media file, else 1101) and, per item, whether it is
// shown and whether it is enabled (Unchanged leaves the item as it is).
struct SongPopupPlan {
    static constexpr int Unchanged = -1;
    struct Item {
        int index;
        int visible; // 0, 1 or Unchanged
        int enabled;
    };
    int playCaption = 0;
    QList<Item> items;
};

// `selected`: files selected in the list; `firstGroup`: the file-type group of the selected
// file when one is; `canExtract`: an unpacker is there and a ZIP file is selected;
// `databaseOpen`; `gathered`: files a Cut or Copy left waiting for Paste.
SongPopupPlan PlanSongPopup(int selected, int firstGroup, bool canExtract, bool databaseOpen,
                            long gathered);
