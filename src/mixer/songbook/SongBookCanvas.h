#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Where the song book draws: a page measured in millimetres with a current position, a
// current font (size in points) and colour. "Print" a text draws it and moves down one line
// to x = 0; printOnRow draws it and leaves the position right after it.
class SongBookCanvas {
public:
    struct Font {
        QString name;
        double size = 12;
        bool bold = false;
        bool italic = false;
    };

    virtual ~SongBookCanvas() = default;

    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    virtual double TextWidth(const QString &text) const = 0;
    // The height of one line of the current font.
    virtual double TextHeight(const QString &text) const = 0;

    virtual void drawText(double x, double y, const QString &text) = 0;
    virtual void Line(double x1, double y1, double x2, double y2) = 0;
    // A picture at its own size in millimetres.
    virtual void drawPicture(double x, double y, const QImage &picture) = 0;
    // The program's logo at (x, y); false when the target could not draw it.
    virtual bool drawLogo(double x, double y) = 0;
    virtual void NewPage() = 0;

    void printOnRow(const QString &text)
    {
        drawText(CurrentX, CurrentY, text);
        CurrentX += TextWidth(text);
    }
    void Print(const QString &text = QString())
    {
        if (!text.isEmpty())
            drawText(CurrentX, CurrentY, text);
        CurrentY += TextHeight(QStringLiteral("A"));
        CurrentX = 0;
    }

    static double pictureWidthMm(const QImage &picture);
    static double pictureHeightMm(const QImage &picture);

    double CurrentX = 0;
    double CurrentY = 0;
    Font font;
    QColor colour = Qt::black;
};
