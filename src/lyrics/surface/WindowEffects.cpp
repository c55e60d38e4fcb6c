/*
 * Sets a window's stay-on-top flag and draws the about box's scan effect on a picture's image. The
 * effect is a fan of lines from one point, each in a source pixel's colour, painted column by
 * column. Closing lines in one colour then run along the bottom and down the right edge.
 */
#include "lyrics/surface/WindowEffects.h"

#include "lyrics/surface/KaraokeColors.h"
#include "lyrics/surface/LyricPicture.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>

void SetTopMost(QWidget *form, int flag)
{
    if (!form || (flag != -1 && flag != 0))
        return;
    form->setWindowFlag(Qt::WindowStaysOnTopHint, flag == -1);
    form->show(); // changing the flags hides a window
}

void PictureScanEffect(LyricPicture &form, const LyricPicture &picture, int X1, int Y1, int dx,
                       int dy, const QString &colour, const bool &abort)
{
    const QImage &source = picture.image();
    QImage &target = form.image();
    if (source.isNull() || target.isNull())
        return;
    // A colour text reads as its leading number, as a Long would take it.
    const QColor closing = colorFromWin(long(colour.trimmed().toLongLong()));
    const int width = source.width() - 1;
    const int height = source.height() - 1;
    const QPoint from(X1, Y1);
    for (int x = 0; x <= width; ++x) {
        // Pending events run before each column, so a click can set abort. A new painter is made
        // for each column and closed before the next processEvents.
        QCoreApplication::processEvents();
        if (abort)
            break;
        QPainter p(&target);
        for (int y = 0; y <= height; ++y) {
            p.setPen(QColor(source.pixel(x, y)));
            p.drawLine(from, QPoint(x + dx, y + dy));
        }
        p.setPen(closing);
        // After each column, a closing-colour line to the column's bottom pixel paints over the
        // last line drawn in the pixel's own colour.
        p.drawLine(from, QPoint(x + dx, height + dy));
    }
    // When abort is already set, the closing lines to the right edge are skipped altogether.
    for (int y = 0; y <= height && !abort; ++y) {
        QCoreApplication::processEvents();
        if (abort)
            break;
        QPainter p(&target);
        p.setPen(closing);
        p.drawLine(from, QPoint(width + dx, y + dy));
    }
    form.Refresh();
}
