#pragma once

#include "platform/shell/PictureFile.h"
#include "playback/lyricprint/LyricRowStore.h"

#include <QImage>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class KaraokeWindow;
class LyricPicture;
class DisplaySettings;

// Paints lyric and word-box rows, and the background under them, on the current karaoke
// window. Rows are 1..4; the pictures work in twips.
class LyricRenderer {
public:
    explicit LyricRenderer(DisplaySettings &settings);

    void setKaraokeForm(KaraokeWindow *window) { m_form = window; }
    KaraokeWindow *KaraokeForm() const { return m_form; }

    LyricRowStore rows;
    // Set while a recording repaints the rows into a captured frame: no idle screen then.
    bool FrameRepaint = false;
    // Set while a recording shows the live video frame as background.
    bool CaptureBackground = false;
    // Which row pictures the current song uses (reset at every start and stop).
    bool LyricShown = true;
    bool WordBoxShown = false;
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
    // Loads `path` as the song's own background, or the stored one when `path` is empty. The
    // picture is read away from the window (PictureRead): it shows on the current window once
    // read, the rows painted again over it; meanwhile the picture last read from that file
    // shows, if any. A picture that cannot be read leaves the background as it was.
    void LoadBackground(const QString &path);
    // Shows `picture`, read from `path`, as the song's own background.
    void ShowSongPicture(const QString &path, const QImage &picture);
    // Drops the song's own background and shows the stored one again (start and stop).
    void DropSongBackground();
    // The background in use: the song's picture while one shows, else the setting.
    QString backPicture() const;
    bool hasBackPicture() const { return !backPicture().isEmpty(); }
    void PaintBackground(bool whole, LyricPicture &picture, long x, long y, long w, long h);
    static void TileBackground(LyricPicture &destination, const LyricPicture &tile);

private:
    void printTwoColours(LyricPicture &picture, const QString &text, int sung);
    // Prints `text` centred on `row` in the unsung colour, or stretched (its first
    // `stretchedSung` characters sung) when it is wider than the picture.
    void printRow(LyricPicture &pic, int row, const QString &text, int stretchedSung);
    // Wipes `row` to the back colour or the background picture.
    void clearRow(LyricPicture &pic, int row);
    // Puts `picture` in the current window's background pictures.
    void showBackground(const QImage &picture);
    void backgroundRead(const QString &file, const std::optional<QImage> &picture);

    DisplaySettings &m_settings;
    KaraokeWindow *m_form = nullptr;
    QString m_songPicture;
    QImage m_songImage; // the song's picture as read; it is not read again
    PictureRead m_read;
    QString m_reading; // the file m_read reads
    bool m_loading = false; // LoadBackground runs: what it reads at once, its caller paints
    bool m_answeredInLoad = false;
    QString m_backFile; // the stored background as last read
    QImage m_backImage;
};
