/*
 * Connects the booking queue model to the library window's booking grid, buttons and play-list
 * box. A booking can come from a path, the database grid's current row, the selected file in the
 * file list, or files dropped on the grid. Each is checked against the play-list file format and
 * against booked titles before it is appended. Playing a booking removes it first. When the count
 * falls to zero, queueEmptied turns booking mode off, hides the queue controls and resizes the
 * window. Keys and drops reach the grid through an event filter on the grid and its viewport, and
 * play lists are read from and saved to the service folder.
 */
#include "library/BookingQueuePanel.h"

#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/neighbours/LyricsServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/SharedState.h"
#include "library/PlayListFile.h"
#include "library/PlayRow.h"
#include "library/SongFields.h"
#include "library/frmDataGrid.h"
#include "platform/ui/Beeper.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QUrl>

namespace {

// Passed to the main frame's popup handler when a drag from the file list is dropped on the grid.
constexpr int SongPopupAddToPlayList = 50; // the main window's song popup item
// Positions in the ShortCuts string that ShortcutKey reads for the key and tempo letters.
constexpr int KeyLetterPosition = 13;
constexpr int TempoLetterPosition = 12;
// InitPrenGrid divides these by TwipsPerPixel; a 0 hides the column, and column 6 is not covered.
constexpr int ColumnWidths[] = {255, 1590, 300, 330, 0, 0}; // twips, columns 0..5

QString message(int number)
{
    return GetMessageText(number);
}

void ShowSongScreen()
{
    // The lyrics neighbour may be absent, in which case nothing is shown.
    if (LyricsServices *lyrics = neighbours().lyrics)
        lyrics->ShowSongScreen();
}

void setPanel(int panel, const QString &text)
{
    if (MainFrame *frame = neighbours().frame)
        frame->setPanelText(panel, text);
}

bool focusStaysPut()
{
    // In these two states the focus is not moved back to a library list after a booking.
    return coreState().BookingFromCommandLine || sharedState().lyrics.LyricFullScreen;
}

void showError(const QString &text)
{
    MessageBoxes::instance().show(
        MessageBoxes::Box{text, QString(), MessageBoxes::Exclamation, MessageBoxes::Ok, true});
}

} // namespace

BookingQueuePanel::BookingQueuePanel(frmDataGrid &window, const DisplaySettings &display)
    : QObject(&window), m_window(window), m_display(display)
{
    // The grid is read-only with whole-row single selection; the filter goes on both the grid,
    // which gets key presses, and its viewport, which gets drag events.
    QTableView *grid = m_window.grdPren;
    grid->setModel(&m_queue);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->setAcceptDrops(true);
    grid->viewport()->setAcceptDrops(true);
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);

    connect(grid, &QTableView::doubleClicked, this, [this] { grdPren_DblClick(); });
    connect(m_window.chkBooking, &QCheckBox::clicked, this, [this] { chkBooking_Click(); });
    connect(m_window.cmdPrenUp, &QPushButton::clicked, this, [this] { cmdPrenUp_Click(); });
    connect(m_window.cmdPrenDown, &QPushButton::clicked, this, [this] { cmdPrenDown_Click(); });
    connect(m_window.cmdClearPlayList, &QPushButton::clicked, this,
            [this] { cmdClearPlayList_Click(); });
    connect(m_window.cmdSalvaPlayList, &QPushButton::clicked, this,
            [this] { cmdSalvaPlayList_Click(); });
    connect(m_window.cmbPlayList, &QComboBox::activated, this, [this] { cmbPlayList_Click(); });
    // The queue controls stay hidden until the first booking.
    showQueueControls(false);
}

void BookingQueuePanel::InitPrenGrid()
{
    // The title header is set before the reset so the title column shows the localized text.
    m_queue.setTitleHeader(message(1070));
    m_queue.InitPrenGrid();
    QTableView *grid = m_window.grdPren;
    // Only columns 0..5 are sized or hidden here.
    for (int column = 0; column < 6; ++column) {
        grid->setColumnHidden(column, ColumnWidths[column] == 0);
        if (ColumnWidths[column] > 0)
            grid->setColumnWidth(column, ColumnWidths[column] / TwipsPerPixel);
    }
}

