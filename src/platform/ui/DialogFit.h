#pragma once

#include <QObject>
#include <QRect>

class QDialog;
class QWidget;

// Every dialog opens on the screen of the window that opens it, centred over that window and
// inside the screen's available area (the desktop's panels left out). At its first show a dialog
// larger than that area is made smaller; where its contents cannot shrink they scroll, with its
// row of buttons (OK, Apply, Cancel) kept in sight below them, and the pages of a tab widget
// scroll each under its tabs.
namespace DialogFit {

// The room a window may take on its screen: the available area less a margin for its frame.
QRect screenRoom(const QWidget &window);

// Moves `window` back inside its screen's room where it lies partly outside it.
void keepOnScreen(QWidget &window);

// Fits `dialog` into the room of its opener's screen and places it there; once in a dialog's
// life, later calls do nothing. A dialog the code placed keeps its place as far as its screen
// allows.
void fit(QDialog &dialog);

// Fits `dialog` again where, shown and fitted, it grew past its screen's room: no larger than the
// room, moved inside it as little as it takes.
void fitAgain(QDialog &dialog);

// Places a dialog again after its size changed: centred over its opener within the room, or,
// when the code placed it, as far inside its screen's room as needed.
void place(QDialog &dialog);

// Fits `window`, a window that is not a dialog, as fit() fits a dialog, and places it at the
// top of the room, centred across it.
void fitAtTop(QWidget &window);

} // namespace DialogFit

// While it lives, fits each dialog of the application as the dialog first shows, and again each
// time it grows past its screen's room.
class DialogFitter : public QObject {
public:
    DialogFitter();
    ~DialogFitter() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
