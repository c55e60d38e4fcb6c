#pragma once

#include "mixer/songbook/SongBookCanvas.h"

#include <QList>

// A song book page of fixed size whose text measures 0.2 mm per point and character, and
// 0.4 mm per point high, whatever the font; keeps every call.
class RecordingCanvas : public SongBookCanvas {
public:
    enum Kind { Text, Line_, Picture, Logo, NewPage_ };
    struct Op {
        Kind kind;
        double x = 0, y = 0, x2 = 0, y2 = 0;
        QString text;
        Font font;
        QColor colour;
    };

    RecordingCanvas(double width = 190, double height = 277) : width(width), height(height) {}

    double ScaleWidth() const override { return width; }
    double ScaleHeight() const override { return height; }
    double TextWidth(const QString &text) const override { return 0.2 * font.size * text.size(); }
    double TextHeight(const QString &) const override { return 0.4 * font.size; }
    void drawText(double x, double y, const QString &text) override
    {
        ops << Op{Text, x, y, 0, 0, text, font, colour};
    }
    void Line(double x1, double y1, double x2, double y2) override
    {
        ops << Op{Line_, x1, y1, x2, y2, {}, font, colour};
    }
    void drawPicture(double x, double y, const QImage &) override
    {
        ops << Op{Picture, x, y, 0, 0, {}, font, colour};
    }
    bool drawLogo(double x, double y) override
    {
        ops << Op{Logo, x, y, 0, 0, {}, font, colour};
        return !failLogo;
    }
    void NewPage() override { ops << Op{NewPage_, 0, 0, 0, 0, {}, font, colour}; }

    QList<Op> texts() const
    {
        QList<Op> out;
        for (const Op &op : ops)
            if (op.kind == Text)
                out << op;
        return out;
    }
    // The first text drawn equal to `text`; a null kind-less op when none.
    const Op *find(const QString &text, int nth = 0) const
    {
        for (const Op &op : ops)
            if (op.kind == Text && op.text == text && nth-- == 0)
                return &op;
        return nullptr;
    }

    double width;
    double height;
    bool failLogo = false;
    QList<Op> ops;
};
