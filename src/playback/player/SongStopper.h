#pragma once

#include <QtGlobal>

#include <functional>

class ChannelMessages;
class EventPump;
class LyricLineBuilder;
class LyricsDisplay;
class MarkerSink;
class OutputQueue;
class PlayerControls;
class SongTableBuilder;
struct PlayerContext;

// Ends a song. InterrompiTutto halts the machinery at once: the song timers stop, every
// running or suspended step is cancelled (InterruptAll stays set), the engine stops and the
// device is silenced; the windows stay as they are. StopSong is the complete stop: it also
// closes the file and puts the player, the lyrics windows and the mixer back to idle.
class SongStopper {
public:
    static constexpr qint64 FlagWaitMs = 250;

    struct Links {
        PlayerControls &controls;
        ChannelMessages &messages;
        OutputQueue &queue;
        EventPump &pump;
        SongTableBuilder &builder;
        LyricsDisplay &lyrics;
        LyricLineBuilder &lines;
        MarkerSink &markers;
        std::function<void()> MPEGClose;
    };

    SongStopper(PlayerContext &context, Links links);

    void InterrompiTutto();
    void StopSong();
    // Takes the song's title out of the status bar; a silent synthesizer stays named there.
    void clearSongTitle();

    // Cancels every suspended step of the song (a new generation); the busy flags clear.
    void cancelSteps();

private:
    void stopSongTimers();

    PlayerContext &m_context;
    Links m_links;
};
