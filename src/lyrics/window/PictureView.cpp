/*
 * Ties a LyricPicture to a widget both ways. Picture changes repaint the widget or show and hide
 * it, and widget resizes resize the picture before the owner's onResized runs.
 */
#include "lyrics/window/PictureView.h"

#include "lyrics/surface/LyricPicture.h"

#include <QPainter>

PictureView::PictureView(LyricPicture &picture, QWidget *parent)
    : QWidget(parent), m_picture(picture)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The picture keeps callbacks that capture this view, so they must not fire after the view is
    // destroyed.
    picture.onChanged = [this] { update(); };
    picture.onVisibleChanged = [this](bool visible) { setVisible(visible); };
}

void PictureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_picture.image().isNull())
        painter.drawImage(0, 0, m_picture.image());
}

void PictureView::resizeEvent(QResizeEvent *)
{
    // The picture is resized first, so onResized redraws into the new size.
    m_picture.resizePixels(width(), height());
    if (onResized)
        onResized();
}

void PictureView::mouseDoubleClickEvent(QMouseEvent *)
{
    if (onDoubleClicked)
        onDoubleClicked();
}
