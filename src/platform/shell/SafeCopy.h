#pragma once

#include <QString>

// Copies the regular file `from` to `to` through a work file beside `to` whose name is unique
// and which is created exclusively, then renamed into place: no other file is removed or
// overwritten on the way, and a failed copy leaves nothing behind. With `replace` the rename
// takes the place of an existing `to`; without it an existing `to` stays (EEXIST). The copy
// gets the permission bits of `from`. Returns 0 or the errno of the failure.
int copyFileThroughWorkFile(const QString &from, const QString &to, bool replace);
