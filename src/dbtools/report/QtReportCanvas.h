#pragma once

#include "dbtools/report/ReportCanvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>

#include <optional>

class QPagedPaintDevice;
class QPaintDevice;
class QPrinter;

// Text metrics of the report's font on a paint device (the printer), in millimetres.
class DeviceTextMeasure : public TextMeasure {
public:
    explicit DeviceTextMeasure(QPaintDevice *device);

    void setFont(const ReportFont &font) override;
    double textWidth(const QString &text) override;
    double textHeight(const QString &text) override;
    double ascent() const;

    static QFont qtFont(const ReportFont &font);

private:
    QPaintDevice *m_device;
    double m_pixelsPerMm;
    std::optional<ReportFont> m_font;
    std::optional<QFontMetricsF> m_metrics;
};

// The report on a printer or a PDF writer: millimetres from the printable area's corner become
// device pixels, and a page break waits for the next drawing so that the end adds no blank sheet.
class QtReportCanvas : public ReportCanvas {
public:
    // `printer` is the device when it is a printer (it can abort and report errors).
    QtReportCanvas(QPagedPaintDevice &device, QPrinter *printer, QPixmap logo);
    ~QtReportCanvas() override;

    // Starts the document; false when it cannot be printed.
    bool begin();
    // Printable width and height in millimetres.
    double width() const;
    double height() const;
    TextMeasure &measure() { return m_measure; }
    // The document was ended without an error.
    bool finished() const { return m_finished; }

    void setFont(const ReportFont &font) override;
    void setColor(const QColor &color) override;
    void drawText(double x, double y, const QString &text) override;
    void drawRect(double x1, double y1, double x2, double y2, Line line) override;
    bool drawLogo(double x, double y) override;
    void newPage() override;
    void endDoc() override;
    void abortDoc() override;

private:
    void breakPendingPage();
    QPointF at(double x, double y) const;

    QPagedPaintDevice &m_device;
    QPrinter *m_printer;
    QPixmap m_logo;
    QPainter m_painter;
    DeviceTextMeasure m_measure;
    double m_pixelsPerMm;
    bool m_pageBreakPending = false;
    bool m_finished = false;
};
