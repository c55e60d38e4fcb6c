#pragma once

#include <QString>

#include <functional>

class LyricsDisplay;
class MarkerList;
class PlayerControls;
struct SongState;

// Makes a marker the current one (ShowPosition): the strip scrolls to it and, while the song
// is paused, the time and bar displays and the position slider show where it stands.
class MarkerPosition {
public:
    struct Links {
        MarkerList &markers;
        const SongState &song;
        PlayerControls &controls; // the position slider
        LyricsDisplay &lyrics;    // its displays stand in while the lyrics fill the screen
        // The player window's time and bar displays.
        std::function<void(const QString &)> setPicTime;
        std::function<void(const QString &, long colour)> setPicBar;
        std::function<int()> MaxBeat;
        // The song book printer runs the song through the dispatch.
        std::function<bool()> ChordPrinting;
    };

    explicit MarkerPosition(Links links) : m_links(std::move(links)) {}

    // n = 0 shows the position marker without scrolling.
    void ShowPosition(int n);

    // The slider's percentage for a time: rounded to the nearest, a half to the even one.
    static int percentOf(qint64 timeMs, qint64 songLength);

private:
    Links m_links;
};
