/*
 * Runs the song popup's commands against the library window. Each call works out whether the
 * library shows the database grid or the folder list, finds the song or files that view has
 * selected, and drives the library through its neighbour services. The Info and Song Book items
 * read MIDI files themselves, and all other items pass the work to the library. The report source
 * behind Info can be replaced at run time, and the Print button of the chord window falls back to
 * the Song Book item here.
 */
#include "core/mainwindow/SongPopup.h"

#include "core/AppTitle.h"
#include "core/CoreState.h"
#include "core/LyricCounts.h"
#include "core/ZelFunct.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/ZipExtraction.h"
#include "core/mainwindow/WaitCursor.h"
#include "core/neighbours/ChordServices.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/SharedState.h"
#include "core/neighbours/SongRequest.h"
#include "platform/ui/MessageBoxes.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Command codes, as they arrive in the popup array's Index. Codes the switch does not name fall to
// its default branch and still end with the repaint.
enum Item {
    Play = 0,
    Find = 2,
    FindNext = 4,
    QuickSelect = 6,
    CopyTo = 10,
    MoveTo = 11,
    Delete = 20,
    Rename = 25,
    ExtractZip = 27,
    Cut = 30,
    Copy = 31,
    Paste = 32,
    AddToDatabase = 40,
    AddToPlayList = 50,
    Info = 90,
    SongBook = 93,
    Refresh = 99,
};

// Grid columns of the current row's song.
constexpr int NameColumn = 1;
// The Author column is read only to build the song book title "Name - Author".
constexpr int AuthorColumn = 2;
constexpr int FileColumn = 11;

// The file-type group that GetFileType reports for files the MIDI engine plays. Info and Song Book
// treat every other group as a media file.
constexpr int MidiEngineGroup = 1;
const QString CrLf = QStringLiteral("\r\n");

// An empty function until a test sets one, so songReportSource returns the built-in check.
SongReportSource g_reportSource;

bool databaseView(const LibraryServices &library)
{
    // The library's database view is option value 1, and any other value is the folder view.
    return library.optDBFile() == 1;
}

// The text of the file list's selected item ("" when none is selected).
QString selectedItemText(const LibraryServices &library)
{
    // List items are numbered from 1, so an item number of 0 or below means nothing is selected.
    const int item = library.ListView1SelectedItem();
    return item > 0 ? library.ListView1Text(item) : QString();
}

QString selectedItemPath(const LibraryServices &library)
{
    // The folder comes first with its trailing backslash, so a list text of "a.mid" becomes
    // "<folder>\a.mid". With nothing selected this is the bare folder.
    return AddBackslash(sharedState().library.CurrentFolder) + selectedItemText(library);
}

// The song the command acts on: the current grid row, or the list's selected file.
QString songPath(const LibraryServices &library)
{
    // The database view reads the file column of the grid's current row, and the folder view joins
    // the current folder to the selected list text.
    return databaseView(library) ? library.grdDataGridText(FileColumn) : selectedItemPath(library);
}

// Full paths of the file list's selected items, in list order.
QStringList selectedFiles(const LibraryServices &library)
{
    QStringList files;
    const QString folder = AddBackslash(sharedState().library.CurrentFolder);
    // Walks every list item from 1 to the count, so the result keeps the list's order and not the
    // order of selection.
    for (int item = 1; item <= library.ListView1Count(); ++item) {
        if (library.ListView1Selected(item))
            files << folder + library.ListView1Text(item);
    }
    return files;
}

// One selected song is booked as the library's selection; several files are booked in list
// order, those of a known type only, until the queue refuses one. Each path is booked whole,
// so blanks inside a path never split it.
void bookSelection(LibraryServices &library)
{
    // In the database view, and for a single selected file, the library books its own selection.
    // The false flag and the empty path ask for that.
    if (databaseView(library)) {
        library.BookSong(false, QString());
        return;
    }
    // With nothing selected in the folder view, files is empty and the loop below books nothing.
    const QStringList files = selectedFiles(library);
    if (files.size() == 1) {
        library.BookSong(false, QString());
        return;
    }
    for (const QString &file : files) {
        // A file of type 0 is skipped without stopping the loop. A refusal from BookSong ends it,
        // and the later files stay unbooked.
        if (GetFileType(file, false) == 0)
            continue;
        if (!library.BookSong(true, file))
            break;
    }
}

// The song's name for the target dialog: the grid's Name, or the file name without its
// extension (a name without one stays whole).
QString songName(const LibraryServices &library)
{
    if (databaseView(library))
        return library.grdDataGridText(NameColumn);
    // The name is the file name of the list text, so the dialog never gets the folder part.
    const QString name = FileNameOfPath(selectedItemText(library));
    const QString ext = GetExtension(name);
    // The cut removes the extension and the one character before it, the dot. For "a.b.kar" this
    // leaves "a.b".
    return ext.isEmpty() ? name : name.left(name.size() - ext.size() - 1);
}

