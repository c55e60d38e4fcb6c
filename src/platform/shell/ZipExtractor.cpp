/*
 * Extracts a ZIP archive with libzip in two passes. The first pass refuses the whole archive when
 * its entry count or the sum of its declared sizes breaks the limits. The second pass checks each
 * entry alone and either writes it or records a Problem. Names go through safeRelativePath,
 * folders through one FolderMaker that creates levels only under the canonical target, and file
 * data through a PartFile that is written beside the target and renamed in without replacing
 * anything. Archive closes the libzip handle on every return path, and one shared buffer carries
 * all reads.
 */
#include "platform/shell/ZipExtractor.h"

#include "platform/shell/SafeRename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

// Size of the single read buffer reused for every entry; it is also the largest request passed to
// one zip_fread call.
constexpr qint64 BufferBytes = 256 * 1024;

// The zip_error_t is built from the bare code only so libzip can render its message, then released
// before returning.
QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Owns the archive handle for one extraction.
struct Archive {
    // Stays null until zip_open succeeds; zip_discard closes without writing anything back, which
    // fits an archive opened read-only.
    zip_t *zip = nullptr;
    ~Archive()
    {
        if (zip)
            zip_discard(zip);
    }
};

// Creates the entries' folders once each, one level at a time, and only below a folder that
// really lies inside the target, also through links that were in the folder before: nothing
// is ever created outside it.
class FolderMaker {
public:
    // m_base keeps the cleaned path as given, because entry paths are built by prefixing it;
    // m_root is its canonical form and is empty when the folder does not exist, which makes every
    // ensure() fail.
    explicit FolderMaker(const QString &root)
        : m_base(root), m_root(QFileInfo(root).canonicalFilePath())
    {
    }

    // `folder` is the target folder followed by a cleaned relative path.
    bool ensure(const QString &folder)
    {
        // A folder checked once is not walked again; the set holds exact strings, so two spellings
        // of one folder are each walked once.
        if (m_made.contains(folder))
            return true;
        // The target itself is re-checked before each new walk, so a target swapped for a link to
        // elsewhere after construction is refused.
        if (m_root.isEmpty() || !isInside(m_base))
            return false;
        QString path = m_base;
        // For base "/x/out" and folder "/x/out/a/b" this gives "a/b"; a folder equal to the base
        // gives no parts and is accepted without a walk.
        const QString relative = folder.mid(m_base.size() + 1);
        for (const QString &part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            path += QLatin1Char('/') + part;
            // exists() follows links and isSymLink() does not, so a dangling link counts as
            // present and mkdir is never tried through it; the isDir check below then refuses it.
            if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink() && !QDir().mkdir(path))
                return false;
            // An existing name may be a link: where it leads must be inside too.
            if (!QFileInfo(path).isDir() || !isInside(path))
                return false;
        }
        // Remembered only once every level has passed both checks.
        m_made.insert(folder);
        return true;
    }

private:
    bool isInside(const QString &path) const
    {
        // canonicalFilePath resolves all links and is empty for a path that does not exist, which
        // counts as outside.
        const QString real = QFileInfo(path).canonicalFilePath();
        // Requiring m_root plus a slash keeps a sibling such as "/x/outside" from passing as
        // inside "/x/out".
        return !real.isEmpty() && (real == m_root || real.startsWith(m_root + QLatin1Char('/')));
    }

    QString m_base;
    QString m_root;
    QSet<QString> m_made;
};