int BookingQueuePanel::currentSlot() const
{
    const QModelIndex current = m_window.grdPren->currentIndex();
    // The 0-based model row becomes a slot; 0 means no current row.
    return current.isValid() ? current.row() + 1 : 0;
}

void BookingQueuePanel::setCurrentSlot(int slot)
{
    // The title cell is made current so the row is selected and scrolled into view.
    const QModelIndex index = m_queue.index(slot - 1, BookingQueue::Title);
    m_window.grdPren->setCurrentIndex(index);
    m_window.grdPren->scrollTo(index);
}

// ---- booking ----

// A booking the play-list format cannot hold (a TAB or another control character in a cell)
// would be lost at the next load: it is refused at once, naming the file.
bool BookingQueuePanel::fitsPlayList(const BookingQueue::Row &cells)
{
    // Every column is checked; the first failing cell stops the check with one message.
    for (int column = 0; column < BookingQueue::Columns; ++column) {
        if (PlayListFile::fitsCell(cells[column], column))
            continue;
        // The booking is named by its file, or by its title when it has no file.
        const QString name = cells[BookingQueue::File].isEmpty() ? cells[BookingQueue::Title]
                                                                 : cells[BookingQueue::File];
        showError(GetMessageText(MessageNumber::NameNotBookable).arg(name));
        return false;
    }
    return true;
}

bool BookingQueuePanel::BookSong(bool fromPath, const QString &path)
{
    // A full queue beeps and returns false, which ends the loop over dropped files.
    if (m_queue.QueueCount() >= BookingQueue::Slots) {
        Beeper::instance().beep();
        return false;
    }
    // The view option decides where a booking comes from when no path is given.
    const bool databaseView = m_window.optDBFile->isChecked();
    BookingQueue::Row cells;
    if (fromPath) {
        cells[BookingQueue::Title] = FileNameOfPathL(path);
        cells[BookingQueue::File] = path;
    } else if (databaseView) {
        const QModelIndex current = m_window.grdDataGrid->currentIndex();
        // Without a current row in the database grid nothing is booked.
        if (!current.isValid())
            return false;
        // A database booking also takes the row's key, tempo, melody and muted fields.
        const RowSong song = songFromRow(m_window.Data1().model(), current.row());
        cells[BookingQueue::Title] = song.title;
        cells[BookingQueue::File] = song.file;
        const SongTableModel &model = m_window.Data1().model();
        cells[BookingQueue::Key] = model.fieldText(current.row(), SongField::Trans);
        cells[BookingQueue::Tempo] = model.fieldText(current.row(), SongField::Tempo);
        cells[BookingQueue::Melody] = model.fieldText(current.row(), SongField::Mel);
        cells[BookingQueue::Muted] = model.fieldText(current.row(), SongField::Muted);
    } else {
        QTreeWidgetItem *item = m_window.ListView1->currentItem();
        // An unselected item gives an empty name, which is refused further down.
        const QString name = item && item->isSelected() ? item->text(0) : QString();
        cells[BookingQueue::Title] = name;
        cells[BookingQueue::File] = AddBackslash(sharedState().library.CurrentFolder) + name;
    }

    // Returning true lets a drop of several files go on with the rest.
    if (!fitsPlayList(cells))
        return true; // refused with its message; the names after it are still booked

    // Titles are compared exactly; answering No books nothing but still returns true.
    const int duplicate = m_queue.findTitle(cells[BookingQueue::Title]);
    if (duplicate > 0 && !askDuplicate(cells[BookingQueue::Title], duplicate))
        return true;
    // Only a file-list booking with no name is refused this way; path and database bookings may
    // have an empty title.
    if (!fromPath && !databaseView && cells[BookingQueue::Title].isEmpty())
        return false;

    const int slot = m_queue.book(cells);
    m_window.chkBooking->setEnabled(true);
    m_window.cmdPrenDown->setEnabled(true);
    m_window.cmdPrenUp->setEnabled(true);
    // setChecked does not emit clicked, so the handler is called directly to update the label and
    // the song screen.
    if (slot == 1) {
        m_window.chkBooking->setChecked(true);
        chkBooking_Click();
    }
    setCurrentSlot(slot);
    // The first booking shows the queue controls, resizes the window and fills the play-list box.
    if (slot == 1) {
        showQueueControls(true);
        m_window.Form_Resize();
        ShowSongScreen();
        refillPlayLists();
    }
    // Focus returns to the file list or the database grid, whichever supplied the booking.
    if (!focusStaysPut())
        focusLibraryList(!databaseView);
    return true;
}

