#pragma once

#include "platform/ui/Twips.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <functional>

// A picture box of a karaoke window. Its content lives in an RGB32 QImage at 96 dpi, so a
// point, a pixel and 15 twips agree on any screen; the window's widget only shows the image.
// Sizes are twips. Coordinates (the print position, boxes, text sizes) are in the picture's
// ScaleMode: twips or pixels.
class LyricPicture {
public:
    static constexpr int Twips = 1;
    static constexpr int Pixels = 3;

    LyricPicture();

    // Outer size in twips; the image keeps its content, new area takes BackColor.
    long Width() const { return long(m_width) * TwipsPerPixel; }
    long Height() const { return long(m_height) * TwipsPerPixel; }
    void setWidth(long twips);
    void setHeight(long twips);
    // Size in pixels, for the window that shows it.
    void resizePixels(int width, int height);

    int ScaleMode() const { return m_scaleMode; }
    void setScaleMode(int mode) { m_scaleMode = mode == Pixels ? Pixels : Twips; }
    // Inner size in the scale's units.
    double ScaleWidth() const { return fromPixels(m_width); }
    double ScaleHeight() const { return fromPixels(m_height); }

    double CurrentX() const { return fromPixels(m_x); }
    double CurrentY() const { return fromPixels(m_y); }
    void setCurrentX(double x) { m_x = toPixels(x); }
    void setCurrentY(double y) { m_y = toPixels(y); }

    long ForeColor() const { return m_foreColor; }
    void setForeColor(long bgr) { m_foreColor = bgr; }
    long BackColor() const { return m_backColor; }
    void setBackColor(long bgr) { m_backColor = bgr; }

    QString FontName() const { return m_font.family(); }
    void setFontName(const QString &name);
    double FontSize() const { return m_font.pointSizeF(); }
    void setFontSize(double points);
    void setFontBold(bool bold) { m_font.setBold(bold); }
    void setFontItalic(bool italic) { m_font.setItalic(italic); }
    const QFont &font() const { return m_font; }

    // Text sizes in the scale's units.
    double TextWidth(const QString &text) const;
    // The width of `text` while it is at most `limit`; past it, a width above `limit`
    // measured on as much of the text as it takes, so that a text of any length is judged
    // against a picture in the time of the picture's width.
    double TextWidthWithin(const QString &text, double limit) const;
    double TextHeight(const QString &text) const;

    // Prints at the print position in ForeColor; CurrentX moves to the end of the text.
    void Print(const QString &text);
    // Fills the picture with BackColor; the print position goes back to (0, 0).
    void Cls();
    // A filled box from (x1, y1) up to, not including, (x2, y2).
    void FillBox(double x1, double y1, double x2, double y2, long bgr);

    bool Visible() const { return m_visible; }
    void setVisible(bool visible);

    // Loads a picture file; false (and the content unchanged) when it cannot be read. With
    // AutoSize the picture takes the file's size, otherwise the file is drawn at the top left.
    bool loadPicture(const QString &path);
    // Puts `picture` in as loadPicture does with a file (AutoSize takes its size).
    void setPicture(const QImage &picture);
    bool AutoSize = false;

    QImage &image() { return m_image; }
    const QImage &image() const { return m_image; }

    // Asks the window to show the new content (Refresh).
    void Refresh();
    std::function<void()> onChanged;
    std::function<void(bool)> onVisibleChanged;

private:
    double fromPixels(double px) const { return m_scaleMode == Pixels ? px : px * TwipsPerPixel; }
    double toPixels(double v) const { return m_scaleMode == Pixels ? v : v / TwipsPerPixel; }
    void resizeImage(int width, int height);

    QImage m_image; // null while one side is 0
    int m_width = 0;
    int m_height = 0;
    QFont m_font;
    int m_scaleMode = Twips;
    double m_x = 0; // print position in pixels
    double m_y = 0;
    long m_foreColor = 0;
    long m_backColor = 0xFFFFFF;
    bool m_visible = true;
};
