#pragma once

#include <QImage>
#include <QString>

class SongBookCanvas;

// The choices of the song book window that shape the pages.
struct SongBookOptions {
    bool OptColor = true;
    bool OptTwoCol = false;
    bool OptLowcase = false;
    bool OptSkipTitle = false;
    bool OptLyrBold = false;
    double LyricSize = 12;
    double ChordSize = 9;
    double StrumSize = 10;
};

// Rows, columns, pages and the coloured pieces of text of the song book on one target.
// A two-column page splits at ScaleWidth / 2, the right column starting 2 mm further; text
// keeps 3 mm from its column's right edge. On the preview a full page ends the drawing.
class PagePrimitives {
public:
    PagePrimitives(SongBookCanvas &target, const SongBookOptions &options, bool toPrinter);

    SongBookCanvas &target() { return m_target; }
    const SongBookOptions &options() const { return m_options; }
    bool toPrinter() const { return m_toPrinter; }

    // True when `lines` + 1 more lines did not fit and the column or page was broken.
    bool Prn_CheckForPage(int lines);
    void Prn_NewLine();
    // A new row with room for a chord row above it.
    void Prn_NewLineTwo();
    // `wordRest`: the width that the next pieces add to the word this piece ends in; a word
    // that would not end on the row moves to the next row with the piece.
    void Prn_PrintLyr(const QString &text, double wordRest = 0);
    void Prn_PrintChord(const QString &text);
    void Prn_PrintStrum(const QString &text);
    // The page header: number, banner, title and a rule; the columns start under it.
    void Prn_Intestazione();

    // Left edge of the current column.
    double columnLeft() const;
    // Where text must end in the current column.
    double textEdge() const;
    // Right edge of the current column, for chords.
    double columnRight() const;
    bool inRightColumn() const { return m_options.OptTwoCol && CurrentColumn == 2; }

    QString Title;     // the song's title in the header
    QImage Background; // tiled under each header when set

    int PageNumber = 0;
    bool StrumMode = false;
    bool AtLineStart = false;
    double LastChordEndX = 0;
    int CurrentColumn = 1;
    bool PageFull = false;
    bool NewLineOwed = false;
    double StrumX = 0;
    double LyricX = 0;
    double ColumnTop = 0;

private:
    void toRowStart();

    SongBookCanvas &m_target;
    SongBookOptions m_options;
    bool m_toPrinter;
    bool m_rowEndsInBlank = false; // the row's last lyric ends with a blank
};
