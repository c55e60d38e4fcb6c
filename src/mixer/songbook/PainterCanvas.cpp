/*
 * Draws the song book on a Qt paint device: every position and size arrives in millimetres, and px
 * multiplies it by dots per millimetre, fixed at construction from the device's horizontal logical
 * DPI. Every draw goes through the one QPainter, so begin must succeed before drawing and end
 * closes it. NewPage turns a page only when a paged device was given, so the preview image just
 * keeps drawing on its one surface.
 */
#include "mixer/songbook/PainterCanvas.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPaintDevice>

double SongBookCanvas::pictureWidthMm(const QImage &picture)
{
    // Millimetres from the image's own resolution: 300 px at 11811 dots per metre gives 300 * 1000
    // / 11811 ≈ 25.4 mm; an image with no resolution measures 0.
    return picture.dotsPerMeterX() > 0 ? picture.width() * 1000.0 / picture.dotsPerMeterX() : 0;
}

double SongBookCanvas::pictureHeightMm(const QImage &picture)
{
    return picture.dotsPerMeterY() > 0 ? picture.height() * 1000.0 / picture.dotsPerMeterY() : 0;
}

PainterCanvas::PainterCanvas(QPaintDevice &device, QPagedPaintDevice *paged, QPixmap logo)
    : m_device(device), m_paged(paged), m_logo(std::move(logo)),
      m_dotsPerMm(device.logicalDpiX() / 25.4)
{
}

bool PainterCanvas::begin()
{
    if (!m_painter.begin(&m_device))
        return false;
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    return true;
}

bool PainterCanvas::end()
{
    // Succeeds when painting never started or already ended, so calling it after a failed begin
    // reports no failure.
    return !m_painter.isActive() || m_painter.end();
}

double PainterCanvas::ScaleWidth() const
{
    return m_device.width() / m_dotsPerMm;
}

double PainterCanvas::ScaleHeight() const
{
    // Heights use the same horizontal factor as widths.
    return m_device.height() / m_dotsPerMm;
}

QFont PainterCanvas::qfont() const
{
    QFont f(font.name);
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

double PainterCanvas::TextWidth(const QString &text) const
{
    // Measured against the device's own metrics, so widths match what drawText lays down on that
    // device.
    return QFontMetricsF(qfont(), &m_device).horizontalAdvance(text) / m_dotsPerMm;
}

double PainterCanvas::TextHeight(const QString &) const
{
    return QFontMetricsF(qfont(), &m_device).height() / m_dotsPerMm;
}

void PainterCanvas::drawText(double x, double y, const QString &text)
{
    const QFont f = qfont();
    m_painter.setFont(f);
    m_painter.setPen(colour);
    // y is the top of the line; adding the ascent moves it to the baseline QPainter draws on.
    m_painter.drawText(QPointF(px(x), px(y) + QFontMetricsF(f, &m_device).ascent()), text);
}

void PainterCanvas::Line(double x1, double y1, double x2, double y2)
{
    // Width 0 is a cosmetic pen, one device pixel wide at any resolution.
    m_painter.setPen(QPen(colour, 0));
    m_painter.drawLine(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
}

void PainterCanvas::drawPicture(double x, double y, const QImage &picture)
{
    m_painter.drawImage(
        QRectF(px(x), px(y), px(pictureWidthMm(picture)), px(pictureHeightMm(picture))), picture);
}

bool PainterCanvas::drawLogo(double x, double y)
{
    if (!m_painter.isActive())
        return false;
    // The logo is sized as if at 96 dpi: a 192 px wide logo spans 192 * 25.4 / 96 = 50.8 mm.
    const double width = m_logo.width() * 25.4 / 96, height = m_logo.height() * 25.4 / 96;
    m_painter.drawPixmap(QRectF(px(x), px(y), px(width), px(height)), m_logo, m_logo.rect());
    return true;
}

void PainterCanvas::NewPage()
{
    if (m_paged)
        m_paged->newPage();
}
