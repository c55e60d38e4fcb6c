/*
 * Fills the import's folder and file check lists, from the start folder alone or from a
 * depth-first walk of its tree. The walk collects each listed folder's matching files in
 * m_folderFiles, index for index with the folder list. ScanFolders then passes them to
 * MarkNewFiles, which asks the Lookup once per folder which paths are already stored. A full list
 * and any names that are not UTF-8 text are reported at the end of the listing.
 */
#include "dbtools/ImportScan.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "platform/guarded/UndecodedNames.h"
#include "platform/ui/MessageBoxes.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

ImportScan::ImportScan(CheckListModel &folders, CheckListModel &files, Lookup inTable)
    : m_folders(folders), m_files(files), m_inTable(std::move(inTable))
{
}

QString ImportScan::filePath(int i) const
{
    // In sub-folder mode the entry already holds the full path; in single-folder mode it holds the
    // bare name, so the start folder goes in front.
    const QString &entry = m_files.text(i);
    return SubFolders ? entry : AddBackslash(StartFolder) + entry;
}

void ImportScan::AuthorCategoryFromFolder(const QString &folder, QString &author, QString &category)
{
    // SplitSongPath fills PathSongName and PathFolderName, which are read right after; a later
    // call overwrites them.
    SplitSongPath(folder);
    author = PathSongName;
    category = PathFolderName;
}

void ImportScan::list()
{
    if (SubFolders)
        ScanFolders();
    else
        ListStartFolder();
    // reportFull clears ListFull unless Match is set, so this second listing runs only under
    // Match, once, with Match now false and stored songs left out.
    if (ListFull) {
        // Only with Match set does the list stay full; build it again with the new songs.
        ListFull = false;
        Match = false;
        list();
    }
}

void ImportScan::MarkNewFiles(const QString &folder, int f, const QStringList &names)
{
    const QString base = AddBackslash(folder);
    QStringList paths;
    paths.reserve(names.size());
    for (const QString &n : names)
        paths << base + n;
    const QSet<QString> storedPaths = m_inTable(paths);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &n = names[i];
        const QString &path = paths[i];
        const bool stored = storedPaths.contains(path);
        // A stored file is skipped unless Match asks for it; then it goes in unchecked, while a
        // new file goes in checked.
        if (stored && !Match)
            continue;
        // On reaching maxFiles the rest of this folder is dropped, and ListFull tells the caller
        // to stop.
        if (m_files.count() >= maxFiles) {
            ListFull = true;
            return;
        }
        m_files.append(SubFolders ? path : n, f, !stored);
    }
    doYield();
}

void ImportScan::reportFull()
{
    QString text = GetMessageText(1286);
    // Under Match the message gains the extra lines and ListFull stays set, so list() rebuilds;
    // otherwise the flag is cleared here.
    if (Match)
        text += QStringLiteral("\r\n") + GetMessageText(1288) + QStringLiteral(" '") +
                GetMessageText(1287) + QStringLiteral("' ") + GetMessageText(1289);
    else
        ListFull = false;
    MessageBoxes::instance().show(text, QString(), MessageBoxes::Exclamation, MessageBoxes::Ok,
                                  true);
}

void ImportScan::noteUndecodedFiles(const QString &folder)
{
    for (const UndecodedNames::File &file : UndecodedNames::filesIn(folder)) {
        if (Pattern.matches(file.name))
            m_undecoded << AddBackslash(folder) + file.name;
    }
}

void ImportScan::reportUndecodedFiles()
{
    if (m_undecoded.isEmpty())
        return;
    // A box of a readable size: the first ones, and how many more.
    constexpr qsizetype Shown = 20;
    // With 25 noted paths the box shows the first 20 and a line "... (+5)"; the list is emptied
    // before the box opens.
    QStringList lines = m_undecoded.mid(0, Shown);
    if (m_undecoded.size() > Shown)
        lines << QStringLiteral("... (+%1)").arg(m_undecoded.size() - Shown);
    m_undecoded.clear();
    MessageBoxes::instance().show(
        GetMessageText(MessageNumber::ImportNamesNotUtf8).arg(lines.join(QLatin1Char('\n'))),
        QString(), MessageBoxes::Exclamation, MessageBoxes::Ok, true);
}

