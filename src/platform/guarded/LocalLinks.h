#pragma once

#include <QByteArray>

// Where an absolute `path` leads once the symbolic links among its parts are followed, as far
// as they lie on local disks: a link is read from the folder that holds it, and a folder on a
// file system whose reads may stall (a server's share) could hold that read for good, so from
// the first part on such a file system the path stays as written. "." and ".." are resolved
// where the path is followed. A relative path is returned as it is.
QByteArray followLocalLinks(const QByteArray &path);
