#pragma once

#include <QString>
#include <QStringList>

// Where the printed lyrics go: the printer, or a recording surface in tests. Widths in the
// surface's own unit.
class PrintSurface {
public:
    virtual ~PrintSurface() = default;
    virtual void setFont(const QString &family, int pointSize, bool bold) = 0;
    virtual double pageWidth() const = 0;
    virtual double textWidth(const QString &text) const = 0;
    // Prints `text` at x on the current line, then starts the next line.
    virtual void printLine(double x, const QString &text) = 0;
};

// The lyrics as the information window prints them: banner, title, then the lyric lines
// centred, lines the line builder cut (ending in "_") joined again as far as they fit.
class LyricsPrintout {
public:
    struct Song {
        QString banner;
        QString webAddress;
        QString heading; // the lyrics window's title, else the song's file
        QString lyricsFont;
        QStringList lyricLines;
        QStringList wordBoxLines;
    };

    static void print(PrintSurface &surface, const Song &song);
    // One line centred: x = (page width - text width) \ 2, and 0 when that is negative.
    static void PrintaCentro(PrintSurface &surface, const QString &text);
    // The lyric lines as printed, cut lines joined while they fit `fits`.
    template <typename Fits> static QStringList joinedLines(const QStringList &lines, Fits fits);
};

template <typename Fits>
QStringList LyricsPrintout::joinedLines(const QStringList &lines, Fits fits)
{
    QStringList out;
    QString pending;
    for (const QString &line : lines) {
        if (!pending.isEmpty() && !fits(pending + line)) {
            out << pending;
            pending.clear();
        }
        pending += line;
        if (pending.endsWith('_'))
            pending.chop(1); // continued on the next line
        else {
            out << pending;
            pending.clear();
        }
    }
    if (!pending.isEmpty())
        out << pending;
    return out;
}
