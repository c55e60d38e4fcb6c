/*
 * Carries out the copy, move, rename and trash requests that come as NUL-separated path lists,
 * asking the user and reporting failures through message boxes. CopyOrMoveFile splits the list,
 * decides once whether a move may really move, and passes each file to copyOne. copyOne tries a
 * rename and falls back to copyData, which writes a temporary file and renames it into place. One
 * Run per call carries the confirm and silent flags and the optional progress window to every
 * step, and its cancel button is checked between files and between chunks.
 */
#include "platform/shell/FileOperations.h"

#include "platform/shell/SafeRename.h"
#include "platform/ui/Beeper.h"
#include "platform/ui/MessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// Copies read and write 1 MiB at a time. The progress window counts in KiB, so a 16 MiB file moves
// it from 0 to 16384.
constexpr qint64 ChunkBytes = 1 << 20;
// A single file from this size on gets the progress window.
constexpr qint64 LargeFileBytes = 16 * ChunkBytes;

// The system's text for an errno, decoded from the local 8-bit encoding.
QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A missing path counts as 0 bytes, so the sum is only a scale for the progress window.
qint64 totalSize(const QStringList &paths)
{
    qint64 total = 0;
    for (const QString &p : paths)
        total += QFileInfo(p).size();
    return total;
}

} // namespace

// One operation's shared facts: its flags and the progress window when there is one.
struct FileOperations::Run {
    // With confirm, a failure box shows even when silent is set.
    bool confirm = false;
    bool silent = false;
    std::unique_ptr<QProgressDialog> progress;
    // Counts bytes, not KiB: advance() shifts the total right by 10 only when it sets the window's
    // value.
    qint64 done = 0; // KiB reported to the progress window

    // Without a progress window nothing can be cancelled.
    bool cancelled() const { return progress && progress->wasCanceled(); }
    void advance(qint64 bytes)
    {
        done += bytes;
        if (progress)
            progress->setValue(int(done >> 10));
    }
};

FileOperations::FileOperations(FileOperationTexts texts, const MountTable &mounts)
    : m_texts(std::move(texts)), m_mounts(mounts)
{
}

// For example "a\0b\0\0" gives [a, b]: both the trailing NUL and the ending second NUL are
// dropped.
QStringList FileOperations::sourcePaths(const QString &source)
{
    return source.split(QChar(0), Qt::SkipEmptyParts);
}

long FileOperations::fail(const Run &run, const QString &file, int error)
{
    // The box is left out only when the call is silent and has no confirm.
    if (!run.silent || run.confirm)
        MessageBoxes::instance().show(m_texts.failed.arg(file, reasonOf(error)), m_texts.title,
                                      MessageBoxes::Exclamation, MessageBoxes::Ok, true);
    return error;
}

bool FileOperations::mayReplace(Run &run, const QString &target, long &result)
{
    // No question is asked without confirm or when the target does not exist; the caller then goes
    // on and may replace the target.
    if (!run.confirm || !QFileInfo::exists(target))
        return true;
    const auto answer = MessageBoxes::instance().show(
        {m_texts.replaceQuestion.arg(target), m_texts.title, MessageBoxes::Question,
         MessageBoxes::YesNo, true, MessageBoxes::No});
    if (answer == MessageBoxes::Yes)
        return true;
    result = Declined;
    return false;
}

long FileOperations::CopyOrMoveFile(const QString &source, const QString &destination, bool move,
                                    bool confirm, bool silent)
{
    // An empty or all-NUL source gives ENOENT without any box.
    const QStringList sources = sourcePaths(source);
    if (sources.isEmpty())
        return ENOENT;
    Run run{confirm, silent, nullptr, 0};
    // An existing folder as destination takes every source under its own file name; otherwise the
    // destination is the target name of the single source.
    const bool intoFolder = QFileInfo(destination).isDir();
    if (!intoFolder && sources.size() > 1)
        return fail(run, destination, ENOTDIR);
    // The first path decides, as the whole list comes from one folder.
    const bool reallyMove = move && !IsRemovableDrive(sources.first(), m_mounts);
    const qint64 total = totalSize(sources);
    // The window shows for several files, or for one file of at least 16 MiB. setMinimumDuration
    // delays its appearance until the work has run for 500 ms.
    if (!silent && (sources.size() > 1 || total >= LargeFileBytes)) {
        run.progress =
            std::make_unique<QProgressDialog>(QString(), m_texts.cancel, 0, int(total >> 10));
        run.progress->setWindowTitle(m_texts.title);
        run.progress->setWindowModality(Qt::ApplicationModal);
        run.progress->setMinimumDuration(500);
    }
    long result = 0;
    // A No to one replacement is remembered and the remaining files are still done. Any other
    // failure stops the loop, and files already done stay done.
    for (const QString &path : sources) {
        if (run.cancelled())
            return Declined;
        const QString target =
            intoFolder ? QDir(destination).filePath(QFileInfo(path).fileName()) : destination;
        if (run.progress)
            run.progress->setLabelText(
                (reallyMove ? m_texts.moving : m_texts.copying).arg(QFileInfo(path).fileName()));
        const long one = copyOne(run, path, target, reallyMove);
        if (one == Declined)
            result = Declined;
        else if (one != 0)
            return one;
    }
    // A cancel pressed during the last file is reported as Declined even when that file finished.
    return run.cancelled() ? Declined : result;
}

