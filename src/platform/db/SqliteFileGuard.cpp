#include "platform/db/SqliteFileGuard.h"

#include "platform/guarded/StallFreeMounts.h"
#include "platform/guarded/UnansweredCalls.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

using Call = SqliteFileGuard::Call;
using Outcome = GuardedCall::Outcome;

std::mutex hookMutex;
SqliteFileGuard::CallHook hook;
std::atomic<bool> hooked{false};

void callHook(const QByteArray &path, Call call)
{
    if (!hooked.load(std::memory_order_acquire))
        return;
    SqliteFileGuard::CallHook h;
    {
        const std::lock_guard lock(hookMutex);
        h = hook;
    }
    if (h)
        h(path, call);
}

// The newest call made on this thread that did not answer, until asked.
thread_local QByteArray unansweredHere;

// The VFS the guard wraps: the default one before ours ("unix").
sqlite3_vfs *wrapped = nullptr;

// A database's file as the guard keeps it. The wrapped VFS's file lives here, not in SQLite's
// memory, so that a call still under way, or a close handed on behind it, finds it after SQLite
// has let the file go; so does the name the wrapped VFS keeps a pointer to.
struct FileState {
    QByteArray path;       // where its calls are made in turn
    bool mayStall = false; // it lies on a file system that can stall: its calls are guarded
    sqlite3_filename mainName = nullptr; // a main database's name with its parameters
    QByteArray name;                     // the name of any other file; null for a temporary one
    sqlite3_file *inner = nullptr;

    FileState() = default;
    FileState(const FileState &) = delete;
    FileState &operator=(const FileState &) = delete;
    ~FileState()
    {
        sqlite3_free(inner);
        sqlite3_free_filename(mainName);
    }

    const char *wrappedName() const
    {
        if (mainName)
            return mainName;
        return name.isNull() ? nullptr : name.constData();
    }
    const sqlite3_io_methods &methods() const { return *inner->pMethods; }
};

// The file object SQLite holds: its first member is SQLite's, as for every VFS.
struct GuardFile {
    sqlite3_file base;
    std::shared_ptr<FileState> state;
};

const std::shared_ptr<FileState> &stateOf(sqlite3_file *file)
{
    return reinterpret_cast<GuardFile *>(file)->state;
}

// Runs `work` (which answers SQLite's code) at `path` with the guard; `failure` when it was not
// answered. `work` writes only memory of its own.
template <typename Work> int guarded(const QByteArray &path, Call call, int failure, Work work)
{
    auto code = std::make_shared<int>(failure);
    const Outcome outcome = GuardedCall::run(path, [code, path, call, work]() mutable {
        callHook(path, call);
        *code = work();
    });
    if (outcome == Outcome::Answered)
        return *code;
    if (outcome != Outcome::NoThread)
        unansweredHere = path;
    return failure;
}

// The same for a call on an open file, made on the wrapped file: here at once for a file on a
// local disk.
template <typename Work> int guardedOn(sqlite3_file *file, Call call, int failure, Work work)
{
    const std::shared_ptr<FileState> &state = stateOf(file);
    if (!state->mayStall) {
        callHook(state->path, call);
        return work(*state);
    }
    return guarded(state->path, call, failure, [state, work]() mutable { return work(*state); });
}

// The same for a call the wrapped VFS makes under its process-wide lock, guarded for a file on
// any disk while a file system that can stall is mounted: a call hung on a share's file may
// hold that lock.
template <typename Work> int guardedOnAnyDisk(sqlite3_file *file, Call call, int failure, Work work)
{
    const std::shared_ptr<FileState> &state = stateOf(file);
    return guarded(state->path, call, failure, [state, work]() mutable { return work(*state); });
}

// ---- the file's calls ----

int fileClose(sqlite3_file *file)
{
    auto *guard = reinterpret_cast<GuardFile *>(file);
    std::shared_ptr<FileState> state = std::move(guard->state);
    guard->~GuardFile();
    // The wrapped file is closed once every call on it has answered: closed under a read that
    // answers later, it would be freed while that read still writes into it.
    const QByteArray path = state->path;
    GuardedCall::runInTurn(path, [state = std::move(state)] {
        callHook(state->path, Call::Close);
        if (state->inner->pMethods)
            state->methods().xClose(state->inner);
    });
    return SQLITE_OK;
}

