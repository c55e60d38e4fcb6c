#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// File names that are not UTF-8 text (a Latin-1 name from an old disk). Qt reads every file
// name as UTF-8: such a name becomes a text with U+FFFD in place of its odd bytes, which names
// no file any more, and Qt's folder listings leave the file out. These looks find them; they
// run here and now, so callers make them inside a guarded look.
namespace UndecodedNames {

// True when `name`, read as text and written back, is `name` again.
bool carried(const QByteArray &name);

// A regular file of a folder whose name is not carried.
struct File {
    QString name;    // as Qt reads it, with U+FFFD for the odd bytes
    QByteArray path; // the file's own path, byte for byte
};
// Those of `folder` (links followed), in the folder's order.
QList<File> filesIn(const QString &folder);

// True when `path` names nothing only because a name on its way was not UTF-8: the first
// part of it that is missing reads as an entry of the folder before it whose name is not.
bool lostOnTheWay(const QString &path);

} // namespace UndecodedNames