void copyOrMoveTo(LibraryServices &library, bool move)
{
    // The view is read before the copy or move, because the library may change as it runs.
    const bool fileView = !databaseView(library);
    library.CopyOrMoveFilesTo(songPath(library), songName(library), move);
    // Only a move in the folder view refills the list, since moved files leave the current folder.
    // A copy leaves the list as it was.
    if (move && fileView) {
        library.FillFileList();
        library.ListView1_SetFocus();
    }
}

void deleteSongs(LibraryServices &library)
{
    if (databaseView(library)) {
        // The database view deletes only the current row's file. The true flag tells DeleteSongs
        // that the path is a single grid file.
        library.DeleteSongs(library.grdDataGridText(FileColumn), true);
        return;
    }
    // The folder view first gathers the selection into the core state's song list, and DeleteSongs
    // then reads that list.
    CollectSelectedSongs(false, false);
    library.DeleteSongs(coreState().SelectedSongList, false);
}

void paste(LibraryServices &library)
{
    const CoreState &core = coreState();
    // SelectionIsCut, set by the Cut item, turns the paste into a move. The list is refilled so
    // that the pasted files show.
    CopyOrMoveFile(core.SelectedSongList, sharedState().library.CurrentFolder, core.SelectionIsCut,
                   true, false);
    library.FillFileList();
}

void showBox(const QString &text, MessageBoxes::Icon icon)
{
    MessageBoxes::instance().show(text, QString::fromUtf8(AppTitle), icon, MessageBoxes::Ok, true);
}

// The lyric lines of a report "mmmmwwww": the meta lyric count, the word-box count, both when
// not zero; message 559 when the report is empty.
QString lyricLines(const QString &report)
{
    if (report.isEmpty())
        return GetMessageText(559, QString());
    QString text;
    // Each count is a fixed four-digit field. "00120003" gives 12 meta lyrics and 3 word boxes.
    const int meta = report.left(4).toInt();
    const int boxes = report.mid(4, 4).toInt();
    // The fields are compared as text with "0000", so a zero count adds no line. "00120000" yields
    // only the meta line: message 555, "12", message 556.
    if (report.left(4) != QLatin1String("0000"))
        text =
            GetMessageText(555, QString()) + QString::number(meta) + GetMessageText(556, QString());
    if (report.mid(4, 4) != QLatin1String("0000")) {
        // When both counts are present, their lines are joined by " and " on a line of its own.
        if (!text.isEmpty())
            text += CrLf + QStringLiteral(" and ") + CrLf;
        text += GetMessageText(557, QString()) + QString::number(boxes) +
                GetMessageText(558, QString());
    }
    return text;
}

void focusSongView(LibraryServices &library)
{
    if (databaseView(library))
        library.grdDataGrid_SetFocus();
    else
        library.ListView1_SetFocus();
}

// False when the command ends here, without the repaint (media files).
bool showInfo(LibraryServices &library)
{
    // A media file takes the player's info text, or "No Info" without a player, without a path or
    // when the text is empty. It returns before the focus step.
    const QString path = songPath(library);
    if (GetFileType(path, true) != MidiEngineGroup) {
        PlayerServices *player = neighbours().player;
        QString text = player && !path.isEmpty() ? player->ShowMP3Info(path) : QString();
        if (text.isEmpty())
            text = QStringLiteral("No Info");
        showBox(text, MessageBoxes::Information);
        return false;
    }
    SongReport report;
    {
        // The wait cursor lasts only while the report is read, so the message box opens with the
        // normal pointer.
        WaitCursor wait;
        report = songReportSource()(path);
    }
    // A report that starts with '!' carries an error text after that mark, and it shows as a
    // warning.
    if (report.text.startsWith(u'!')) {
        showBox(report.text.mid(1), MessageBoxes::Exclamation);
    } else {
        // The box lists the MIDI format after message 560, the track count after message 561, and
        // then the lyric lines.
        showBox(GetMessageText(560, QString()) + QString::number(report.header.format) + CrLf +
                    GetMessageText(561, QString()) + QString::number(report.header.tracks) + CrLf +
                    lyricLines(report.text),
                MessageBoxes::Information);
    }
    // Focus goes back to the grid or the list, whichever view is current.
    focusSongView(library);
    return true;
}