int fileRead(sqlite3_file *file, void *into, int amount, sqlite3_int64 offset)
{
    if (!stateOf(file)->mayStall) {
        const FileState &state = *stateOf(file);
        callHook(state.path, Call::Read);
        return state.methods().xRead(state.inner, into, amount, offset);
    }
    // A read not answered may still fill its memory later: it reads into memory of its own.
    auto bytes = std::make_shared<QByteArray>(amount, Qt::Uninitialized);
    const int code = guardedOn(file, Call::Read, SQLITE_IOERR_READ, [bytes, offset](FileState &s) {
        return s.methods().xRead(s.inner, bytes->data(), int(bytes->size()), offset);
    });
    if (code == SQLITE_OK || code == SQLITE_IOERR_SHORT_READ)
        std::memcpy(into, bytes->constData(), size_t(amount));
    return code;
}

int fileWrite(sqlite3_file *file, const void *from, int amount, sqlite3_int64 offset)
{
    if (!stateOf(file)->mayStall) {
        const FileState &state = *stateOf(file);
        callHook(state.path, Call::Write);
        return state.methods().xWrite(state.inner, from, amount, offset);
    }
    // SQLite's buffer is its own again once we answer.
    auto bytes = std::make_shared<QByteArray>(static_cast<const char *>(from), amount);
    return guardedOn(file, Call::Write, SQLITE_IOERR_WRITE, [bytes, offset](FileState &s) {
        return s.methods().xWrite(s.inner, bytes->constData(), int(bytes->size()), offset);
    });
}

int fileTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    return guardedOn(file, Call::Truncate, SQLITE_IOERR_TRUNCATE,
                     [size](FileState &s) { return s.methods().xTruncate(s.inner, size); });
}

int fileSync(sqlite3_file *file, int flags)
{
    return guardedOn(file, Call::Sync, SQLITE_IOERR_FSYNC,
                     [flags](FileState &s) { return s.methods().xSync(s.inner, flags); });
}

int fileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    auto found = std::make_shared<sqlite3_int64>(0);
    const int code = guardedOn(file, Call::FileSize, SQLITE_IOERR_FSTAT, [found](FileState &s) {
        return s.methods().xFileSize(s.inner, found.get());
    });
    if (code == SQLITE_OK)
        *size = *found;
    return code;
}

// A lock that was not answered is an I/O error, not "busy": SQLite would try it again for its
// busy time-out, on the window's thread.
int fileLock(sqlite3_file *file, int level)
{
    return guardedOn(file, Call::Lock, SQLITE_IOERR_LOCK,
                     [level](FileState &s) { return s.methods().xLock(s.inner, level); });
}

int fileUnlock(sqlite3_file *file, int level)
{
    return guardedOn(file, Call::Unlock, SQLITE_IOERR_UNLOCK,
                     [level](FileState &s) { return s.methods().xUnlock(s.inner, level); });
}

int fileCheckReservedLock(sqlite3_file *file, int *reserved)
{
    auto found = std::make_shared<int>(0);
    const int code = guardedOn(
        file, Call::CheckReservedLock, SQLITE_IOERR_CHECKRESERVEDLOCK,
        [found](FileState &s) { return s.methods().xCheckReservedLock(s.inner, found.get()); });
    if (code == SQLITE_OK)
        *reserved = *found;
    return code;
}

// Of the controls the wrapped VFS knows, these look at the disk: they are guarded, their
// values passed through memory of their own. The rest read or set the file's fields alone.
int fileControl(sqlite3_file *file, int op, void *arg)
{
    const FileState &state = *stateOf(file);
    switch (op) {
    case SQLITE_FCNTL_MMAP_SIZE:
        // Memory-mapped pages would be read by SQLite itself, with no call to guard.
        return SQLITE_NOTFOUND;
    case SQLITE_FCNTL_SIZE_HINT: {
        auto hint = std::make_shared<sqlite3_int64>(*static_cast<sqlite3_int64 *>(arg));
        return guardedOn(file, Call::FileControl, SQLITE_IOERR, [hint](FileState &s) {
            return s.methods().xFileControl(s.inner, SQLITE_FCNTL_SIZE_HINT, hint.get());
        });
    }
    case SQLITE_FCNTL_HAS_MOVED:
    case SQLITE_FCNTL_EXTERNAL_READER: {
        auto found = std::make_shared<int>(0);
        const int code =
            guardedOn(file, Call::FileControl, SQLITE_IOERR, [found, op](FileState &s) {
                return s.methods().xFileControl(s.inner, op, found.get());
            });
        if (code == SQLITE_OK)
            *static_cast<int *>(arg) = *found;
        return code;
    }
    default:
        return state.methods().xFileControl(state.inner, op, arg);
    }
}

