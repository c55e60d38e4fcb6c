#pragma once

#include <QString>

// Copies the regular file `from` to `to` through a work file beside `to` whose name is unique
// and which is created exclusively, then renamed into place: no other file is removed or
// overwritten on the way, and a failed copy leaves nothing behind. With `replace` the rename
// takes the place of an existing `to`; without it an existing `to` stays (EEXIST). The copy
// gets the permission bits of `from`, or those of a new file (a file saved for the host out of
// the program's own work file). Returns 0 or the errno of the failure.
enum class CopyPermissions { OfSource, OfNewFile };
int copyFileThroughWorkFile(const QString &from, const QString &to, bool replace,
                            CopyPermissions permissions = CopyPermissions::OfSource);
