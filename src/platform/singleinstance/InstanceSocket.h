#pragma once

#include <QString>

// Where the program's copies of one user meet: the socket "zelvio-<uid>" in
// $XDG_RUNTIME_DIR when that is a folder of this user closed to others, or else in a 0700 folder
// of our own under the temporary folder. Empty when no safe folder can be had (a folder of that
// name that is not ours, or not private); `refusedFolder`, when given, then names that folder.
QString instanceSocketPath(QString *refusedFolder = nullptr);

// Makes `folder` a private folder of this user: created with mode 0700, or an existing
// real folder (not a link) that this user owns, set to 0700. False when it cannot be.
bool makePrivateFolder(const QString &folder);

// True when `folder` is a real folder (not a link) owned by this user, closed to others.
bool isPrivateFolder(const QString &folder);