int fileSectorSize(sqlite3_file *file)
{
    const FileState &state = *stateOf(file);
    return state.methods().xSectorSize(state.inner);
}

int fileDeviceCharacteristics(sqlite3_file *file)
{
    const FileState &state = *stateOf(file);
    return state.methods().xDeviceCharacteristics(state.inner);
}

// The shared memory of a database in WAL mode: its file lies beside the database.
int fileShmMap(sqlite3_file *file, int page, int pageSize, int extend, void volatile **mapped)
{
    auto found = std::make_shared<void volatile *>(nullptr);
    const int code = guardedOnAnyDisk(file, Call::SharedMemory, SQLITE_IOERR_SHMMAP,
                                      [found, page, pageSize, extend](FileState &s) {
                                          return s.methods().xShmMap(s.inner, page, pageSize,
                                                                     extend, found.get());
                                      });
    *mapped = code == SQLITE_OK || code == SQLITE_READONLY ? *found : nullptr;
    return code;
}

int fileShmLock(sqlite3_file *file, int offset, int n, int flags)
{
    return guardedOnAnyDisk(file, Call::SharedMemory, SQLITE_IOERR_SHMLOCK,
                            [offset, n, flags](FileState &s) {
                                return s.methods().xShmLock(s.inner, offset, n, flags);
                            });
}

void fileShmBarrier(sqlite3_file *file)
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    guardedOnAnyDisk(file, Call::SharedMemory, SQLITE_OK, [](FileState &s) {
        s.methods().xShmBarrier(s.inner);
        return SQLITE_OK;
    });
}

int fileShmUnmap(sqlite3_file *file, int deleteFlag)
{
    return guardedOnAnyDisk(
        file, Call::SharedMemory, SQLITE_IOERR_SHMMAP,
        [deleteFlag](FileState &s) { return s.methods().xShmUnmap(s.inner, deleteFlag); });
}

// Version 2: no memory-mapped reads (version 3), which SQLite would make without a call.
const sqlite3_io_methods guardedMethods = {
    2,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    nullptr,
    nullptr,
};

// ---- the VFS's calls ----

// A main database's name carries its URI parameters, the journal's and the log's names after
// it; the wrapped VFS keeps a pointer to it for the file's life, so it gets a copy of its own.
sqlite3_filename copyOfMainName(sqlite3_filename name)
{
    std::vector<QByteArray> texts;
    for (int i = 0; const char *key = sqlite3_uri_key(name, i); ++i) {
        texts.emplace_back(key);
        texts.emplace_back(sqlite3_uri_parameter(name, key));
    }
    std::vector<const char *> parameters;
    for (const QByteArray &text : texts)
        parameters.push_back(text.constData());
    return sqlite3_create_filename(name, sqlite3_filename_journal(name), sqlite3_filename_wal(name),
                                   int(parameters.size() / 2), parameters.data());
}

std::atomic<quint64> temporaryFiles{0};

int vfsOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    file->pMethods = nullptr;
    auto state = std::make_shared<FileState>();
    state->inner = static_cast<sqlite3_file *>(sqlite3_malloc(wrapped->szOsFile));
    if (name && (flags & SQLITE_OPEN_MAIN_DB))
        state->mainName = copyOfMainName(name);
    else if (name)
        state->name = QByteArray(name);
    if (!state->inner || (name && (flags & SQLITE_OPEN_MAIN_DB) && !state->mainName))
        return SQLITE_NOMEM;
    std::memset(state->inner, 0, size_t(wrapped->szOsFile));
    // A temporary file, named by the wrapped VFS in the temporary folder, is a path of its own.
    state->path =
        name ? QByteArray(name) : "sqlite-temporary-" + QByteArray::number(++temporaryFiles);
    state->mayStall = GuardedCall::mayStall(state->path);

    // An open the caller stopped waiting for closes the file itself when it answers.
    struct Opening {
        std::mutex mutex;
        bool answered = false;
        bool abandoned = false;
        int code = SQLITE_CANTOPEN;
        int flags = 0;
    };
    auto opening = std::make_shared<Opening>();
    const auto open = [state, opening, flags] {
        callHook(state->path, Call::Open);
        int opened = 0;
        const int code =
            wrapped->xOpen(wrapped, state->wrappedName(), state->inner, flags, &opened);
        const std::lock_guard lock(opening->mutex);
        opening->answered = true;
        opening->code = code;
        opening->flags = opened;
        if (opening->abandoned && code == SQLITE_OK)
            state->methods().xClose(state->inner);
    };
    // Guarded on any disk: the wrapped VFS opens under its process-wide lock.
    Outcome outcome = Outcome::Answered;
    if (StallFreeMounts::all())
        open();
    else
        outcome = GuardedCall::run(state->path, open);
    {
        const std::lock_guard lock(opening->mutex);
        opening->abandoned = !opening->answered;
    }
    if (opening->abandoned) {
        if (outcome != Outcome::NoThread)
            unansweredHere = state->path;
        return SQLITE_CANTOPEN;
    }
    if (opening->code != SQLITE_OK)
        return opening->code;
    if (outFlags)
        *outFlags = opening->flags;
    new (file) GuardFile{{&guardedMethods}, std::move(state)};
    return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs *, const char *name, int syncFolder)
{
    const QByteArray path(name);
    if (!GuardedCall::mayStall(path)) {
        callHook(path, Call::Delete);
        return wrapped->xDelete(wrapped, name, syncFolder);
    }
    return guarded(path, Call::Delete, SQLITE_IOERR_DELETE, [path, syncFolder] {
        return wrapped->xDelete(wrapped, path.constData(), syncFolder);
    });
}

int vfsAccess(sqlite3_vfs *, const char *name, int flags, int *result)
{
    const QByteArray path(name);
    if (!GuardedCall::mayStall(path)) {
        callHook(path, Call::Access);
        return wrapped->xAccess(wrapped, name, flags, result);
    }
    auto found = std::make_shared<int>(0);
    const int code = guarded(path, Call::Access, SQLITE_IOERR_ACCESS, [path, flags, found] {
        return wrapped->xAccess(wrapped, path.constData(), flags, found.get());
    });
    if (code == SQLITE_OK)
        *result = *found;
    return code;
}

// The wrapped VFS follows the links along the path: it looks at the disk.
int vfsFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    const QByteArray path(name);
    if (!GuardedCall::mayStall(path)) {
        callHook(path, Call::FullPath);
        return wrapped->xFullPathname(wrapped, name, size, out);
    }
    auto full = std::make_shared<QByteArray>(size, '\0');
    const int code = guarded(path, Call::FullPath, SQLITE_CANTOPEN_FULLPATH, [path, full] {
        return wrapped->xFullPathname(wrapped, path.constData(), int(full->size()), full->data());
    });
    if (code == SQLITE_OK || code == SQLITE_OK_SYMLINK)
        std::memcpy(out, full->constData(), size_t(size));
    return code;
}

