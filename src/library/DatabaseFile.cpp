#include "library/DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

DbError fileError(const QFileDevice &file)
{
    return {int(file.error()) ? int(file.error()) : int(QFileDevice::UnspecifiedError),
            file.errorString()};
}

bool copyBytes(const QString &templatePath, QFile &target, DbError &error)
{
    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly)) {
        error = fileError(source);
        return false;
    }
    const QByteArray bytes = source.readAll();
    if (target.write(bytes) != bytes.size() || !target.flush()) {
        error = fileError(target);
        return false;
    }
    return true;
}

} // namespace

DatabaseFile::DatabaseFile() : m_copy(copyBytes) {}

qint64 DatabaseFile::templateLength(const QString &templatePath)
{
    const QFileInfo info(templatePath);
    return info.isFile() ? info.size() : 0;
}

DbError DatabaseFile::create(const QString &templatePath, const QString &target)
{
    const QFileInfo targetInfo(target);
    QTemporaryFile copy(targetInfo.absolutePath() + QStringLiteral("/.zelvio-new-XXXXXX.zdb"));
    if (!copy.open())
        return fileError(copy);
    DbError error;
    if (!m_copy(templatePath, copy, error))
        return error.isError() ? error : fileError(copy);
    copy.close();
    copy.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    QFile old(target);
    const bool replacing = targetInfo.exists();
    // Qt's trash needs the user's data folder to exist; without it the file would be moved
    // to a "files" folder under the current directory instead.
    if (replacing)
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    if (replacing && !old.moveToTrash())
        return fileError(old);
    // From here the temporary file carries the database: it must not be removed.
    copy.setAutoRemove(false);
    if (!copy.rename(target)) {
        const DbError e = fileError(copy);
        QFile::remove(copy.fileName());
        if (replacing)
            QFile::rename(old.fileName(), target); // back from the trash
        return e;
    }
    return {};
}
