#pragma once

#include "playback/player/SongFileOpening.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class ChannelMessages;
class HostTimer;
class LyricLineBuilder;
class LyricsDisplay;
class MarkerSink;
class PlayerControls;
class SongEventHandler;
class SongStopper;
class SongTableBuilder;
class TimerHost;
struct MidiFileHeader;
struct PlayerContext;
struct SongRequest;

// PlaySong, the one way to play a song: every starter hands it the song as a request, which
// becomes the player's current song. It stops what plays, resets the player and the windows that
// show a song, opens the file and hands it on by its type: MIDI songs are prepared here and built,
// queued and started by the builder, the queue and the pump; media songs go to the media
// player; archives are opened by the desktop; anything else is refused.
//
// A request that comes while the player is busy with the previous song interrupts that work
// and retries itself 5 ms later (timerStartPlay).
class SongLoader {
public:
    static constexpr int MsgVocalist = 708;
    static constexpr int MsgNowPlaying = 711;
    static constexpr int MsgFileMissing = 714;
    static constexpr int MsgFileFaulty = 716;
    static constexpr int MsgCannotPlay = 717;
    static constexpr int MsgNoLyricsYet = 721;
    static constexpr int MsgEmptySong = 722;
    static constexpr int MsgTracks = 723;
    static constexpr int MsgPresentation = 1234;
    static constexpr int MsgPresentationEnd = 1235;
    static constexpr int ZipFileType = 15; // the archive entry of the file-type table
    static constexpr qint64 MaxRetryMs = 1000;

    struct Links {
        PlayerControls &controls;
        ChannelMessages &messages;
        SongStopper &stopper;
        SongTableBuilder &builder;
        LyricsDisplay &lyrics;
        LyricLineBuilder &lines;
        MarkerSink &markers;
        SongEventHandler &handler;
        qint16 &MaxBeat;
        std::function<void()> MPEGClose;
        std::function<bool()> LoadMp3Song;
        // The self-running presentation is on (its status text replaces the song's title).
        std::function<bool()> PresentationMode;
        // The media song's sound went with its sound server.
        std::function<bool()> MediaSoundLost;
    };

    SongLoader(PlayerContext &context, TimerHost &timers, Links links);
    ~SongLoader();

    void PlaySong(const SongRequest &request);
    // Plays the current song again (the play button, a retry while the player was busy).
    void PlaySong();
    void timerStartPlay_Timer();
    // The media device answered the open of a media song: the load goes on when it plays,
    // and ends otherwise.
    void finishMediaSong(bool plays);
    // The library had no file to hand over: with All on the next song follows at the next
    // turn of the event loop, so a run of missing files is never walked nested in one call.
    void songUnavailable();
    // A song failed mid-song and All goes on: `notice`, its status text, leads what the next
    // song says if it cannot be played. Empty: nothing is carried.
    void carryFailure(const QString &notice);
    // The host chose what comes next (a song, Stop): the next song that All would start after
    // a song that could not be played is not started.
    void dropNextSong();
    // The sound went away (the sound server has gone) or came back: the song's title in the
    // status bar says so, or without a song the status bar's notice alone.
    void followSilence();

private:
    bool refuseOtherTypes(int group);
    bool waitForBusyPlayer();
    void resetForNewSong();
    void showSongTitle();
    bool openMidiSong();
    void failOpen(int message, bool closeParenthesis, bool forgetFile);
    void failOpen(const QString &statusText, bool forgetFile);
    static QString refusalText(int readerResult, int code);
    // The status bar's refusal, led by the notice of a song that failed mid-song before it.
    void leadWithCarriedFailure();
    void endRefusedLoad();
    // After a song that could not be played: with All on, the next one starts at the next turn
    // of the event loop.
    void goOnWithAll();
    // Counts a song that could not be played; true while the next one should follow.
    bool giveWay();
    // The steps after the file is open (the transport, the displays, the song's preparation).
    void finishLoading(int group);
    void setTransport();
    void PrepareSong();
    void showSongLength();
    void showSongFacts();

    PlayerContext &m_context;
    Links m_links;
    qint64 m_retryingSince = -1; // ms on the monotonic clock; -1 while no retry is pending
    static constexpr int MaxRefusalsInARow = 100; // the 99 bookings of a full queue, and one
    int m_refusedInARow = 0;
    QString m_carriedFailure; // what a song that failed mid-song said, for the refusals after it
    std::unique_ptr<HostTimer> m_nextAfterUnplayable;
    SongFileOpening m_opening;
};
