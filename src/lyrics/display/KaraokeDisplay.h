#pragma once

#include "playback/builder/LyricsDisplay.h"

class KaraokeWindow;
class LyricPrinter;
class LyricRenderer;
class SongScreen;
class frmLyric;
struct LyricLineState;
class DisplaySettings;

// The lyrics display as the player sees it: the renderer's rows and painting on the current
// karaoke window, the song's lines, and frmLyric's labels. The row filling of the builder's
// StartLyric and StartLyricA is the player's lyric printing.
//
// The player is made before the lyrics window loads, so the display may have no window yet:
// until setWindow, the rows are kept and the labels are not shown.
class KaraokeDisplay : public LyricsDisplay {
public:
    KaraokeDisplay(LyricRenderer &renderer, frmLyric &window, const LyricLineState &lines,
                   DisplaySettings &settings);
    KaraokeDisplay(LyricRenderer &renderer, const LyricLineState &lines, DisplaySettings &settings);

    void setWindow(frmLyric *window) { m_window = window; }
    void setPrinter(LyricPrinter *printer) { m_printer = printer; }
    void setSongScreen(SongScreen *screen) { m_screen = screen; }

    int StartLyric(int firstRow) override;
    void StartLyricA() override;
    QString lblTitolo() const override;
    void setLblTitolo(const QString &caption) override;
    void setPicTime(int index, const QString &text) override;

    int LyricLineCount() const override;
    QString LyricLine(int n) const override;
    LyricRowStore &rows() override;
    int KaraokeRows() const override;
    void SetLyricRow(int row, const QString &text) override;
    void ClearLyricRow(int row) override;
    void PaintLyricSung(int row, int first, int count) override;
    void PaintWordBoxRow(int row) override;
    void PaintWordBoxSung(int row) override;
    void ClearWordBoxRow(int row) override;
    void ClearLyrics() override;
    void RefreshWordBox() override;
    void setShownRows(bool lyricShown, bool wordBoxShown) override;
    void LayoutLyricPictures() override;
    bool picSysexVisible() const override;
    int AdvanceWordBoxSyllable(const SongTable &table, qint32 index, int melodyChannel) override;
    void AdvanceLyricSyllable(const SongTable &table, qint32 index, int melodyChannel, int row,
                              int &syllable) override;
    QString lblAccordo(int index) const override;
    void setLblAccordo(int index, const QString &text) override;
    void setLblNLyr(const QString &text) override;
    void setPicBar(int index, const QString &text, long colour) override;
    void setPicBar(int index, const QString &text) override;
    void RelocateLyrics(qint32 t) override;
    // The countdown bars of frmLyric (the only karaoke window so far).
    int countdownMax(CountdownBar bar) const override;
    long countdownWidth(CountdownBar bar) const override;
    void setCountdown(CountdownBar bar, int value) override;

    // Before and after a song: fresh rows, the song's own background dropped, the
    // countdown bars and chord labels emptied.
    void ResetLyricWindows() override;
    void LoadBackground(const QString &path) override;
    void ShowSongPicture(const QString &path, const QImage &picture) override;
    void setCmdVideo2Enabled(bool enabled) override;
    void ResetSongLyrics() override;
    void RefreshLyrics() override;
    void ShowCredits() override;

private:
    KaraokeWindow *secondWindow(CountdownBar bar) const;

    LyricRenderer &m_renderer;
    frmLyric *m_window = nullptr;
    const LyricLineState &m_lines;
    DisplaySettings &m_settings;
    LyricPrinter *m_printer = nullptr;
    SongScreen *m_screen = nullptr;
};
