/*
 * Prints a song's lyrics onto a PrintSurface. The banner and web address go at the left in 8
 * points, and the heading, lyric lines and word-box lines are centred through PrintaCentro. The
 * cut lyric lines are first joined by joinedLines against the page width measured in the 13-point
 * font.
 */
#include "lyrics/window/LyricsPrintout.h"

#include "lyrics/window/SongInfoText.h"

void LyricsPrintout::PrintaCentro(PrintSurface &surface, const QString &text)
{
    // The difference is truncated, then halved by integer division: page 100 and text 35.5 give
    // 64, then 32. A text wider than the page starts at 0.
    const qint64 x = qint64(surface.pageWidth() - surface.textWidth(text));
    surface.printLine(x >= 0 ? double(x / 2) : 0.0, text);
}

void LyricsPrintout::print(PrintSurface &surface, const Song &song)
{
    surface.setFont(QString(), 8, false);
    surface.printLine(0, song.banner);
    surface.printLine(0, song.webAddress);
    surface.setFont(song.lyricsFont, 18, true);
    PrintaCentro(surface, song.heading);
    surface.setFont(song.lyricsFont, 13, true);
    // The blank line is printed after the switch to 13 points, so its height is that of the lyric
    // lines.
    surface.printLine(0, QString());
    const double page = surface.pageWidth();
    const QStringList lines = joinedLines(
        song.lyricLines, [&](const QString &text) { return surface.textWidth(text) <= page; });
    for (const QString &line : lines)
        PrintaCentro(surface, line);
    if (song.wordBoxLines.isEmpty())
        return;
    // The word-box heading and the blank line above it only separate the two parts when there were
    // lyric lines; otherwise the word boxes follow the heading directly.
    if (!song.lyricLines.isEmpty()) {
        surface.printLine(0, QString());
        PrintaCentro(surface, SongInfoText::WordBoxHeading);
    }
    for (const QString &line : song.wordBoxLines)
        PrintaCentro(surface, line);
}
