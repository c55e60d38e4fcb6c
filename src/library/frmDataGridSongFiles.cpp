// The library window's buttons for the database's song-file utilities.
#include "library/frmDataGrid.h"

#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"

#include <QMenu>
#include <QPushButton>

// Pops up the main window's menu of MIDI-file utilities at the button; a choice runs the main
// window's handler.
void frmDataGrid::cmdLyric_Click()
{
    MainFrame *frame = neighbours().frame;
    QMenu *utilities = frame ? frame->menuNamed(QStringLiteral("UtilityDB")) : nullptr;
    if (utilities)
        utilities->popup(cmdLyric->mapToGlobal(QPoint(0, cmdLyric->height())));
}