// Writes one entry's data under a temporary name next to its target; removes it unless kept.
class PartFile {
public:
    // O_EXCL makes the open fail rather than reuse any existing file or link; only EEXIST leads to
    // another name, for up to 100 tries.
    explicit PartFile(const QString &folder)
    {
        // One counter for the whole process, so extractions running in several threads still pick
        // different names.
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_path = QStringLiteral("%1/.zelvio-unzip-%2-%3")
                         .arg(folder, QString::number(::getpid()),
                              QString::number(counter.fetch_add(1)));
            m_fd = ::open(QFile::encodeName(m_path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
        // errno is read straight after the last failed open; 0 means the file exists and this
        // object owns it.
        m_error = m_fd < 0 ? errno : 0;
        m_created = m_fd >= 0;
    }
    // Deletes the temporary file unless commit() renamed it, so every early continue in extract()
    // leaves nothing behind.
    ~PartFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_created && !m_kept)
            ::unlink(QFile::encodeName(m_path).constData());
    }
    int error() const { return m_error; }
    // write() may take fewer bytes than asked, so it loops; EINTR is retried and any other error
    // is kept for error().
    bool write(const char *data, qint64 size)
    {
        while (size > 0) {
            const ssize_t n = ::write(m_fd, data, size_t(size));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                m_error = errno;
                return false;
            }
            data += n;
            size -= n;
        }
        return true;
    }
    // Closes the file and renames it to `target` unless that name exists. 0 or the errno.
    int commit(const QString &target)
    {
        const int closed = ::close(m_fd);
        // Marked closed before the result is checked, so the destructor never closes the
        // descriptor a second time.
        m_fd = -1;
        if (closed != 0)
            return errno;
        const int error = renameNoReplace(m_path, target);
        // Set only on success, so after a failed rename the destructor still unlinks the temporary
        // file.
        m_kept = error == 0;
        return error;
    }

private:
    QString m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_created = false;
    bool m_kept = false;
};

} // namespace

// Worked cases: "C:\x" is refused by the drive check; "a\..\..\b" becomes "a/../../b", cleans to
// "../b" and is refused.
QString ZipExtractor::safeRelativePath(const QString &name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A leading slash is absolute; an empty or missing name also ends here.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return QString();
    if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter())
        return QString();
    // ".." is taken by name, before any link is followed: "a/b/../ok.mid" is "a/ok.mid".
    const QString clean = QDir::cleanPath(path);
    // cleanPath still leaves "." for "./", and ".." or a leading "../" when a name climbs above
    // its start; all of these are refused.
    if (clean.isEmpty() || clean == QLatin1String(".") || clean == QLatin1String("..") ||
        clean.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(clean))
        return QString();
    return clean;
}

