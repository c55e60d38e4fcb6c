#pragma once

#include <QColor>
#include <QString>

// A font of the report: always the report's one family, at a size in points.
struct ReportFont {
    double points = 9;
    bool bold = false;
    bool italic = false;

    bool operator==(const ReportFont &) const = default;
};

// Measures text in the current font, in millimetres.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual void setFont(const ReportFont &font) = 0;
    virtual double textWidth(const QString &text) = 0;
    virtual double textHeight(const QString &text) = 0;
};

// Where the report draws, in millimetres from the top left corner of the printable area. Text
// positions are the top left corner of the text.
class ReportCanvas {
public:
    enum class Line { Solid, Dotted };

    virtual ~ReportCanvas() = default;
    virtual void setFont(const ReportFont &font) = 0;
    virtual void setColor(const QColor &color) = 0;
    virtual void drawText(double x, double y, const QString &text) = 0;
    // An outline from (x1, y1) to (x2, y2), never filled.
    virtual void drawRect(double x1, double y1, double x2, double y2, Line line) = 0;
    // The logo at its natural size; false when it could not be drawn.
    virtual bool drawLogo(double x, double y) = 0;
    // Starts a new sheet; a new page followed directly by the end adds no blank sheet.
    virtual void newPage() = 0;
    virtual void endDoc() = 0;
    virtual void abortDoc() = 0;
};