void ImportScan::ListStartFolder()
{
    Filling = true;
    m_folders.clear();
    m_files.clear();
    m_undecoded.clear();
    // The start folder is the only folder entry, index 0 and checked, so every file entry carries
    // folder 0.
    m_folders.append(StartFolder, 0, true);
    MarkNewFiles(StartFolder, 0, listFolderFiles(StartFolder, Pattern).matching);
    noteUndecodedFiles(StartFolder);
    if (ListFull)
        reportFull();
    reportUndecodedFiles();
    AuthorCategoryFromFolder(StartFolder, Author, Category);
    Filling = false;
}

void ImportScan::WalkDirectory(const QString &path)
{
    if (showSearch)
        showSearch(path);
    QString p = path;
    // Trailing slashes go, except in a one-character path such as the root "/".
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);

    struct stat st {};
    if (::stat(QFile::encodeName(p).constData(), &st) != 0)
        return;
    // Device and inode identify the folder itself, so one reached again by another path is walked
    // only once; a folder stat cannot look at is passed over.
    if (m_visited.contains({quint64(st.st_dev), quint64(st.st_ino)}))
        return;
    m_visited.insert({quint64(st.st_dev), quint64(st.st_ino)});

    // One listing of the folder gives its sub-folders and its files.
    QFileInfoList folders;
    QStringList fileNames;
    const QFileInfoList entries = QDir(p).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &info : entries) {
        if (info.isDir())
            folders << info;
        else if (info.isFile() && !info.isHidden())
            fileNames << info.fileName();
    }
    // Sub-folders are walked in name order, without regard to case.
    std::sort(folders.begin(), folders.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.fileName().compare(b.fileName(), Qt::CaseInsensitive) < 0;
    });
    QStringList subFolders;
    for (const QFileInfo &info : folders) {
        // A link to a folder is never walked; of the rest, the read-only and the hidden
        // folders are, but not one that is both.
        if (info.isSymLink())
            continue;
        // Starts at 16, adds 2 for a name starting with a dot and 1 for a folder that cannot be
        // written; only 16, 17 or 18 pass, so a dot-named read-only folder (19) is skipped.
        int attributes = 16;
        if (info.fileName().startsWith(QLatin1Char('.')))
            attributes += 2;
        if (!info.isWritable())
            attributes += 1;
        if (attributes != 16 && attributes != 17 && attributes != 18)
            continue;
        // At most MaxSubFolders sub-folders of one folder are walked; those later in name order
        // are dropped.
        if (subFolders.size() >= MaxSubFolders)
            break;
        subFolders << AddBackslash(p) + info.fileName();
    }

    noteUndecodedFiles(p);
    // Listed when some file matches and one of a known type is there.
    FolderFiles files = folderFiles(fileNames, Pattern);
    // The folder entry and its file list are appended together, which keeps m_folderFiles aligned
    // with the folder list; the entry stays unchecked until ScanFolders reaches it.
    if (!files.matching.isEmpty() && files.knownType) {
        m_folders.append(p, 0, false);
        m_folderFiles << std::move(files.matching);
    }
    doYield();
    for (const QString &sub : subFolders)
        WalkDirectory(sub);
    doYield();
}

void ImportScan::ScanFolders()
{
    Filling = true;
    m_folders.clear();
    m_files.clear();
    m_visited.clear();
    m_folderFiles.clear();
    m_undecoded.clear();
    WalkDirectory(StartFolder);
    if (showSearch)
        showSearch(QString());
    for (int i = 0; i < m_folders.count(); ++i) {
        m_folders.setChecked(i, true);
        // value(i) gives an empty list past the end of m_folderFiles; on a full list the loop
        // stops, leaving the later folders unchecked and without files.
        MarkNewFiles(m_folders.text(i), i, m_folderFiles.value(i));
        if (ListFull) {
            reportFull();
            break;
        }
    }
    m_folderFiles.clear();
    reportUndecodedFiles();
    Filling = false;
}
