#pragma once

#include <QString>

#include <array>
#include <functional>

class KaraokeWindow;
class LyricPicture;
struct Settings;

// What the renderer keeps between calls: the texts of the rows and the last sung painting,
// so that any repaint restores the picture.
struct LyricRowStore {
    std::array<QString, 5> LyricRows;   // rows 1..4 of picLyr; [0] unused
    std::array<QString, 5> WordBoxRows; // rows 1..4 of the word box on picSysex; [0] unused
    int WordBoxRow = 1;                 // one more than the word-box row being sung
    int WordBoxSyllable = 1;            // first unsung character (1-based) of the row being sung
    int HighlightRow = 0;               // lyric row last painted sung; 0 after ClearLyrics
    int SungFirst = 0;
    int SungCount = 0;
    long LyricRowHeight = 0; // twips
    long LyricTopMargin = 0; // twips
};

// Paints lyric and word-box rows, and the background under them, on the current karaoke
// window. Rows are 1..4; the pictures work in twips.
class LyricRenderer {
public:
    explicit LyricRenderer(Settings &settings);

    void setKaraokeForm(KaraokeWindow *window) { m_form = window; }
    KaraokeWindow *KaraokeForm() const { return m_form; }

    LyricRowStore rows;
    // Set while a recording repaints the rows into a captured frame: no idle screen then.
    bool FrameRepaint = false;
    // Set while a recording shows the live video frame as background.
    bool CaptureBackground = false;
    // Paints the idle screen over the rows when no song plays (set by the window).
    std::function<void()> ShowSongScreen;

    // ---- rows ----
    void SetLyricRow(int row, const QString &text);
    void PaintLyricRow(int row);
    void PaintLyricSung(int row, int first, int count);
    void ClearLyricRow(int row);
    void PaintWordBoxRow(int row);
    void PaintWordBoxSung(int row);
    void ClearWordBoxRow(int row);
    void PrintLyricStretched(int row, const QString &text);
    void PrintWordBoxStretched(int row, const QString &text);
    void StretchPrint(LyricPicture &target, int row, const QString &text, int sung);
    long CentreOffset(const QString &text) const;
    void ClearLyrics();
    void RefreshLyrics();
    void RefreshWordBox();
    long rowTop(int row) const;

    // ---- surfaces ----
    void SetupLyricFonts();
    // Loads `path` as the song's own background, or the stored one when `path` is empty.
    void LoadBackground(const QString &path);
    // Drops the song's own background and shows the stored one again (start and stop).
    void DropSongBackground();
    // The background in use: the song's picture while one shows, else the setting.
    QString backPicture() const;
    bool hasBackPicture() const { return !backPicture().isEmpty(); }
    void PaintBackground(bool whole, LyricPicture &picture, long x, long y, long w, long h);
    static void TileBackground(LyricPicture &destination, const LyricPicture &tile);

private:
    void printTwoColours(LyricPicture &picture, const QString &text, int sung);

    Settings &m_settings;
    KaraokeWindow *m_form = nullptr;
    QString m_songPicture;
};
