#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class LyricRenderer;
class DisplaySettings;

// The credits in the lyric rows, and the idle screen shown between songs while the lyrics
// fill the screen: banner, title and next song, and the key hints of the user's shortcuts.
class SongScreen {
public:
    SongScreen(LyricRenderer &renderer, const DisplaySettings &settings);

    // Fills rows 1..KaraokeRows with the banner, web, e-mail and mailing-list lines.
    void ShowCredits();
    // Paints the idle screen when the lyrics window is full screen; otherwise nothing.
    void ShowSongScreen();

    // The key-hint lines, built from the shortcut letters and the modes' state.
    QStringList keyHints() const;

    static QString bannerLine();

    // What the screen reads of the player, the mixer and the library.
    std::function<QString()> nextSongTitle;
    std::function<int()> tempoChange;
    std::function<int()> transposition;
    std::function<int()> masterVolume;

private:
    QChar key(int position) const;
    void printCentred(const QString &text, double size, long colour);

    LyricRenderer &m_renderer;
    const DisplaySettings &m_settings;
    bool m_painting = false;
};
