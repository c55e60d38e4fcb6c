#include "platform/AppFolder.h"

#include "platform/NewFileMode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace AppFolder {
namespace {

QString g_path;

QString withSlash(QString p)
{
    if (!p.endsWith('/'))
        p += '/';
    return p;
}

} // namespace

QString resolve()
{
    QString p = qEnvironmentVariable("ZELVIO_HOME");
    if (p.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        if (base.isEmpty())
            base = QDir::homePath() + "/.local/share";
        p = withSlash(base) + "zelvio";
    }
    g_path = withSlash(QDir::cleanPath(p));
    QDir().mkpath(g_path);
    return g_path;
}

QString path()
{
    if (g_path.isEmpty())
        resolve();
    return g_path;
}

QString dataFolder()
{
    QString over = qEnvironmentVariable("ZELVIO_DATA");
    if (!over.isEmpty())
        return withSlash(over);
    QString exeDir = QCoreApplication::applicationDirPath();
    return withSlash(QDir::cleanPath(exeDir + "/../share/zelvio"));
}

namespace {

// Copies what `target` lacks of `source`, sub-folders too; `prefix` is the path of `source`
// below the seed folder. A file or folder of the same name in any letter case is the user's
// and stays as it is.
void seedFolder(const QDir &source, const QString &target, const QString &prefix,
                QStringList &copied)
{
    const QStringList names = source.entryList(QDir::Files, QDir::Name);
    for (const QString &name : names) {
        if (QFileInfo::exists(findFile(target, name)))
            continue;
        if (QFile::copy(source.filePath(name), target + name)) {
            // Seeds come from a read-only install; the user's copy must be writable.
            QFile::setPermissions(target + name, newFilePermissions());
            copied << prefix + name;
        }
    }
    const QStringList folders = source.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : folders) {
        const QString existing = findFile(target, name);
        const QFileInfo info(existing);
        if (info.exists() && !info.isDir())
            continue;
        if (!info.exists() && !QDir().mkpath(existing))
            continue;
        seedFolder(QDir(source.filePath(name)), withSlash(existing), prefix + name + '/', copied);
    }
}

} // namespace

QStringList seed()
{
    QStringList copied;
    seedFolder(QDir(dataFolder() + "seed"), path(), QString(), copied);
    return copied;
}

QString findFile(const QString &folder, const QString &name)
{
    QString dir = withSlash(folder);
    if (QFileInfo::exists(dir + name))
        return dir + name;
    const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir + entry;
    }
    return dir + name;
}

QString settingsFile()
{
    return findFile(path(), "ZELVIO.INI");
}

} // namespace AppFolder
