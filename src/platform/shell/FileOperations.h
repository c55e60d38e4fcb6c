#pragma once

#include "platform/shell/RemovableDrive.h"

#include <QString>
#include <QStringList>

#include <functional>

class QProgressDialog;

// The texts the file operations show; the caller fills them in the user's language.
struct FileOperationTexts {
    QString title;           // of the boxes and the progress window
    QString replaceQuestion; // %1: the file that would be replaced
    QString trashOne;        // %1: the file
    QString trashMany;       // %1: the number of files
    QString failed;          // %1: the file, %2: the reason
    QString copying;         // progress labels, %1: the file
    QString moving;
    QString trashing;
    QString cancel; // the progress window's button
};

// Copy, move, rename and delete to the trash with the user's questions, a progress window with
// Cancel and a box on failure. A target is never left half-written: a copy is made under a
// temporary name in the target folder and renamed into place when it is whole.
// Results: 0, Declined when the user said No or cancelled, else the errno of the failure.
class FileOperations {
public:
    static constexpr long Declined = 1223;

    explicit FileOperations(FileOperationTexts texts,
                            const MountTable &mounts = MountTable::system());

    // `source`: one path or NUL-separated paths (a second NUL may end the list); `destination`:
    // a folder, or a file name for one source. A move from a removable, network or optical
    // medium is a copy.
    long CopyOrMoveFile(const QString &source, const QString &destination, bool move, bool confirm,
                        bool silent);
    // Moves the files to the desktop's trash; with `confirm` a beep and one question first.
    long DeleteFileToBin(const QString &paths, bool confirm, bool silent);
    // Renames a file; a new name without a folder stays in the old name's folder. An existing
    // name is never replaced.
    long RenameFile(const QString &oldName, const QString &newName, bool confirm, bool silent);

    // Runs after every chunk that a copy writes; a non-zero errno fails the copy there. Tests
    // simulate a failing disk or press Cancel through it.
    std::function<int(const QString &target, qint64 copied)> afterChunk;

    // The paths of a NUL-separated source text, empty entries dropped.
    static QStringList sourcePaths(const QString &source);

private:
    struct Run;
    long copyOne(Run &run, const QString &source, const QString &target, bool move);
    int copyData(Run &run, const QString &source, const QString &target, bool replace);
    bool mayReplace(Run &run, const QString &target, long &result);
    long fail(const Run &run, const QString &file, int error);

    FileOperationTexts m_texts;
    const MountTable &m_mounts;
};
