#include "library/DemoLibrary.h"

#include "core/SettingsNotice.h"
#include "library/DatabaseSettings.h"
#include "library/SongDb.h"
#include "library/SongFields.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/NewFileMode.h"

#include <QFile>
#include <QFileInfo>

namespace DemoLibrary {
namespace {

// Copies the built demo database to `target` with the Demo folder's path in front of its
// song files. The copy is made beside the target and renamed into place only when whole.
bool install(const QString &target)
{
    const QString source = AppFolder::dataFolder() + "demo/" + DatabaseFileName;
    const QString songs = AppFolder::findFile(AppFolder::path(), QStringLiteral("Demo"));
    if (!QFileInfo::exists(source) || !QFileInfo(songs).isDir())
        return false;

    const QString temp = target + ".new";
    QFile::remove(temp);
    bool placed = QFile::copy(source, temp);
    if (placed) {
        // The installed data is read-only; the user's database is not.
        QFile::setPermissions(temp, newFilePermissions());
        DbError error;
        std::unique_ptr<SongDb> db = SongDb::open(temp, error);
        placed = db && !db->placeSongFilesIn(songs + '/');
    }
    placed = placed && QFile::rename(temp, target);
    if (!placed) {
        QFile::remove(temp);
        qWarning("The demo song database could not be put into %s", qPrintable(target));
    }
    return placed;
}

} // namespace

bool seed(IniFile &settings)
{
    DatabaseSettings stored(settings);
    if (stored.hasDatabase())
        return false;
    const QString target = AppFolder::findFile(AppFolder::path(), DatabaseFileName);
    if (!QFileInfo::exists(target) && !install(target))
        return false;
    // The library window then opens on the grid of the demo songs, not on the folders.
    return noticeUnlessWritten(stored.writeDatabase(target, DefaultRecordSource(), true), settings);
}

} // namespace DemoLibrary
