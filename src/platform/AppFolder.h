#pragma once

#include <QString>

// The program folder: settings, work files, catalogues the user adds. Resolved from
// $ZELVIO_HOME, else $XDG_DATA_HOME/zelvio/, else ~/.local/share/zelvio/. Always ends in "/".
// The read-only data folder is <exe dir>/../share/zelvio/ (also after `cmake --install`).
namespace AppFolder {

// Resolves the program folder from the environment and creates it when missing.
QString resolve();

// The program folder resolved by the last resolve() (resolves on first use).
QString path();

// The installed read-only data folder, ending in "/". $ZELVIO_DATA overrides it (tests).
QString dataFolder();

// Copies each file of the data folder's seed/ that the program folder lacks, files in its
// sub-folders too (seed/Demo/ fills AppFolder/Demo/). Never overwrites. Returns the paths
// copied, relative to the program folder.
QStringList seed();

// The path of `name` inside `folder`, matching an existing file without regard to case
// ("ZELVIO.INI" finds "Zelvio.ini"). When none exists, `folder` + `name` as given.
QString findFile(const QString &folder, const QString &name);

// The settings file: AppFolder's ZELVIO.INI in whatever case it exists.
QString settingsFile();

} // namespace AppFolder
