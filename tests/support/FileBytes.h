#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The bytes of the file at `path`; "<missing>" when it cannot be read, so that a missing file
// never passes for an empty one.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
