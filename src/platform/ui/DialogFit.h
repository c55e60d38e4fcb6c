#pragma once

#include <QObject>
#include <QRect>

class QDialog;
class QWidget;

// Every dialog opens inside its screen's available area (the desktop's panels left out). At its
// first show a dialog larger than that area is made smaller; where its contents cannot shrink
// they scroll, with its row of buttons (OK, Apply, Cancel) kept in sight below them, and the
// pages of a tab widget scroll each under its tabs.
namespace DialogFit {

// The room a window may take on its screen: the available area less a margin for its frame.
QRect screenRoom(const QWidget &window);

// Moves `window` back inside its screen's room where it lies partly outside it.
void keepOnScreen(QWidget &window);

// Fits `dialog` into its screen's room; once in a dialog's life, later calls do nothing.
void fit(QDialog &dialog);

} // namespace DialogFit

// While it lives, fits each dialog of the application as the dialog first shows.
class DialogFitter : public QObject {
public:
    DialogFitter();
    ~DialogFitter() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
