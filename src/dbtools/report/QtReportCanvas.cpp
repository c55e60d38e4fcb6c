/*
 * Draws the report on a Qt paged device. Millimetres become device pixels through the device's
 * vertical logical resolution, used for both axes, and text is measured in the same units. setFont
 * changes the painter and the measure together, so layout widths match what is drawn. newPage only
 * records a break, which the next drawing call performs, so a break asked for last adds no sheet.
 */
#include "dbtools/report/QtReportCanvas.h"

#include "dbtools/report/ZelPrint.h"

#include <QPrinter>

namespace {

double pixelsPerMm(const QPaintDevice *device)
{
    // There are 25.4 mm to the inch: at 600 dots per inch, one millimetre is about 23.6 pixels.
    return device->logicalDpiY() / 25.4;
}

} // namespace

DeviceTextMeasure::DeviceTextMeasure(QPaintDevice *device)
    : m_device(device), m_pixelsPerMm(pixelsPerMm(device))
{
}

QFont DeviceTextMeasure::qtFont(const ReportFont &font)
{
    QFont f(QString::fromLatin1(ZelPrint::FontFamily));
    f.setPointSizeF(font.points);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

void DeviceTextMeasure::setFont(const ReportFont &font)
{
    // Metrics are rebuilt only when the font changes; before any font is set, every measurement is
    // 0.
    if (m_font == font)
        return;
    m_font = font;
    m_metrics.emplace(qtFont(font), m_device);
}

double DeviceTextMeasure::textWidth(const QString &text)
{
    return m_metrics ? m_metrics->horizontalAdvance(text) / m_pixelsPerMm : 0;
}

double DeviceTextMeasure::textHeight(const QString &)
{
    return m_metrics ? m_metrics->height() / m_pixelsPerMm : 0;
}

double DeviceTextMeasure::ascent() const
{
    return m_metrics ? m_metrics->ascent() / m_pixelsPerMm : 0;
}

QtReportCanvas::QtReportCanvas(QPagedPaintDevice &device, QPrinter *printer, QPixmap logo)
    : m_device(device), m_printer(printer), m_logo(std::move(logo)), m_measure(&device),
      m_pixelsPerMm(pixelsPerMm(&device))
{
}

QtReportCanvas::~QtReportCanvas()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool QtReportCanvas::begin()
{
    return m_painter.begin(&m_device);
}

double QtReportCanvas::width() const
{
    return m_device.pageLayout().paintRect(QPageLayout::Millimeter).width();
}

double QtReportCanvas::height() const
{
    return m_device.pageLayout().paintRect(QPageLayout::Millimeter).height();
}

QPointF QtReportCanvas::at(double x, double y) const
{
    return QPointF(x * m_pixelsPerMm, y * m_pixelsPerMm);
}

void QtReportCanvas::breakPendingPage()
{
    if (!m_pageBreakPending)
        return;
    m_pageBreakPending = false;
    m_device.newPage();
}

void QtReportCanvas::setFont(const ReportFont &font)
{
    m_measure.setFont(font);
    m_painter.setFont(DeviceTextMeasure::qtFont(font));
}

void QtReportCanvas::setColor(const QColor &color)
{
    QPen pen = m_painter.pen();
    pen.setColor(color);
    m_painter.setPen(pen);
}

void QtReportCanvas::drawText(double x, double y, const QString &text)
{
    breakPendingPage();
    // Positions mark the text's top, but QPainter takes the baseline, so the current font's ascent
    // is added.
    m_painter.drawText(at(x, y + m_measure.ascent()), text);
}

void QtReportCanvas::drawRect(double x1, double y1, double x2, double y2, Line line)
{
    breakPendingPage();
    QPen pen = m_painter.pen();
    pen.setWidth(0); // a hairline
    pen.setStyle(line == Line::Dotted ? Qt::DotLine : Qt::SolidLine);
    // save and restore keep the hairline, dash style and empty brush from reaching later text,
    // while the colour set by setColor stays.
    m_painter.save();
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(QRectF(at(x1, y1), at(x2, y2)));
    m_painter.restore();
}

bool QtReportCanvas::drawLogo(double x, double y)
{
    // Having no logo, or a painter that never began or has ended, counts as a failure, and the
    // pending page break is kept.
    if (m_logo.isNull() || !m_painter.isActive())
        return false;
    breakPendingPage();
    // The logo's natural size: it is drawn for 96 dots per inch.
    const QSizeF size(m_logo.width() * 25.4 / 96, m_logo.height() * 25.4 / 96);
    // For example, a logo 96 pixels wide is drawn 25.4 mm wide on any device.
    m_painter.drawPixmap(QRectF(at(x, y), at(x + size.width(), y + size.height())), m_logo,
                         QRectF(m_logo.rect()));
    return true;
}

void QtReportCanvas::newPage()
{
    m_pageBreakPending = true;
}

void QtReportCanvas::endDoc()
{
    // finished stays false when the painter was not active, when ending it failed, or when the
    // printer reports an error.
    if (m_painter.isActive())
        m_finished =
            m_painter.end() && !(m_printer && m_printer->printerState() == QPrinter::Error);
}

void QtReportCanvas::abortDoc()
{
    if (m_printer)
        m_printer->abort();
    if (m_painter.isActive())
        m_painter.end();
}
