#pragma once

#include <QMdiSubWindow>

#include <functional>

class QCloseEvent;
class QMdiArea;

// Accepts `event` while the program is closing and ignores it otherwise: the close box of a
// window that lives as long as the program does nothing.
void closeOnlyWithProgram(QCloseEvent *event);

// Pixels the sub-window holding `contents` adds to its height: its title bar and lower frame
// (its contents margins). 0 for contents outside a sub-window.
int subWindowFrameHeight(const QWidget &contents);

// A child window of the main frame that closes only with the program, or when `mayClose`
// (if set) says so.
class PermanentSubWindow : public QMdiSubWindow {
public:
    std::function<bool()> mayClose;

    // Puts `contents` in a new permanent sub-window of `area` with `caption`, sized in twips.
    static PermanentSubWindow *add(QMdiArea *area, QWidget *contents, const QString &caption,
                                   double widthTwips, double heightTwips);

protected:
    void closeEvent(QCloseEvent *event) override;
};
