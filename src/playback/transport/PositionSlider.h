#pragma once

#include <QtGlobal>

#include <functional>

class LyricsDisplay;
class MediaPlayback;
class PlayerView;
class Transport;
struct PlayerContext;

// The position slider sliOut (0..100 % of the song): a change seeks there, with the lyric rows
// rebuilt for the new time; while the thumb is dragged the pump is held and the time under
// the thumb is shown.
class PositionSlider {
public:
    struct Links {
        Transport &transport; // pause before the seek, resume after it
        MediaPlayback &media;
        LyricsDisplay &lyrics;                // RelocateLyrics
        PlayerView &view;                     // the time display picTime(1)
        std::function<void()> endSectionLoop; // unticks chkLoop
    };

    PositionSlider(PlayerContext &context, Links links);

    void sliOut_Change(int value);
    void sliOut_MouseDown();
    void sliOut_MouseUp();
    void sliOut_Scroll(int value);

    // The time in ms at `percent` of a song `lengthMs` long.
    static qint32 timeAt(int percent, qint32 lengthMs);

private:
    void seekMidiSong(int value);
    void seekMediaSong(int value);

    PlayerContext &m_context;
    Links m_links;
    bool m_savedTimer1Enabled = false;
};