// The rest is the wrapped VFS's own, handed its own object.
void *vfsDlOpen(sqlite3_vfs *, const char *name)
{
    return wrapped->xDlOpen(wrapped, name);
}
void vfsDlError(sqlite3_vfs *, int size, char *message)
{
    wrapped->xDlError(wrapped, size, message);
}
void (*vfsDlSym(sqlite3_vfs *, void *library, const char *symbol))(void)
{
    return wrapped->xDlSym(wrapped, library, symbol);
}
void vfsDlClose(sqlite3_vfs *, void *library)
{
    wrapped->xDlClose(wrapped, library);
}
int vfsRandomness(sqlite3_vfs *, int size, char *out)
{
    return wrapped->xRandomness(wrapped, size, out);
}
int vfsSleep(sqlite3_vfs *, int microseconds)
{
    return wrapped->xSleep(wrapped, microseconds);
}
int vfsCurrentTime(sqlite3_vfs *, double *now)
{
    return wrapped->xCurrentTime(wrapped, now);
}
int vfsGetLastError(sqlite3_vfs *, int size, char *message)
{
    return wrapped->xGetLastError(wrapped, size, message);
}
int vfsCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *now)
{
    return wrapped->xCurrentTimeInt64(wrapped, now);
}
int vfsSetSystemCall(sqlite3_vfs *, const char *name, sqlite3_syscall_ptr call)
{
    return wrapped->xSetSystemCall(wrapped, name, call);
}
sqlite3_syscall_ptr vfsGetSystemCall(sqlite3_vfs *, const char *name)
{
    return wrapped->xGetSystemCall(wrapped, name);
}
const char *vfsNextSystemCall(sqlite3_vfs *, const char *name)
{
    return wrapped->xNextSystemCall(wrapped, name);
}

// A database's work files lie beside it under its name.
const char *const workFileEndings[] = {"", "-journal", "-wal", "-shm"};

} // namespace

void SqliteFileGuard::install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        wrapped = sqlite3_vfs_find(nullptr);
        if (!wrapped)
            return;
        static sqlite3_vfs vfs{};
        vfs.iVersion = std::min(wrapped->iVersion, 3);
        vfs.szOsFile = int(sizeof(GuardFile));
        vfs.mxPathname = wrapped->mxPathname;
        vfs.zName = "zelvio-guarded";
        vfs.xOpen = vfsOpen;
        vfs.xDelete = vfsDelete;
        vfs.xAccess = vfsAccess;
        vfs.xFullPathname = vfsFullPathname;
        vfs.xDlOpen = vfsDlOpen;
        vfs.xDlError = vfsDlError;
        vfs.xDlSym = vfsDlSym;
        vfs.xDlClose = vfsDlClose;
        vfs.xRandomness = vfsRandomness;
        vfs.xSleep = vfsSleep;
        vfs.xCurrentTime = vfsCurrentTime;
        vfs.xGetLastError = vfsGetLastError;
        vfs.xCurrentTimeInt64 = wrapped->iVersion >= 2 ? vfsCurrentTimeInt64 : nullptr;
        vfs.xSetSystemCall = wrapped->iVersion >= 3 ? vfsSetSystemCall : nullptr;
        vfs.xGetSystemCall = wrapped->iVersion >= 3 ? vfsGetSystemCall : nullptr;
        vfs.xNextSystemCall = wrapped->iVersion >= 3 ? vfsNextSystemCall : nullptr;
        sqlite3_vfs_register(&vfs, 1);
    });
}

void SqliteFileGuard::setCallHook(CallHook callHook)
{
    const std::lock_guard lock(hookMutex);
    hooked = bool(callHook);
    hook = std::move(callHook);
}

SqliteFileGuard::FileLook SqliteFileGuard::look(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    auto found = std::make_shared<FileLook>();
    const Outcome outcome = GuardedCall::run(name, [name, found] {
        callHook(name, Call::Look);
        struct stat status {};
        if (::stat(name.constData(), &status) != 0)
            return;
        found->exists = true;
        found->isFile = S_ISREG(status.st_mode);
        found->device = quint64(status.st_dev);
        found->inode = quint64(status.st_ino);
        found->size = qint64(status.st_size);
    });
    if (outcome != Outcome::Answered)
        return {outcome};
    return *found;
}

bool SqliteFileGuard::notAnswered(const QString &path)
{
    const bool here = !std::exchange(unansweredHere, {}).isEmpty();
    return here || callsOut(path);
}

bool SqliteFileGuard::givenUp(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    return std::any_of(
        std::begin(workFileEndings), std::end(workFileEndings),
        [&name](const char *ending) { return UnansweredCalls::unanswered(name + ending); });
}

bool SqliteFileGuard::callsOut(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    return std::any_of(
        std::begin(workFileEndings), std::end(workFileEndings),
        [&name](const char *ending) { return UnansweredCalls::outstanding(name + ending); });
}
