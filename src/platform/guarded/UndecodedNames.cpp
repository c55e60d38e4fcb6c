/*
 * Finds file names whose bytes do not survive Qt's UTF-8 decoding, where carried() is the test:
 * decode, encode back, compare. filesIn keeps the regular files among a folder's failing entries,
 * with their raw byte paths. lostOnTheWay walks a text path with stat part by part, and at the
 * first missing part checks whether a failing entry of the folder before it decodes to that same
 * text.
 */
#include "platform/guarded/UndecodedNames.h"

#include <QFile>

#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace UndecodedNames {

namespace {

constexpr QChar Replacement(0xFFFD);

// The entries of `folder` whose names are not carried.
QList<QByteArray> undecodedEntries(const QByteArray &folder)
{
    QList<QByteArray> names;
    // closedir runs on every return; a folder that cannot be opened (missing, or no right to read
    // it) gives an empty list.
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.constData()), ::closedir);
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (!carried(name))
            names << name;
    }
    return names;
}

QByteArray withSlash(const QByteArray &folder)
{
    return folder.endsWith('/') ? folder : folder + '/';
}

} // namespace

bool carried(const QByteArray &name)
{
    return QFile::encodeName(QFile::decodeName(name)) == name;
}

QList<File> filesIn(const QString &folder)
{
    const QByteArray base = withSlash(QFile::encodeName(folder));
    QList<File> files;
    for (const QByteArray &name : undecodedEntries(base)) {
        struct stat info {};
        if (::stat((base + name).constData(), &info) == 0 && S_ISREG(info.st_mode))
            files.append({QFile::decodeName(name), base + name});
    }
    return files;
}

bool lostOnTheWay(const QString &path)
{
    // Only a text that holds the stand-in character can come from such a name.
    if (!path.contains(Replacement))
        return false;
    // A relative path starts from the working folder, so its first probe is "./" followed by the
    // first part.
    QByteArray folder = path.startsWith(QLatin1Char('/')) ? "/" : "./";
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QByteArray next = folder + QFile::encodeName(part);
        struct stat info {};
        if (::stat(next.constData(), &info) == 0) {
            folder = next + '/';
            continue;
        }
        // A missing part without U+FFFD is plainly missing: no undecoded entry could read as it.
        if (!part.contains(Replacement))
            return false;
        for (const QByteArray &name : undecodedEntries(folder)) {
            if (QFile::decodeName(name) == part)
                return true;
        }
        return false;
    }
    return false;
}

} // namespace UndecodedNames
