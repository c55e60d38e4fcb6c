/*
 * Test doubles for report drawing: a TextMeasure whose widths grow in proportion to the number of
 * characters, and a ReportCanvas that records each operation as an Op instead of drawing it. The
 * canvas stamps each text and rectangle with the font and colour set last, and of() and texts()
 * filter the recorded list afterwards.
 */
#pragma once

#include "dbtools/report/ReportCanvas.h"

#include <QList>

// Text of `mmPerCharacter` millimetres a character and `height` high, whatever the font.
class FixedReportMeasure : public TextMeasure {
public:
    explicit FixedReportMeasure(double mmPerCharacter = 2, double height = 4)
        : perCharacter(mmPerCharacter), lineHeight(height)
    {
    }
    void setFont(const ReportFont &f) override { font = f; }
    // The font is stored but ignored; at the default 2 mm per character, "Title" measures 10 mm.
    double textWidth(const QString &text) override { return perCharacter * text.size(); }
    double textHeight(const QString &) override { return lineHeight; }

    double perCharacter;
    double lineHeight;
    ReportFont font;
};

// Keeps every drawing operation with the font and colour it was drawn in.
class RecordingReportCanvas : public ReportCanvas {
public:
    enum Kind { Text, Rect, Logo, NewPage, End, Abort };
    struct Op {
        Kind kind;
        double x = 0, y = 0, x2 = 0, y2 = 0;
        QString text;
        QColor color;
        ReportFont font;
        Line line = Line::Solid;
    };

    void setFont(const ReportFont &f) override { font = f; }
    void setColor(const QColor &c) override { color = c; }
    void drawText(double x, double y, const QString &text) override
    {
        ops << Op{Text, x, y, 0, 0, text, color, font};
    }
    void drawRect(double x1, double y1, double x2, double y2, Line line) override
    {
        // A rectangle keeps its line style; text ops keep the Solid default.
        ops << Op{Rect, x1, y1, x2, y2, {}, color, font, line};
    }
    bool drawLogo(double x, double y) override
    {
        // Logo, page, end and abort ops carry no colour or font; logoWorks alone decides the
        // result of drawLogo.
        ops << Op{Logo, x, y};
        return logoWorks;
    }
    void newPage() override { ops << Op{NewPage}; }
    void endDoc() override { ops << Op{End}; }
    void abortDoc() override { ops << Op{Abort}; }

    QList<Op> of(Kind kind) const
    {
        QList<Op> found;
        for (const Op &op : ops)
            if (op.kind == kind)
                found << op;
        return found;
    }
    // The texts drawn, in order.
    QStringList texts() const
    {
        QStringList found;
        for (const Op &op : ops)
            if (op.kind == Text)
                found << op.text;
        return found;
    }

    QList<Op> ops;
    ReportFont font;
    QColor color;
    bool logoWorks = true;
};