long FileOperations::copyOne(Run &run, const QString &source, const QString &target, bool move)
{
    const QFileInfo from(source);
    // A folder or other non-regular path that exists gives EISDIR, and a missing one gives ENOENT.
    if (!from.isFile())
        return fail(run, source, from.exists() ? EISDIR : ENOENT);
    // Both paths are compared after resolving links, so a file is never copied or moved onto
    // itself.
    if (QFileInfo(target).exists() &&
        from.canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return fail(run, source, EEXIST);
    long declined = 0;
    if (!mayReplace(run, target, declined))
        return declined;
    // Checked after the question, so only a target the user agreed to replace is renamed over.
    const bool replace = QFileInfo::exists(target);
    if (move) {
        const int error =
            replace ? renameReplacing(source, target) : renameNoReplace(source, target);
        if (error == 0) {
            // A rename moves no data, but the file's size is still counted so the window reaches
            // its end.
            run.advance(from.size());
            return 0;
        }
        // EXDEV means the two paths lie on different file systems, and the move then goes on as a
        // copy.
        if (error != EXDEV)
            return fail(run, source, error);
    }
    const int error = copyData(run, source, target, replace);
    if (error == int(Declined))
        return Declined;
    if (error != 0)
        return fail(run, source, error);
    // A move across file systems: the source goes only once its copy is whole.
    if (move && !QFile::remove(source))
        return fail(run, source, errno ? errno : EACCES);
    return 0;
}

// Returns an errno or Declined cast to int. On any early return the QTemporaryFile destructor
// removes the partial copy, so the target is untouched.
int FileOperations::copyData(Run &run, const QString &source, const QString &target, bool replace)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return errno ? errno : EACCES;
    // QTemporaryFile turns the XXXXXX into a unique name. The file is in the target's folder, so
    // the final rename stays on one file system.
    QTemporaryFile out(QFileInfo(target).absolutePath() + QStringLiteral("/.zelvio-copy-XXXXXX"));
    if (!out.open())
        return errno ? errno : EACCES;
    qint64 copied = 0;
    QByteArray chunk;
    while (!in.atEnd()) {
        chunk = in.read(ChunkBytes);
        // read() returns an empty array both at the end and on failure, so only a reported error
        // counts as EIO.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return EIO;
        if (out.write(chunk) != chunk.size())
            return ENOSPC;
        copied += chunk.size();
        run.advance(chunk.size());
        // The test hook runs before the cancel check, so a hook that presses Cancel stops the copy
        // after this chunk.
        if (afterChunk) {
            if (const int error = afterChunk(target, copied))
                return error;
        }
        if (run.cancelled())
            return int(Declined);
    }
    if (!out.flush())
        return ENOSPC;
    // The copy gets the source's permission bits before it takes the target's name.
    out.setPermissions(in.permissions());
    const QString temporary = out.fileName();
    out.close();
    const int error =
        replace ? renameReplacing(temporary, target) : renameNoReplace(temporary, target);
    // The temporary name is now the target, so it must not be removed when `out` is destroyed.
    if (error == 0)
        out.setAutoRemove(false);
    return error;
}

long FileOperations::DeleteFileToBin(const QString &paths, bool confirm, bool silent)
{
    const QStringList files = sourcePaths(paths);
    if (files.isEmpty())
        return ENOENT;
    Run run{confirm, silent, nullptr, 0};
    if (confirm) {
        Beeper::instance().beep();
        // trashOne names the single path; trashMany is given only the count.
        const QString question = files.size() == 1 ? m_texts.trashOne.arg(files.first())
                                                   : m_texts.trashMany.arg(files.size());
        const auto answer =
            MessageBoxes::instance().show({question, m_texts.title, MessageBoxes::Question,
                                           MessageBoxes::YesNo, true, MessageBoxes::No});
        if (answer != MessageBoxes::Yes)
            return Declined;
    }
    // Trash progress counts files, not bytes, and the window shows only for more than one file.
    if (!silent && files.size() > 1) {
        run.progress =
            std::make_unique<QProgressDialog>(QString(), m_texts.cancel, 0, int(files.size()));
        run.progress->setWindowTitle(m_texts.title);
        run.progress->setWindowModality(Qt::ApplicationModal);
        run.progress->setMinimumDuration(500);
    }
    // The trash lives in the user's data folder, which must exist before anything goes there.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    int count = 0;
    for (const QString &path : files) {
        if (run.cancelled())
            return Declined;
        if (run.progress) {
            run.progress->setLabelText(m_texts.trashing.arg(QFileInfo(path).fileName()));
            run.progress->setValue(count);
        }
        QFile file(path);
        // A dangling symbolic link fails exists() but is still sent to the trash.
        if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
            return fail(run, path, ENOENT);
        // Cleared so that a stale errno from an earlier call is not reported. EIO stands in when
        // moveToTrash sets none.
        errno = 0;
        if (!file.moveToTrash())
            return fail(run, path, errno ? errno : EIO);
        ++count;
    }
    return 0;
}

long FileOperations::RenameFile(const QString &oldName, const QString &newName, bool confirm,
                                bool silent)
{
    Run run{confirm, silent, nullptr, 0};
    // A name with a slash is used as it stands. Otherwise "/music/a.mp3" and "b.mp3" give
    // "/music/b.mp3".
    const QString target =
        newName.contains(QLatin1Char('/')) ? newName : QFileInfo(oldName).dir().filePath(newName);
    if (!QFileInfo::exists(oldName) && !QFileInfo(oldName).isSymLink())
        return fail(run, oldName, ENOENT);
    // renameNoReplace returns EEXIST when the new name is taken, and the box then names the
    // target.
    if (const int error = renameNoReplace(oldName, target))
        return fail(run, target, error);
    return 0;
}
