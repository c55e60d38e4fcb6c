/*
 * A `QPainter` aimed at this device sends every draw call to its private engine. The engine drops
 * everything except text items and appends each item's text to `texts`. It appends the item's
 * start point, mapped through the painter's latest transform, to `starts`, so the two lists stay
 * index-aligned. The device reports the size it was built with, at 96 dpi and a pixel ratio of 1.
 * Nothing here ever clears the lists, so they gather every paint made on the device.
 */
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>
#include <QTextItem>
#include <QTransform>

// A paint device that keeps the texts painted on it, each as the painter got it: a text the
// style shortened arrives shortened ("Recording A…"). A widget rendered on it shows what its
// paint event writes.
class DrawnTexts : public QPaintDevice {
public:
    // `m_size` is declared before `m_engine`, so the size is set before the engine is built. The
    // engine only keeps a reference to this device, which it uses to reach `texts` and `starts`.
    explicit DrawnTexts(QSize size) : m_size(size), m_engine(*this) {}
    ~DrawnTexts() override = default;

    // Holds one entry per text item drawn, in paint order; `starts` holds the matching start point
    // at the same index.
    QStringList texts;
    // Where each of the texts starts on its base line, in the device's coordinates.
    QList<QPointF> starts;

    // `m_engine` is mutable so this const override can hand out a non-const engine pointer.
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    // Answers the metrics a painter or widget asks for before drawing; any metric not listed gets
    // 0.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        // Converts pixels to millimetres at 96 dpi (25.4 mm per 96 px), e.g. 960 px wide gives 254
        // mm.
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        // With a pixel ratio of 1, the scaled ratio is just the scale factor itself.
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claims every feature, so the painter passes text and transforms to this engine instead
        // of emulating them.
        explicit Engine(DrawnTexts &device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        // Keeps only the transform, replacing it whenever the painter marks it dirty, so
        // `drawTextItem` can map into device coordinates.
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyTransform)
                m_transform = state.transform();
        }
        // Nothing but the texts is kept.
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &,
                       Qt::ImageConversionFlags) override
        {
        }
        void drawRects(const QRectF *, int) override {}
        void drawRects(const QRect *, int) override {}
        void drawLines(const QLineF *, int) override {}
        void drawLines(const QLine *, int) override {}
        void drawEllipse(const QRectF &) override {}
        void drawEllipse(const QRect &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPoints(const QPointF *, int) override {}
        void drawPoints(const QPoint *, int) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
        // Keeps the item's text as the painter delivered it, after any shortening. The start point
        // is mapped through the current transform, e.g. a text drawn at (5, 10) under a
        // translation of (100, 0) is stored at (105, 10).
        void drawTextItem(const QPointF &start, const QTextItem &item) override
        {
            m_device.texts << item.text();
            m_device.starts << m_transform.map(start);
        }
        Type type() const override { return User; }

    private:
        DrawnTexts &m_device;
        // Starts as the identity, so texts drawn before any transform change keep their painter
        // coordinates.
        QTransform m_transform;
    };

    QSize m_size;
    mutable Engine m_engine;
};
