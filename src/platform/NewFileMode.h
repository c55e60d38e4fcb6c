#pragma once

#include <QFileDevice>

#include <sys/types.h>

// The permission bits a program's new file gets: 0666 less the process's umask. A file made
// through a temporary file (created 0600) and renamed into place for the host takes these, so
// it can be read as any other new file of theirs.
mode_t newFileMode();
QFileDevice::Permissions newFilePermissions();
