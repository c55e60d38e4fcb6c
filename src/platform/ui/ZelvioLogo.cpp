/*
 * Paints the logo once into a transparent 80 by 48 pixmap: a rounded card shading from blue to
 * dark blue, a yellow microphone at its left and the bold italic name beside it.
 */
#include "platform/ui/ZelvioLogo.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap ZelvioLogo()
{
    QPixmap logo(80, 48);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient back(0, 0, 0, 48);
    back.setColorAt(0, QColor(40, 60, 150));
    back.setColorAt(1, QColor(10, 20, 70));
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    // Set half a pixel in, so the antialiased edge of the 79 by 47 card stays inside the pixmap.
    p.drawRoundedRect(QRectF(0.5, 0.5, 79, 47), 8, 8);

    // The microphone: a round head on a handle.
    p.setBrush(QColor(250, 200, 60));
    p.drawEllipse(QRectF(5, 8, 12, 12));
    p.setPen(QPen(QColor(250, 200, 60), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 20), QPointF(11, 38));
    p.setPen(QPen(QColor(10, 20, 70), 1));
    // Dark lines across the head at y 11, 14 and 17 make its grille.
    for (double y = 11; y < 19; y += 3)
        p.drawLine(QPointF(7, y), QPointF(15, y));

    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(16);
    font.setBold(true);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(19, 0, 60, 48), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Zelvio"));
    return logo;
}