bool BookingQueuePanel::askDuplicate(const QString &title, int slot)
{
    MessageBoxes::Box box;
    // The message shows the title in brackets, then the slot of the earlier booking, then the
    // question.
    box.text = QLatin1Char('(') + title + QStringLiteral(")\r\n") +
               message(MessageNumber::SongAlreadyBooked).arg(slot) + QLatin1Char('\r') +
               message(566);
    box.icon = MessageBoxes::Question;
    box.buttons = MessageBoxes::YesNo;
    box.foreground = true;
    box.defaultButton = MessageBoxes::No;
    const auto answer = MessageBoxes::instance().show(box);
    // Focus goes back to whichever list is visible after the message box.
    focusLibraryList(!m_window.picFiles->isHidden());
    return answer == MessageBoxes::Yes;
}

void BookingQueuePanel::focusLibraryList(bool fileList)
{
    if (fileList)
        m_window.ListView1->setFocus();
    else
        m_window.grdDataGrid->setFocus();
}

// ---- playing and removing ----

void BookingQueuePanel::PlayBooking(int n)
{
    // Slots without a booking are ignored.
    if (n < 1 || n > m_queue.QueueCount())
        return;
    // The booking is copied before removal because RemoveBooking moves later bookings into this
    // slot.
    const BookingQueue::Row booking = m_queue.row(n);
    SongRequest song;
    song.origin = SongRequest::Origin::Booking;
    song.file = booking[BookingQueue::File];
    song.title = booking[BookingQueue::Title];
    song.transpose = songParameterValue(booking[BookingQueue::Key]);
    song.tempo = songParameterValue(booking[BookingQueue::Tempo]);
    song.melodyChannel = songParameterValue(booking[BookingQueue::Melody]);
    song.mutedChannels = booking[BookingQueue::Muted];
    // The slot is selected before the removal, so after the shift it holds the next booking.
    setCurrentSlot(n);
    RemoveBooking(n, n);
    // A booking whose file has gone is dropped.
    playSongOrReportMissing(song);
}

void BookingQueuePanel::RemoveBooking(int first, int last)
{
    m_queue.RemoveBooking(first, last);
    // This covers emptying by playing or by deleting the last booking.
    if (m_queue.QueueCount() == 0)
        queueEmptied(false);
}

void BookingQueuePanel::queueEmptied(bool byClearButton)
{
    // The handler is called directly because setChecked does not emit clicked.
    m_window.chkBooking->setChecked(false);
    chkBooking_Click();
    m_window.chkBooking->setEnabled(false);
    // The player is told only when that neighbour is present.
    if (PlayerServices *p = neighbours().player)
        p->setValue(PlayerServices::chKAll, 0);
    showQueueControls(false);
    // Only the clear button resets the grid and its headers; after a removal the slots are already
    // cleared.
    if (byClearButton) {
        m_queue.clear();
        InitPrenGrid();
    }
    m_window.Form_Resize();
    // Forces a repaint of the database grid after the layout change.
    m_window.grdDataGrid->viewport()->update();
    if (!focusStaysPut())
        focusLibraryList(!m_window.optDBFile->isChecked());
}

