#pragma once

#include <QtGlobal>

class LyricsDisplay;
struct PlayerContext;

// Timer1 of the player: every tick draws the wait for the next lyric line and the next chord
// in the lyrics windows' countdown bars, and lets the mixer's channel meters fall.
class Countdown {
public:
    Countdown(PlayerContext &context, LyricsDisplay &lyrics);

    void Timer1_Timer();

    static constexpr int MeterFall = 32; // per tick

private:
    // Milliseconds until `deadlineMs` (the clock of what is heard), 0 when none or past.
    qint64 msUntil(qint64 deadlineMs) const;
    void showLyricWait();
    void showChordWait();
    bool lowerMeters();

    PlayerContext &m_context;
    LyricsDisplay &m_lyrics;
};
