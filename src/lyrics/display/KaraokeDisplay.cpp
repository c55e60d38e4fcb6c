/*
 * Forwards the player's display calls to the renderer, frmLyric, the lyric printer and the song
 * screen. Row contents and painting always go to the renderer, so rows are kept even before a
 * window exists. The window, printer and screen pointers start null and are set later through the
 * setters, and every call that needs one of them does nothing, or returns an empty or pass-through
 * value, while it is null. The countdown calls choose between frmLyric's own bars and the second
 * window's next-line bar.
 */
#include "lyrics/display/KaraokeDisplay.h"

#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "core/neighbours/SongBookServices.h"
#include "core/settings/DisplaySettings.h"
#include "lyrics/linebuilder/LyricLineState.h"
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/render/SongScreen.h"
#include "lyrics/render/SyllableAdvance.h"
#include "lyrics/window/SecondLyricsWindow.h"
#include "lyrics/window/frmLyric.h"
#include "playback/lyricprint/LyricPrinter.h"

#include <QPushButton>

// Starts with the window already known; the other constructor leaves it null until setWindow.
KaraokeDisplay::KaraokeDisplay(LyricRenderer &renderer, frmLyric &window,
                               const LyricLineState &lines, DisplaySettings &settings)
    : m_renderer(renderer), m_window(&window), m_lines(lines), m_settings(settings)
{
}

KaraokeDisplay::KaraokeDisplay(LyricRenderer &renderer, const LyricLineState &lines,
                               DisplaySettings &settings)
    : m_renderer(renderer), m_lines(lines), m_settings(settings)
{
}

int KaraokeDisplay::StartLyric(int firstRow)
{
    // With no printer the requested first row is handed back unchanged, so the caller sees no rows
    // filled.
    return m_printer ? m_printer->StartLyric(firstRow) : firstRow;
}

void KaraokeDisplay::StartLyricA()
{
    if (m_printer)
        m_printer->StartLyricA();
}

QString KaraokeDisplay::lblTitolo() const
{
    return m_window ? m_window->lblTitolo() : QString();
}
void KaraokeDisplay::setLblTitolo(const QString &caption)
{
    if (m_window)
        m_window->setLblTitolo(caption);
}
void KaraokeDisplay::setPicTime(int index, const QString &text)
{
    if (m_window)
        m_window->setPicTime(index, text);
}

int KaraokeDisplay::LyricLineCount() const
{
    return m_lines.LyricLineCount;
}

QString KaraokeDisplay::LyricLine(int n) const
{
    return n >= 1 && n < int(m_lines.LyricLines.size()) ? m_lines.LyricLines[n] : QString();
}

LyricRowStore &KaraokeDisplay::rows()
{
    return m_renderer.rows;
}
int KaraokeDisplay::KaraokeRows() const
{
    return m_settings.KaraokeRows;
}
void KaraokeDisplay::SetLyricRow(int row, const QString &text)
{
    m_renderer.SetLyricRow(row, text);
}
void KaraokeDisplay::ClearLyricRow(int row)
{
    m_renderer.ClearLyricRow(row);
}
void KaraokeDisplay::PaintLyricSung(int row, int first, int count)
{
    m_renderer.PaintLyricSung(row, first, count);
}
void KaraokeDisplay::PaintWordBoxRow(int row)
{
    m_renderer.PaintWordBoxRow(row);
}
void KaraokeDisplay::PaintWordBoxSung(int row)
{
    m_renderer.PaintWordBoxSung(row);
}
void KaraokeDisplay::ClearWordBoxRow(int row)
{
    m_renderer.ClearWordBoxRow(row);
}
void KaraokeDisplay::ClearLyrics()
{
    m_renderer.ClearLyrics();
}
void KaraokeDisplay::RefreshWordBox()
{
    m_renderer.RefreshWordBox();
}

// Only flags on the renderer; nothing is repainted here.
void KaraokeDisplay::setShownRows(bool lyricShown, bool wordBoxShown)
{
    m_renderer.LyricShown = lyricShown;
    m_renderer.WordBoxShown = wordBoxShown;
}

void KaraokeDisplay::LayoutLyricPictures()
{
    if (m_window)
        m_window->LayoutLyricPictures();
}

bool KaraokeDisplay::picSysexVisible() const
{
    // False while no window is loaded.
    return m_window && m_window->picSysex().Visible();
}

int KaraokeDisplay::AdvanceWordBoxSyllable(const SongTable &table, qint32 index, int melodyChannel)
{
    return ::AdvanceWordBoxSyllable(m_renderer, {table, index, melodyChannel});
}

void KaraokeDisplay::AdvanceLyricSyllable(const SongTable &table, qint32 index, int melodyChannel,
                                          int row, int &syllable)
{
    // An empty recorder is passed unless the song book is collecting, so syllables reach the mixer
    // only then.
    SyllableRecorder toSongBook;
    if (songBookCollecting())
        toSongBook = [](const QString &text, qint32 time, int line, int position) {
            // The mixer is looked up when each syllable is recorded, and a syllable is dropped if
            // there is none at that moment.
            if (MixerServices *mixer = neighbours().mixer)
                mixer->AddSongBookLyric(text, time, line, position);
        };
    ::AdvanceLyricSyllable(m_renderer, {table, index, melodyChannel}, row, syllable, toSongBook);
}