void printSongBook(LibraryServices &library)
{
    PlayerServices *player = neighbours().player;
    MixerServices *mixer = neighbours().mixer;
    // Without a mixer there is nothing to print with, and while the player loads its controls the
    // command does nothing.
    if (!mixer || (player && player->LoadingControls()))
        return;
    // The database title joins the trimmed Name and Author, for example "Song - Artist". The
    // folder title is the trimmed list text, extension included.
    SongRequest song;
    if (databaseView(library)) {
        song.file = library.grdDataGridText(FileColumn);
        song.title = library.grdDataGridText(NameColumn).trimmed() + QStringLiteral(" - ") +
                     library.grdDataGridText(AuthorColumn).trimmed();
    } else {
        song.file = selectedItemPath(library);
        song.title = selectedItemText(library).trimmed();
    }
    // A file outside the MIDI engine group prints nothing and leaves the chord window as it was.
    if (GetFileType(song.file, true) != MidiEngineGroup)
        return;
    if (!chordsShown()) {
        mixer->toggleChordWindow();
        // The chord window is shown before it prints.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // When the chords were hidden, the chord window is toggled to shown before this print, and the
    // code does not toggle it back.
    mixer->printSongBook(song);
}

// False when the command ends without the repaint.
bool runCommand(LibraryServices &library, int index)
{
    // The view is read once before the switch, and the branches use that value even if a command
    // changes the view.
    const bool dbView = databaseView(library);
    switch (index) {
    case Play:
        if (dbView)
            library.grdDataGrid_DblClick();
        else
            library.ListView1_DblClick();
        break;
    case Find:
        if (dbView)
            library.FindInColumn(QString());
        else
            library.FindInFolder(sharedState().library.CurrentFolder);
        break;
    case FindNext:
        library.FindNext();
        break;
    case QuickSelect:
        library.QuickSelect();
        break;
    case CopyTo:
    case MoveTo:
        copyOrMoveTo(library, index == MoveTo);
        break;
    case Delete:
        deleteSongs(library);
        break;
    case Rename:
        // Rename starts a label edit in the file list whatever view is current.
        library.ListView1_StartLabelEdit();
        break;
    case ExtractZip:
        // After the archives are extracted, the folder tree is reloaded at the current folder and
        // the file list is refilled, so new folders and files show.
        ExtractSelectedZips();
        library.ReloadTreeView(sharedState().library.CurrentFolder);
        library.FillFileList();
        break;
    case Cut:
    case Copy:
        // Cut and Copy only gather the selection. The Cut flag is what a later Paste reads as
        // SelectionIsCut.
        CollectSelectedSongs(false, index == Cut);
        break;
    case Paste:
        paste(library);
        break;
    case AddToDatabase:
        CollectSelectedSongs(false, false);
        // When nothing is selected, the command stops before the database and before the repaint.
        if (coreState().SelectedSongCount == 0)
            return false;
        library.AddFilesToDB();
        break;
    case AddToPlayList:
        bookSelection(library);
        break;
    case Info:
        // Info decides the repaint for itself. A media file returns false.
        return showInfo(library);
    case SongBook:
        printSongBook(library);
        break;
    case Refresh:
        if (dbView)
            library.cmdRefresh_Click();
        else
            library.FillFileList();
        break;
    default:
        break;
    }
    return true;
}

} // namespace

const SongReportSource &songReportSource()
{
    // The built-in source runs the lyric check first and then reads the header of the file that
    // check read last. Swapping the two steps would return the previous file's header.
    static const SongReportSource program = [](const QString &path) {
        SongReport report;
        report.text = MidiFileReport(path, true, true);
        report.header = lastCheckedHeader();
        return report;
    };
    // An empty custom function counts as unset, so setting an empty source restores the built-in
    // check.
    return g_reportSource ? g_reportSource : program;
}

void setSongReportSource(SongReportSource source)
{
    g_reportSource = std::move(source);
}

void SongPopupCommand(int index)
{
    // Without a library window, no command runs and no repaint happens.
    LibraryServices *library = neighbours().library;
    if (!library)
        return;
    if (runCommand(*library, index))
        library->picFiles_Refresh();
}

void PrintChordWindowSongBook()
{
    PlayerServices *player = neighbours().player;
    // Without a player, the request is empty, so the code goes on to the library's song.
    const SongRequest song = player ? player->currentSong() : SongRequest();
    // A song loaded in the player is printed as it is, without the MIDI check or the chord-window
    // step of item 93. Without a mixer nothing prints, and the library is not tried.
    if (!song.file.isEmpty()) {
        if (MixerServices *mixer = neighbours().mixer)
            mixer->printSongBook(song);
        return;
    }
    // While the player is loading controls nothing prints, and otherwise the library's current
    // song goes through the Song Book item.
    if (!player || !player->LoadingControls())
        SongPopupCommand(SongBook);
}
