/*
 * Binds the platform's FileOperations to the program's localized texts, and reads the library's
 * file list through neighbours() to count or gather selected files into CoreState. Each file
 * operation builds a fresh FileOperations with the texts of the moment. IsOpenableDocument refuses
 * a file by its execute bit first, then by its MIME type against a fixed list of runnable types
 * and their subtypes.
 */
#include "core/ZelFunct.h"

#include "core/AppTitle.h"
#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"

#include <QFileInfo>
#include <QMimeDatabase>

FileOperationTexts fileOperationTexts()
{
    using namespace MessageNumber;
    // Texts are looked up on each call, so they follow the catalogue in use; the order must match
    // the members of FileOperationTexts.
    return {QString::fromUtf8(AppTitle),
            GetMessageText(ReplaceFileQuestion),
            GetMessageText(TrashFileQuestion),
            GetMessageText(TrashFilesQuestion),
            GetMessageText(FileOperationFailed),
            GetMessageText(CopyingFile),
            GetMessageText(MovingFile),
            GetMessageText(TrashingFile),
            GetMessageText(654)};
}

long CopyOrMoveFile(const QString &source, const QString &destination, bool move, bool confirm,
                    bool silent)
{
    // A temporary FileOperations per call, so nothing is kept between operations.
    return FileOperations(fileOperationTexts())
        .CopyOrMoveFile(source, destination, move, confirm, silent);
}

long DeleteFileToBin(const QString &path, bool confirm, bool silent)
{
    return FileOperations(fileOperationTexts()).DeleteFileToBin(path, confirm, silent);
}

long RenameFile(const QString &oldName, const QString &newName, bool confirm, bool silent)
{
    return FileOperations(fileOperationTexts()).RenameFile(oldName, newName, confirm, silent);
}

long CollectSelectedSongs(bool countOnly, bool cut)
{
    const LibraryServices *list = neighbours().library;
    const QString folder = AddBackslash(sharedState().library.CurrentFolder);
    QString paths;
    long count = 0;
    // Items are numbered from 1; with no library the loop never runs and the count is 0.
    for (int item = 1; list && item <= list->ListView1Count(); ++item) {
        if (!list->ListView1Selected(item))
            continue;
        ++count;
        if (!countOnly)
            paths += folder + list->ListView1Text(item) + QChar(0);
    }
    if (!countOnly) {
        CoreState &core = coreState();
        // The extra NUL ends the list; an empty selection leaves a single NUL.
        core.SelectedSongList = paths + QChar(0);
        core.SelectedSongCount = count;
        // Only a gathering call writes CoreState; a count-only call leaves the earlier selection
        // in place.
        core.SelectionIsCut = cut;
    }
    return count;
}

bool SelectionHasZip()
{
    const LibraryServices *list = neighbours().library;
    for (int item = 1; list && item <= list->ListView1Count(); ++item) {
        // Compared upper-cased, so zip, Zip and ZIP all match; what GetExtension returns decides
        // the part compared.
        if (list->ListView1Selected(item) &&
            GetExtension(list->ListView1Text(item)).toUpper() == QLatin1String("ZIP"))
            return true;
    }
    return false;
}

bool IsOpenableDocument(const QString &path)
{
    const QFileInfo info(path);
    // Missing paths, directories and files the user may execute are refused before any content
    // check.
    if (!info.isFile() || info.isExecutable())
        return false;
    static const char *const runnable[] = {"application/x-executable",
                                           "application/x-sharedlib",
                                           "application/x-shellscript",
                                           "application/x-desktop",
                                           "application/x-ms-dos-executable",
                                           "application/x-msdownload",
                                           "application/x-perl",
                                           "text/x-python",
                                           "text/x-python3",
                                           "application/x-ruby",
                                           "application/x-java-archive",
                                           "application/x-csh",
                                           "text/x-script",
                                           "application/x-executable-script"};
    // The type is judged from both the file's name and its contents, the default of
    // mimeTypeForFile.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    for (const char *name : runnable) {
        // inherits is also true for the type itself, so an exact match or any subtype of a listed
        // type refuses the file.
        if (type.inherits(QString::fromLatin1(name)))
            return false;
    }
    // Any other type, an unknown one included, counts as openable.
    return true;
}
