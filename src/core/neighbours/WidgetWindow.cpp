/*
 * Maps the ChildWindow calls onto a QWidget held by a QPointer, so a destroyed widget reads as
 * absent. With no widget, the getters return 0 or Normal and the setters return false or do
 * nothing. Sizes and positions go out as pixels times TwipsPerPixel. They come in as twips divided
 * by that factor and rounded to the nearest pixel. Giving focus to an MDI sub-window activates it
 * in its area and passes the focus on to its contents.
 */
#include "core/neighbours/WidgetWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <cmath>

int WidgetWindow::toPixels(double twips)
{
    // lround rounds halves away from zero: at 15 twips per pixel, 22.5 twips gives 2 pixels and 7
    // twips gives 0.
    return int(std::lround(twips / TwipsPerPixel));
}

double WidgetWindow::left() const
{
    return m_widget ? m_widget->x() * TwipsPerPixel : 0;
}

double WidgetWindow::top() const
{
    return m_widget ? m_widget->y() * TwipsPerPixel : 0;
}

double WidgetWindow::width() const
{
    return m_widget ? m_widget->width() * TwipsPerPixel : 0;
}

double WidgetWindow::height() const
{
    return m_widget ? m_widget->height() * TwipsPerPixel : 0;
}

bool WidgetWindow::setLeft(double twips)
{
    if (!m_widget)
        return false;
    m_widget->move(toPixels(twips), m_widget->y());
    return true;
}

bool WidgetWindow::setTop(double twips)
{
    if (!m_widget)
        return false;
    m_widget->move(m_widget->x(), toPixels(twips));
    return true;
}

bool WidgetWindow::setWidth(double twips)
{
    // Negative sizes are refused; positions may be negative.
    if (!m_widget || twips < 0)
        return false;
    m_widget->resize(toPixels(twips), m_widget->height());
    return true;
}

bool WidgetWindow::setHeight(double twips)
{
    // Same rule as the width: no widget or a negative height is refused.
    if (!m_widget || twips < 0)
        return false;
    m_widget->resize(m_widget->width(), toPixels(twips));
    return true;
}

bool WidgetWindow::isVisible() const
{
    return m_widget && m_widget->isVisible();
}

void WidgetWindow::setVisible(bool visible)
{
    if (m_widget)
        m_widget->setVisible(visible);
}

void WidgetWindow::bringToFront()
{
    if (m_widget)
        m_widget->raise();
}

WindowState WidgetWindow::windowState() const
{
    if (!m_widget)
        return WindowState::Normal;
    if (m_widget->isMinimized())
        return WindowState::Minimized;
    if (m_widget->isMaximized())
        return WindowState::Maximized;
    return WindowState::Normal;
}

void WidgetWindow::setWindowState(WindowState state)
{
    if (!m_widget)
        return;
    // Only the minimized and maximized bits are replaced; every other state bit the widget has,
    // such as full screen, is kept.
    Qt::WindowStates s = m_widget->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == WindowState::Minimized)
        s |= Qt::WindowMinimized;
    else if (state == WindowState::Maximized)
        s |= Qt::WindowMaximized;
    m_widget->setWindowState(s);
}

void WidgetWindow::setFocus()
{
    if (!m_widget)
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(m_widget.data())) {
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        // The frame of a child window passes no key on to what it holds: the keys go to the
        // window itself, whose key handler knows the commands.
        if (QWidget *contents = sub->widget()) {
            contents->setFocus();
            return;
        }
    }
    m_widget->setFocus();
}