void BookingQueuePanel::cmdClearPlayList_Click()
{
    m_queue.clear();
    queueEmptied(true);
}

void BookingQueuePanel::showQueueControls(bool shown)
{
    // All six queue controls are shown or hidden together.
    for (QWidget *w :
         {static_cast<QWidget *>(m_window.chkBooking), static_cast<QWidget *>(m_window.cmdPrenUp),
          static_cast<QWidget *>(m_window.cmdPrenDown),
          static_cast<QWidget *>(m_window.cmdSalvaPlayList),
          static_cast<QWidget *>(m_window.cmbPlayList), static_cast<QWidget *>(m_window.grdPren)})
        w->setVisible(shown);
}

void BookingQueuePanel::chkBooking_Click()
{
    // The label text switches between two messages to match the check state.
    m_window.chkBooking->setText(message(m_window.chkBooking->isChecked() ? 1107 : 1063));
    ShowSongScreen();
}

// ---- moving and stepping ----

void BookingQueuePanel::cmdPrenDown_Click()
{
    // The booking is moved in the current slot and the selection follows it, e.g. slot 3 moved
    // down leaves slot 4 current.
    m_window.grdPren->setFocus();
    const int r = currentSlot();
    // It beeps when the move is refused: at either end or with no booking under the cursor.
    if (!m_queue.moveDown(r)) {
        Beeper::instance().beep();
        return;
    }
    setCurrentSlot(r + 1);
}

void BookingQueuePanel::cmdPrenUp_Click()
{
    m_window.grdPren->setFocus();
    const int r = currentSlot();
    if (!m_queue.moveUp(r)) {
        Beeper::instance().beep();
        return;
    }
    setCurrentSlot(r - 1);
}

bool BookingQueuePanel::grdPren_KeyPress(QChar c)
{
    const int r = currentSlot();
    // The letter is matched regardless of case; the case picks the direction, upper case stepping
    // up and lower case stepping down.
    const QString upper = QString(c).toUpper();
    const QString &shortCuts = m_display.ShortCuts;
    const bool keyLetter = upper == ShortcutKey(shortCuts, KeyLetterPosition);
    const bool tempoLetter = !keyLetter && upper == ShortcutKey(shortCuts, TempoLetterPosition);
    // Returning false lets other keys go on to the grid's default handling.
    if (!keyLetter && !tempoLetter)
        return false;
    // A matched letter is consumed even when the cursor is on no booking.
    if (r < 1 || r > m_queue.QueueCount())
        return true;
    const bool up = QString(c) == upper;
    if (keyLetter)
        m_queue.stepKey(r, up);
    else
        m_queue.stepTempo(r, up);
    return true;
}

void BookingQueuePanel::grdPren_DblClick()
{
    const int r = currentSlot();
    // A double-click plays the current booking and ignores empty slots.
    if (r >= 1 && r <= m_queue.QueueCount())
        PlayBooking(r);
}

// ---- drops ----

void BookingQueuePanel::grdPren_OLEDragDrop(const QMimeData *data)
{
    // A drop without URLs only beeps.
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    if (urls.isEmpty()) {
        Beeper::instance().beep();
        return;
    }
    for (const QUrl &url : urls) {
        // Non-local URLs and files that GetFileType rates 0 are skipped; the loop stops when
        // BookSong returns false.
        if (!url.isLocalFile())
            continue;
        const QString file = url.toLocalFile();
        if (GetFileType(file, false) == 0)
            continue;
        if (!BookSong(true, file))
            break;
    }
}

// Drags may come from the file tree itself or from its viewport.
bool BookingQueuePanel::fromFileList(const QObject *source) const
{
    QTreeWidget *list = m_window.ListView1;
    return source && (source == list || source == list->viewport());
}

