#pragma once

#include "dbtools/CheckListModel.h"
#include "dbtools/FilePattern.h"

#include <QString>

#include <functional>

// The import window's listing, without the window: the folder list and the file list of the
// start folder alone or of its whole tree, new songs checked, songs already in the table left
// out or listed unchecked. Paths keep their real case. Files whose names are not UTF-8 text are
// not listed: a message names them.
class ImportScan {
public:
    static constexpr int MaxFiles = 32000;
    static constexpr int MaxSubFolders = 1024;

    // The paths among these (one folder's files) that a row of the table holds as its
    // MidiFile, exactly.
    using Lookup = std::function<QSet<QString>(const QStringList &paths)>;

    ImportScan(CheckListModel &folders, CheckListModel &files, Lookup inTable);

    QString StartFolder; // ends in "/"
    FilePattern Pattern;
    bool SubFolders = false; // chkFolders
    bool Match = false;      // chkMatch: list the songs already in the table, unchecked
    bool Filling = false;
    bool ListFull = false;
    int maxFiles = MaxFiles;

    // Runs between folders, so the window stays responsive.
    std::function<void()> yield;
    // Shows the folder being walked.
    std::function<void(const QString &)> showSearch;

    // Lists afresh in the current mode. When the list is full the message is shown; with
    // Match set, Match is cleared and the list is built again without the stored songs.
    void list();

    // The full path of file entry i.
    QString filePath(int i) const;
    // The folder path of folder entry f.
    const QString &folderPath(int f) const { return m_folders.text(f); }

    // Author and category proposed by a folder's names (SplitSongPath).
    static void AuthorCategoryFromFolder(const QString &folder, QString &author, QString &category);
    QString Author, Category; // as set by the single-folder listing

private:
    void ListStartFolder();
    void ScanFolders();
    void WalkDirectory(const QString &path);
    // Lists `names`, the matching files of folder entry f.
    void MarkNewFiles(const QString &folder, int f, const QStringList &names);
    void reportFull();
    // Notes the files of `folder` that match but whose names are not UTF-8 text: the song
    // database cannot keep such names, and Qt's listing leaves them out.
    void noteUndecodedFiles(const QString &folder);
    void reportUndecodedFiles();
    void doYield()
    {
        if (yield)
            yield();
    }

    CheckListModel &m_folders;
    CheckListModel &m_files;
    Lookup m_inTable;
    QSet<QPair<quint64, quint64>> m_visited;
    // The matching files of each folder entry, from the walk's one listing of the folder.
    QList<QStringList> m_folderFiles;
    QStringList m_undecoded; // the paths noteUndecodedFiles found
};