QString KaraokeDisplay::lblAccordo(int index) const
{
    return m_window ? m_window->lblAccordo(index) : QString();
}
void KaraokeDisplay::setLblAccordo(int index, const QString &text)
{
    if (m_window)
        m_window->setLblAccordo(index, text);
}
void KaraokeDisplay::setLblNLyr(const QString &text)
{
    if (m_window)
        m_window->setLblNLyr(text);
}
void KaraokeDisplay::setPicBar(int index, const QString &text, long colour)
{
    if (m_window)
        m_window->setPicBar(index, text, colour);
}
void KaraokeDisplay::setPicBar(int index, const QString &text)
{
    // Colour 0 is the default bar colour for this overload.
    setPicBar(index, text, 0);
}

void KaraokeDisplay::ResetLyricWindows()
{
    // The row flags are reset even when no window exists, because the renderer keeps them for the
    // window that loads later.
    m_renderer.LyricShown = true;
    m_renderer.WordBoxShown = false;
    m_renderer.DropSongBackground();
    if (!m_window) {
        m_renderer.ClearLyrics();
        return;
    }
    // A saved size of 1 or more is restored into the settings, and the layout is rebuilt on the
    // second window when it is loaded, otherwise on frmLyric.
    if (m_window->SavedFontSize >= 1) {
        m_settings.KaraokeFontSize = int(m_window->SavedFontSize);
        if (m_window->Video2Loaded())
            m_window->frmVideo2->PreparaPicVideo2();
        else
            m_window->RefreshLyricLayout();
    } else {
        m_window->LayoutLyricPictures();
    }
    m_renderer.ClearLyrics();
    // Setting -1 marks the saved size as used, so the next reset only lays out the pictures again.
    m_window->SavedFontSize = -1;
    // The second window's next-line bar is emptied as well, because setCountdown draws there while
    // it is loaded.
    if (m_window->Video2Loaded())
        m_window->frmVideo2->setHSNextLyr(0);
    m_window->setHSNextLyr(0);
    m_window->setHSNextLyrA(0);
    m_window->setLblAccordo(0, QString());
    m_window->setLblAccordo(1, QString());
}

void KaraokeDisplay::LoadBackground(const QString &path)
{
    m_renderer.LoadBackground(path);
}

void KaraokeDisplay::ShowSongPicture(const QString &path, const QImage &picture)
{
    m_renderer.ShowSongPicture(path, picture);
}

void KaraokeDisplay::setCmdVideo2Enabled(bool enabled)
{
    if (m_window)
        m_window->cmdVideo2->setEnabled(enabled);
}

void KaraokeDisplay::ResetSongLyrics()
{
    m_renderer.LyricShown = true;
    m_renderer.WordBoxShown = false;
    LyricRowStore &store = m_renderer.rows;
    // Word box rows 1 to 4 are cleared; index 0 is left as it is.
    for (int row = 1; row <= 4; ++row)
        store.WordBoxRows[std::size_t(row)].clear();
    store.WordBoxRow = 1;
    store.HighlightRow = 0;
    if (m_printer) {
        // Setting the printer's current line to KaraokeRows makes it start past the last visible
        // row, and resetting the syllable makes the first syllable count from 0.
        m_printer->CurrentLyricLine = m_settings.KaraokeRows;
        m_printer->LyricSyllable = 0;
    }
}

void KaraokeDisplay::RefreshLyrics()
{
    m_renderer.RefreshLyrics();
}

void KaraokeDisplay::ShowCredits()
{
    if (m_screen)
        m_screen->ShowCredits();
}

void KaraokeDisplay::RelocateLyrics(qint32 t)
{
    if (m_printer)
        m_printer->RelocateLyrics(t);
}

int KaraokeDisplay::countdownMax(CountdownBar) const
{
    return 32767; // the scroll bars' range: the picture width limits the value first
}

// Callers check m_window for null before calling this, since it is read without a check.
KaraokeWindow *KaraokeDisplay::secondWindow(CountdownBar bar) const
{
    // The next-line bar is drawn on the second window while it is loaded; frmLyric keeps its
    // own shorter one (OwnNextLyr).
    if (bar != CountdownBar::NextLyr || !m_window->frmVideo2)
        return nullptr;
    return m_window->frmVideo2->karaokeWindow();
}

long KaraokeDisplay::countdownWidth(CountdownBar bar) const
{
    // Without a window the width is 0, so any countdown computed from it has no room.
    if (!m_window)
        return 0;
    if (bar == CountdownBar::NextLyrA)
        return m_window->picNextLyrA().Width();
    if (KaraokeWindow *second = secondWindow(bar))
        return second->picNextLyr().Width();
    return m_window->picNextLyr().Width();
}

void KaraokeDisplay::setCountdown(CountdownBar bar, int value)
{
    if (!m_window)
        return;
    // NextLyrA always belongs to frmLyric; the other bar goes to the second window when
    // secondWindow finds one, and to frmLyric otherwise.
    if (bar == CountdownBar::NextLyrA)
        m_window->setHSNextLyrA(value);
    else if (KaraokeWindow *second = secondWindow(bar))
        second->setHSNextLyr(value);
    else
        m_window->setHSNextLyr(value);
}
