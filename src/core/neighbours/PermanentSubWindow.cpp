/*
 * Keeps MDI children open until the program closes, unless a window's own close hook allows it,
 * and measures the frame a sub-window adds around its contents.
 */
#include "core/neighbours/PermanentSubWindow.h"

#include "core/CoreState.h"
#include "core/neighbours/WidgetWindow.h"

#include <QCloseEvent>
#include <QMdiArea>

void closeOnlyWithProgram(QCloseEvent *event)
{
    if (coreState().ProgramClosing)
        event->accept();
    else
        event->ignore();
}

int subWindowFrameHeight(const QWidget &contents)
{
    // qobject_cast gives null when the parent is not an MDI sub-window.
    const auto *sub = qobject_cast<const QMdiSubWindow *>(contents.parentWidget());
    if (!sub)
        return 0;
    const QMargins border = sub->contentsMargins();
    return border.top() + border.bottom();
}

PermanentSubWindow *PermanentSubWindow::add(QMdiArea *area, QWidget *contents,
                                            const QString &caption, double widthTwips,
                                            double heightTwips)
{
    auto *sub = new PermanentSubWindow;
    sub->setWindowTitle(caption);
    sub->setWidget(contents);
    // The area takes ownership of the sub-window; sizing follows adding, in pixels converted from
    // twips.
    area->addSubWindow(sub);
    sub->resize(WidgetWindow::toPixels(widthTwips), WidgetWindow::toPixels(heightTwips));
    return sub;
}

void PermanentSubWindow::closeEvent(QCloseEvent *event)
{
    // Without a hook, the program-closing rule decides; with one, its answer alone does.
    if (!mayClose)
        closeOnlyWithProgram(event);
    else if (mayClose())
        event->accept();
    else
        event->ignore();
}
