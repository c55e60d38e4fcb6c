#pragma once

#include <QMdiSubWindow>

#include <functional>

class QCloseEvent;
class QMdiArea;

// Accepts `event` while the program is closing and ignores it otherwise: the close box of a
// window that lives as long as the program does nothing.
void closeOnlyWithProgram(QCloseEvent *event);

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
