#pragma once

#include "library/BookingQueue.h"
#include "library/PlayListFile.h"

#include <QObject>

class DisplaySettings;
class frmDataGrid;
class QMimeData;

// The booking queue at the foot of the library window: the grid grdPren over BookingQueue,
// the switch chkBooking, the move buttons and the play-list controls. Booking takes the
// library's selection (the database row or the selected file) or a path; playing a booking
// hands it to the player and removes it.
class BookingQueuePanel : public QObject {
    Q_OBJECT
public:
    // The key and tempo letters come from `display`'s shortcuts.
    BookingQueuePanel(frmDataGrid &window, const DisplaySettings &display);

    BookingQueue &queue() { return m_queue; }
    // How play lists are written (tests simulate a failing disk).
    void setSaveFileFactory(PlayListFile::SaveFileFactory factory)
    {
        m_saveFileFactory = std::move(factory);
    }

    bool BookSong(bool fromPath, const QString &path);
    void PlayBooking(int n);
    void RemoveBooking(int first, int last);
    void InitPrenGrid();

    void chkBooking_Click();
    void cmdPrenUp_Click();
    void cmdPrenDown_Click();
    void cmdClearPlayList_Click();
    void grdPren_DblClick();
    // A key press on the queue: the key and tempo letters step the current booking.
    bool grdPren_KeyPress(QChar c);
    // Files dropped from the desktop (text/uri-list): each local file of a known type is
    // booked until a booking is refused.
    void grdPren_OLEDragDrop(const QMimeData *data);
    // A drag from inside the program: one from the file list books its selected files through
    // the song popup; other sources are ignored.
    void grdPren_DragDrop(const QObject *source);

    // Play lists.
    void refillPlayLists();
    void cmbPlayList_Click();
    void cmdSalvaPlayList_Click();

    // The booking grid's current slot (1-based), 0 when none.
    int currentSlot() const;
    void setCurrentSlot(int slot);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool fitsPlayList(const BookingQueue::Row &cells);
    void queueEmptied(bool byClearButton);
    void showQueueControls(bool shown);
    void focusLibraryList(bool byFolderPanel);
    bool askDuplicate(const QString &title, int slot);
    bool fromFileList(const QObject *source) const;

    frmDataGrid &m_window;
    const DisplaySettings &m_display;
    BookingQueue m_queue;
    PlayListFile::SaveFileFactory m_saveFileFactory;
};
