#pragma once

#include <QString>

// Renames `from` to `to` unless `to` exists, in one step. Returns 0 or the errno (EEXIST when
// the name is taken).
int renameNoReplace(const QString &from, const QString &to);

// Renames `from` over `to`, replacing it in one step. Returns 0 or the errno.
int renameReplacing(const QString &from, const QString &to);
