#pragma once

#include <QtGlobal>

#include <functional>

class MarkerList;
struct PlayerContext;

// Restarts the song at a marker (a click on the strip or a marker number typed), and runs the
// section loop: a marker notice of another marker while the loop is on jumps back to the loop
// marker. The jump holds the pump, stops the engine, sets the start time and the pump's index
// to the marker and lets Play restart the engine there.
class MarkerJump {
public:
    enum class Origin { Mouse, Call };

    struct Links {
        MarkerList &markers;
        PlayerContext &context;
        // The transport: pause a playing song, resume a paused one (cmdPause_Click,
        // cmdPlay_Click of the player window).
        std::function<void()> pause;
        std::function<void()> resume;
        // Ends a pump tick that waits for its next step.
        std::function<void()> cancelPumpTick;
        std::function<void(qint32 timeMs)> RelocateLyrics;
        // The position displays follow the marker (ShowPosition).
        std::function<void(int marker)> ShowPosition;
        std::function<void()> FocusSongList;
    };

    explicit MarkerJump(Links links);

    void cmdMarker_Click(int index, Origin origin);
    void GoToMarker(int n);
    // The loop box changed; `on` is its new value.
    void chkLoop_Click(bool on);
    // A marker notice came: -EngineMarkerCode is the marker reached.
    void TimerMarker_Timer();

    bool jumping() const { return m_jumping; }

private:
    void restartAt(qint64 timeMs);

    Links m_links;
    bool m_jumping = false;
};