ZipExtractor::Result ZipExtractor::extract(const QString &archivePath, const QString &folder,
                                           const std::atomic<bool> *cancel,
                                           const Progress &progress) const
{
    Result result;
    Archive archive;
    int code = 0;
    archive.zip = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code);
    if (!archive.zip) {
        result.archiveError = zipErrorText(code);
        return result;
    }
    const zip_int64_t count = zip_get_num_entries(archive.zip, 0);
    if (count > m_limits.entries) {
        result.archiveError = QStringLiteral("more than %1 entries").arg(m_limits.entries);
        return result;
    }
    qint64 declared = 0;
    // Sums the sizes the archive declares; an entry whose stat fails adds nothing here and is
    // refused in the second pass.
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive.zip, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
            declared += qint64(st.size);
    }
    if (declared > m_limits.archiveBytes) {
        result.archiveError =
            QStringLiteral("more than %1 MiB of data").arg(m_limits.archiveBytes >> 20);
        return result;
    }

    // The cleaned form is used both for FolderMaker and for building targets, so the prefix length
    // FolderMaker strips matches exactly.
    const QString root = QDir::cleanPath(folder);
    FolderMaker folders(root);
    QByteArray buffer(BufferBytes, Qt::Uninitialized);
    for (zip_int64_t i = 0; i < count; ++i) {
        // Read before each entry; files already written stay in place after a cancel.
        if (cancel && cancel->load()) {
            result.cancelled = true;
            break;
        }
        // Called before entry i, so `done` counts the entries already handled.
        if (progress)
            progress(i, count);
        const zip_uint64_t index = zip_uint64_t(i);
        const char *rawName = zip_get_name(archive.zip, index, ZIP_FL_ENC_GUESS);
        // A missing name becomes empty, which safeRelativePath refuses as Outside.
        const QString name = rawName ? QString::fromUtf8(rawName) : QString();
        auto problem = [&](Problem::Kind kind, const QString &reason = QString()) {
            result.problems.append({kind, name, reason});
        };
        const QString relative = safeRelativePath(name);
        if (relative.isEmpty()) {
            problem(Problem::Outside);
            continue;
        }
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(archive.zip, index, 0, &system, &attributes);
        // Only Unix-made entries carry a mode, in the high 16 bits of the external attributes; for
        // others the mode is 0 and none of the type checks below match.
        const mode_t mode = system == ZIP_OPSYS_UNIX ? mode_t(attributes >> 16) : 0;
        if (S_ISLNK(mode)) {
            problem(Problem::Link);
            continue;
        }
        if (S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode)) {
            problem(Problem::Device);
            continue;
        }
        const QString target = root + QLatin1Char('/') + relative;
        // A name ending in a slash or backslash is a folder even without a Unix mode.
        const bool isFolder =
            name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\')) || S_ISDIR(mode);
        if (isFolder) {
            if (!folders.ensure(target))
                problem(Problem::Outside);
            continue;
        }
        zip_stat_t st;
        if (zip_stat_index(archive.zip, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
            problem(Problem::Failed, zipErrorText(zip_error_code_zip(zip_get_error(archive.zip))));
            continue;
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            problem(Problem::Encrypted);
            continue;
        }
        // Checked against the declared size; the read loop below holds the entry to that same
        // size.
        if (qint64(st.size) > m_limits.entryBytes) {
            problem(Problem::Failed,
                    QStringLiteral("larger than %1 MiB").arg(m_limits.entryBytes >> 20));
            continue;
        }
        // For a top-level entry the parent is the root itself, which ensure() accepts without a
        // walk.
        const QString parent = QFileInfo(target).path();
        if (!folders.ensure(parent)) {
            problem(Problem::Outside);
            continue;
        }
        struct stat existing;
        // lstat does not follow links, so even a dangling link at the target counts as existing.
        if (::lstat(QFile::encodeName(target).constData(), &existing) == 0) {
            problem(Problem::Exists);
            continue;
        }

        zip_file_t *file = zip_fopen_index(archive.zip, index, 0);
        if (!file) {
            problem(Problem::Failed, zipErrorText(zip_error_code_zip(zip_get_error(archive.zip))));
            continue;
        }
        // Created in the target's own folder so the final rename stays inside one file system.
        PartFile part(parent);
        QString failure;
        if (part.error())
            failure = QString::fromLocal8Bit(std::strerror(part.error()));
        const qint64 size = qint64(st.size);
        qint64 written = 0;
        while (failure.isEmpty()) {
            // Ask for one byte past the declared size: more data than declared is an error.
            const qint64 want = std::min<qint64>(BufferBytes, size - written + 1);
            const zip_int64_t n = zip_fread(file, buffer.data(), zip_uint64_t(want));
            if (n < 0) {
                failure = QString::fromLocal8Bit(zip_file_strerror(file));
                break;
            }
            // 0 means the entry's data has ended.
            if (n == 0)
                break;
            if (written + n > size) {
                failure = QStringLiteral("more data than its declared size");
                break;
            }
            // A write failure sets `failure`, which ends the loop on its next test.
            if (!part.write(buffer.constData(), n))
                failure = QString::fromLocal8Bit(std::strerror(part.error()));
            written += n;
        }
        zip_fclose(file);
        // Catches an entry whose data ended before its declared size.
        if (failure.isEmpty() && written != size)
            failure = QStringLiteral("less data than its declared size");
        if (!failure.isEmpty()) {
            problem(Problem::Failed, failure);
            continue;
        }
        const int error = part.commit(target);
        // EEXIST means a file of that name appeared after the lstat check; the temporary file is
        // then removed by PartFile.
        if (error == EEXIST)
            problem(Problem::Exists);
        else if (error != 0)
            problem(Problem::Failed, QString::fromLocal8Bit(std::strerror(error)));
        else
            ++result.extracted;
    }
    // The closing call reports every entry as done, but not after a cancel.
    if (progress && !result.cancelled)
        progress(count, count);
    return result;
}
