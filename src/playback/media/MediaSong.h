#pragma once

#include "playback/media/MediaSongLook.h"
#include "playback/media/SongPictures.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class HostTimer;
class LyricLineBuilder;
class LyricPrinter;
class LyricsDisplay;
class MediaPlayback;
class PlayerControls;
class TimerHost;
struct PlayerContext;

// The player's side of a media song (MP3, WAV, video, CD track): loading finds its lyrics (the
// file's own tag, then song.ext.LRC, then song.LRC), applies the song's volume change and
// opens it on the media device; each Timer2 tick then shows the time, fires the lyric and
// picture records that are due and ends the song at its end.
//
// The song's files are looked at first, away from the window while a server may stall; the
// device then answers the open later: LoadMp3Song returns with the song still loading, and the
// answer (or the time-out) finishes the load. The media framework's first start is no part of
// the open's time: while it lasts the status bar says the song is opening, and the time-out
// counts from its end.
class MediaSong {
public:
    static constexpr int UpdateInterval = 250; // ms, Timer2 while a media song plays
    static constexpr int OpenTimeoutMs = 10000;
    static constexpr int StartCheckMs = 100; // how often the framework's start is looked at
    // Ticks in a row (a second) of a position standing still while the song plays: its sound
    // has stopped.
    static constexpr int StillTicks = 4;
    // Each new output that has not got the song a second further waits twice as long as the one
    // before it, up to eight seconds: a busy sound server can take longer than a second to start
    // a stream, and a new output every second would never let one start.
    static constexpr int MaxRenewalDoublings = 3;
    // A new output that got the song this far on has worked: the next one waits no longer.
    static constexpr int PlayedOnMs = 500;
    // Ticks (five seconds) of a song that plays without its position ever moving on: the
    // framework took the file but plays none of it.
    static constexpr int NeverStartedTicks = 20;
    static constexpr qint64 MinCountdownMs = 500;
    static constexpr int NextSongShortcut = 5;
    static constexpr int FadeOutShortcut = 9;

    struct Links {
        MediaPlayback &device;
        PlayerControls &controls;
        LyricsDisplay &lyrics;
        LyricLineBuilder &lines;
        LyricPrinter *printer = nullptr; // prints the syllables; none prints nothing
        std::function<void()> StopSong;
        // The rest of the song's loading, once the open has answered (true: it plays).
        std::function<void(bool plays)> finishLoad;
        // The character of a shortcut position (the library's ShortcutKey).
        std::function<QString(int position)> ShortcutKey;
        // The song's sound went with its sound server, or came back (MPEGSoundLost).
        std::function<void()> soundChanged;
        // With All on the song failed mid-song and the next one follows: the status bar's
        // `notice` of it leads what the next song says if it cannot be played (empty: none).
        std::function<void(const QString &notice)> carryFailure;
    };

    MediaSong(PlayerContext &context, Links links, TimerHost &host);
    ~MediaSong();

    // Loads the current song; false when it cannot be opened at once (a missing file).
    bool LoadMp3Song();
    void MP3_Update();
    void MP3_SparaEvent(qint32 position);
    // Closes the device. An open still waiting is dropped and its load ends.
    void MPEGClose();
    bool opening() const { return m_opening; }

private:
    void applySongVolume();
    // The look's answer: the lyrics are loaded and the device opens the song.
    void looked(const MediaSongFiles &files);
    void loadLyrics(const MediaSongFiles &files);
    // Ends a load that cannot go on with `error`.
    void refuse(const QString &error);
    // Steps after the open: false when it failed.
    bool finishOpen(const QString &error);
    void opened(const QString &error);
    void openTimerFired();
    // The status bar's notice while the framework starts, taken away when it is still shown.
    void showStartNotice();
    void endStartWait();
    // Mp3Length and its display.
    void showLength(qint64 length);
    void restoreCursor();
    void runShortcut(int position);
    // The song is over: the next one plays in All mode, else the player stops.
    void endSong();
    // The song cannot go on: it is stopped and closed, the status bar says why, and with All the
    // next one follows.
    void endFailedSong();
    void nextAfterFailure();
    // Beeps and shows `error` in the status bar.
    void showError(const QString &error);
    // Tells when the song's sound goes with its server or comes back.
    void followSound();
    // Gives a playing song whose position stands still, once it has moved on, a new sound
    // output.
    void keepSoundGoing(qint32 position);
    // Counts a tick of a song whose position has not yet moved on: true at the tick it is found
    // never to have started.
    bool neverStarted();

    PlayerContext &m_context;
    Links m_links;
    std::unique_ptr<HostTimer> m_timeout;
    std::unique_ptr<HostTimer> m_nextAfterFailure;
    MediaSongLook m_look;
    SongPictures m_pictures;
    bool m_opening = false;
    bool m_inLoad = false;        // LoadMp3Song runs
    bool m_refusedInLoad = false; // and the song was refused before it returned
    bool m_waitingForStart = false;
    QString m_startNotice;
    bool m_cursorSet = false;
    qint32 m_stillPosition = -1;
    int m_stillTicks = 0;
    bool m_movedOn = false;
    int m_startTicks = 0; // ticks before the position first moved on
    int m_renewals = 0;   // new outputs since the song last played a second on
    bool m_soundLost = false;
    QString m_failureNotice; // the status bar's words of a song that failed mid-song
    qint32 m_renewedAt = 0;
};
