#include "core/mainwindow/SongPopup.h"

#include "core/ZelUtilities.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"

#include <QStringList>

namespace {

constexpr int QuickSelect = 6;
constexpr int AddToPlayList = 50;

// Full paths of the file list's selected items, in list order.
QStringList selectedFiles(const LibraryServices &library)
{
    QStringList files;
    const QString folder = AddBackslash(sharedState().library.CurrentFolder);
    for (int item = 1; item <= library.ListView1Count(); ++item) {
        if (library.ListView1Selected(item))
            files << folder + library.ListView1Text(item);
    }
    return files;
}

// One selected song is booked as the library's selection; several files are booked in list
// order, those of a known type only, until the queue refuses one.
void bookSelection(LibraryServices &library)
{
    if (library.optDBFile() == 1) {
        library.BookSong(false, QString());
        return;
    }
    const QStringList files = selectedFiles(library);
    if (files.size() == 1) {
        library.BookSong(false, QString());
        return;
    }
    for (const QString &file : files) {
        if (GetFileType(file, false) == 0)
            continue;
        if (!library.BookSong(true, file))
            break;
    }
}

} // namespace

void SongPopupCommand(int index)
{
    LibraryServices *library = neighbours().library;
    if (!library)
        return;
    switch (index) {
    case QuickSelect: // in both views of the library
        library->QuickSelect();
        break;
    case AddToPlayList:
        bookSelection(*library);
        break;
    default:
        break;
    }
    library->picFiles_Refresh();
}
