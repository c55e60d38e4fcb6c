/*
 * Keeps a picture box's content in a 96-dpi RGB32 image and converts twips or pixels through the
 * scale mode for sizes, boxes and text. Text is printed unsmoothed and always measured against a
 * fixed 1x1 96-dpi image, so widths do not depend on the picture's own size or on the screen. A
 * real size change, Cls and a picture load end in Refresh, which calls onChanged so the window
 * repaints. Print and FillBox do not call it, so a caller calls Refresh after drawing.
 */
#include "lyrics/surface/LyricPicture.h"

#include "lyrics/surface/KaraokeColors.h"
#include "platform/shell/RegularFileRead.h"
#include <QFileInfo>

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// 3780 dots per metre is 96 dots per inch, rounded.
constexpr int DotsPerMetre96 = 3780;

QImage newImage(int width, int height)
{
    // Negative sizes become 0, and an image with a 0 side is a null QImage.
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image.setDotsPerMeterX(DotsPerMetre96);
    image.setDotsPerMeterY(DotsPerMetre96);
    return image;
}

// Text is measured against a 96-dpi image even while the picture itself has no pixels.
const QImage &measuringDevice()
{
    static const QImage device = newImage(1, 1);
    return device;
}

} // namespace

LyricPicture::LyricPicture() : m_image(newImage(0, 0))
{
    // Unsmoothed text keeps every ink pixel in exactly the colour it was printed in, which
    // the colour-key copy of squeezed rows relies on.
    m_font.setStyleStrategy(QFont::NoAntialias);
    m_font.setPointSizeF(12);
}

void LyricPicture::setWidth(long twips)
{
    // Integer division drops a part pixel: 1000 twips at 15 twips a pixel gives 66 pixels.
    resizeImage(int(twips / TwipsPerPixel), m_height);
}

void LyricPicture::setHeight(long twips)
{
    resizeImage(m_width, int(twips / TwipsPerPixel));
}

void LyricPicture::resizePixels(int width, int height)
{
    resizeImage(width, height);
}

void LyricPicture::resizeImage(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // An unchanged size keeps the image and sends no Refresh.
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    QImage resized = newImage(width, height);
    resized.fill(pixelFromWin(m_backColor));
    // Old content goes to the top left in Source mode, so its pixels replace the fill exactly. A
    // null old image leaves only the fill, and a new size with a 0 side leaves a null image.
    if (!m_image.isNull() && width > 0 && height > 0) {
        QPainter painter(&resized);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, m_image);
    }
    m_image = resized;
    Refresh();
}

void LyricPicture::setFontName(const QString &name)
{
    m_font.setFamily(name);
}

void LyricPicture::setFontSize(double points)
{
    if (points > 0)
        m_font.setPointSizeF(points);
}

double LyricPicture::TextWidth(const QString &text) const
{
    QFontMetricsF metrics(m_font, &measuringDevice());
    return fromPixels(std::round(metrics.horizontalAdvance(text)));
}

double LyricPicture::TextWidthWithin(const QString &text, double limit) const
{
    // Widths only grow as letters are added: a beginning wider than the limit settles it.
    constexpr qsizetype FirstPiece = 256;
    // Prefixes of 256, 512, 1024… characters are measured until one is wider than the limit, and
    // the whole text is measured only when none is. A 1000-character text checks 256 and 512, then
    // all 1000.
    for (qsizetype length = FirstPiece; length < text.size(); length *= 2) {
        qsizetype cut = length;
        if (text[cut - 1].isHighSurrogate())
            --cut; // not between the halves of a character
        const double width = TextWidth(text.first(cut));
        if (width > limit)
            return width;
    }
    return TextWidth(text);
}

double LyricPicture::TextHeight(const QString &) const
{
    QFontMetricsF metrics(m_font, &measuringDevice());
    // The height is rounded up to whole pixels. The text is not used: every line has the font's
    // height.
    return fromPixels(std::ceil(metrics.height()));
}

void LyricPicture::Print(const QString &text)
{
    if (text.isEmpty() || m_image.isNull())
        return;
    QFontMetricsF metrics(m_font, &measuringDevice());
    {
        QPainter painter(&m_image);
        painter.setFont(m_font);
        painter.setPen(colorFromWin(m_foreColor));
        // drawText places the baseline, so adding the ascent puts the top of the text at the print
        // position.
        painter.drawText(QPointF(m_x, m_y + metrics.ascent()), text);
    }
    // The print position moves by the rounded pixel width, the same one TextWidth gives, so
    // consecutive prints butt up against each other as measured.
    m_x += std::round(metrics.horizontalAdvance(text));
}

void LyricPicture::Cls()
{
    m_image.fill(pixelFromWin(m_backColor));
    m_x = 0;
    m_y = 0;
    Refresh();
}

void LyricPicture::FillBox(double x1, double y1, double x2, double y2, long bgr)
{
    // The corners are sorted and rounded to pixels, so they may come in either order. A box that
    // rounds to no width or height is skipped.
    const int left = int(std::lround(toPixels(std::min(x1, x2))));
    const int top = int(std::lround(toPixels(std::min(y1, y2))));
    const int right = int(std::lround(toPixels(std::max(x1, x2))));
    const int bottom = int(std::lround(toPixels(std::max(y1, y2))));
    if (right <= left || bottom <= top || m_image.isNull())
        return;
    QPainter painter(&m_image);
    painter.fillRect(QRect(left, top, right - left, bottom - top), colorFromWin(bgr));
}

void LyricPicture::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (onVisibleChanged)
        onVisibleChanged(visible);
}

bool LyricPicture::loadPicture(const QString &path)
{
    // The path comes from the settings or a desktop file: only a regular file is read, and
    // a read that stalls is given up on rather than holding the window.
    constexpr qint64 MaxPictureBytes = 256LL * 1024 * 1024;
    constexpr int ReadTimeLimitMs = 5000;
    const std::optional<QByteArray> bytes = readRegularFile(path, MaxPictureBytes, ReadTimeLimitMs);
    if (!bytes)
        return false;
    QImage file;
    // The format is first recognised from the content, then taken from the file's suffix.
    if (!file.loadFromData(*bytes) &&
        !file.loadFromData(*bytes, QFileInfo(path).suffix().toLatin1().constData()))
        return false;
    setPicture(file);
    return true;
}

void LyricPicture::setPicture(const QImage &picture)
{
    const QImage file = picture.convertToFormat(QImage::Format_RGB32);
    // Without AutoSize the image keeps its size: the file is clipped at the edges, and the old
    // content stays where the file does not reach.
    if (AutoSize) {
        m_width = file.width();
        m_height = file.height();
        m_image = newImage(m_width, m_height);
        m_image.fill(pixelFromWin(m_backColor));
    }
    QPainter painter(&m_image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, file);
    // The painter is ended before Refresh, so the window is shown the finished drawing.
    painter.end();
    Refresh();
}

void LyricPicture::Refresh()
{
    if (onChanged)
        onChanged();
}