void BookingQueuePanel::grdPren_DragDrop(const QObject *source)
{
    if (!fromFileList(source))
        return;
    // A drop from the file list runs the main window's add-to-play-list popup item.
    if (MainFrame *frame = neighbours().frame)
        frame->mnupData_Click(SongPopupAddToPlayList);
}

bool BookingQueuePanel::eventFilter(QObject *watched, QEvent *event)
{
    QTableView *grid = m_window.grdPren;
    // Delete removes the current booking and is consumed even when there is none.
    if (watched == grid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete) {
            const int r = currentSlot();
            if (r >= 1 && r <= m_queue.QueueCount())
                RemoveBooking(r, r);
            return true;
        }
        // Single-character keys go to grdPren_KeyPress; any key it does not claim falls through to
        // the base handler.
        if (key->text().size() == 1 && grdPren_KeyPress(key->text()[0]))
            return true;
    }
    if (watched == grid->viewport()) {
        // Drags from the file list, and files from outside the program.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDropEvent *>(event);
            const QObject *source = drag->source();
            // Only drags from the file list, or from outside the program carrying URLs, are
            // accepted.
            if (fromFileList(source) || (!source && drag->mimeData()->hasUrls())) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            // A drop with a source comes from inside the program; one without a source is treated
            // as an external file drop.
            if (drop->source())
                grdPren_DragDrop(drop->source());
            else
                grdPren_OLEDragDrop(drop->mimeData());
            drop->acceptProposedAction();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- play lists ----

void BookingQueuePanel::refillPlayLists()
{
    m_window.cmbPlayList->clear();
    // The box is refilled with the play-list names found in the service folder.
    m_window.cmbPlayList->addItems(PlayListFile::names(coreState().ServiceFolder));
}

void BookingQueuePanel::cmbPlayList_Click()
{
    const QString name = m_window.cmbPlayList->currentText();
    // An empty selection does nothing.
    if (name.isEmpty())
        return;
    const QString path = PlayListFile::fileOfName(coreState().ServiceFolder, name);
    const PlayListFile::ReadResult read = PlayListFile::read(path);
    if (!read.opened) {
        showError(message(MessageNumber::PlayListUnreadable)
                      .arg(QDir::toNativeSeparators(path), read.error));
        return;
    }
    // The lines that were read are loaded even when some lines were skipped; the skipped ones are
    // reported afterwards.
    m_queue.load(read.bookings);
    if (!read.skippedLines.isEmpty()) {
        showError(message(MessageNumber::PlayListLinesSkipped)
                      .arg(QDir::toNativeSeparators(path),
                           PlayListFile::describeLines(read.skippedLines)));
    }
}

void BookingQueuePanel::cmdSalvaPlayList_Click()
{
    LibraryDialogs::FileRequest request;
    request.title = message(1331);
    request.folder = coreState().ServiceFolder;
    request.filter = QStringLiteral("Karaoke Play List (*.KPL)");
    request.defaultSuffix = QStringLiteral("KPL");
    request.proposedName = m_window.cmbPlayList->currentText();
    QString chosen = m_window.dialogs().saveFile(request);
    if (chosen.isEmpty())
        return;
    // A name without an extension gets .KPL.
    if (GetExtension(chosen).isEmpty())
        chosen += QStringLiteral(".KPL");
    const QString name = PlayListFile::nameOfChosenFile(chosen);
    // A non-empty failure text means the file was not written, and the box is left unchanged.
    const QString failure = PlayListFile::write(chosen, m_queue, m_saveFileFactory);
    if (!failure.isEmpty()) {
        showError(message(MessageNumber::PlayListNotWritten)
                      .arg(QDir::toNativeSeparators(chosen), failure));
        return;
    }
    // Only lists in the play-list folder can be loaded by name.
    const bool inServiceFolder = QFileInfo(chosen).absoluteDir() == QDir(coreState().ServiceFolder);
    // The name is added only if the box does not already hold it with exactly the same case.
    if (inServiceFolder &&
        m_window.cmbPlayList->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        m_window.cmbPlayList->addItem(name);
}
