#pragma once

#include "mixer/songbook/SongBookCanvas.h"

#include <QPainter>
#include <QPixmap>

class QPagedPaintDevice;
class QPaintDevice;

// The song book on a paint device: a printer (whose pages `paged` turns) or the preview's
// image. Millimetres are converted at the device's resolution; the origin is the top left
// of its printable area.
class PainterCanvas : public SongBookCanvas {
public:
    PainterCanvas(QPaintDevice &device, QPagedPaintDevice *paged, QPixmap logo);

    // Starts painting; false when the device cannot start (a printer that will not open).
    bool begin();
    // Ends painting (the print job); false when the device reported a failure.
    bool end();
    QPainter &painter() { return m_painter; }

    double ScaleWidth() const override;
    double ScaleHeight() const override;
    double TextWidth(const QString &text) const override;
    double TextHeight(const QString &text) const override;
    void drawText(double x, double y, const QString &text) override;
    void Line(double x1, double y1, double x2, double y2) override;
    void drawPicture(double x, double y, const QImage &picture) override;
    bool drawLogo(double x, double y) override;
    void NewPage() override;

private:
    QFont qfont() const;
    double px(double mm) const { return mm * m_dotsPerMm; }

    QPaintDevice &m_device;
    QPagedPaintDevice *m_paged;
    QPixmap m_logo;
    QPainter m_painter;
    double m_dotsPerMm;
};
