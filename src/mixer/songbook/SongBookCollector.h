#pragma once

#include "mixer/songbook/SongBookEvents.h"
#include "mixer/songbook/SongBookState.h"

#include "core/neighbours/SongRequest.h"

#include <QString>

#include <functional>
#include <memory>

class ChordEngine;
class DisplaySettings;
class PlayerSettings;
class Clock;
class HostTimer;
class PlayerServices;
class TimerHost;
struct SongState;

// Collects a song's book: stops whatever plays, loads the song again paused in the print key,
// then replays its event table through the player's event handler (songs whose lyric track
// carries whole lines) or reads the table itself, and finally opens the song book window.
// The steps run on the player's timers; each yield is one turn of the event loop.
class SongBookCollector {
public:
    struct Links {
        std::function<PlayerServices *()> player;
        SongState *song = nullptr;
        std::function<void(qint32 index)> processSongEvents;
        // The lyric row being sung, its first unsung character, and the rows' texts.
        std::function<int()> currentLyricLine;
        std::function<int()> lyricSyllable;
        std::function<QString(int row)> lyricRow;
        // The song-list popup's commands of the main frame (93: the song book of the
        // selection).
        std::function<void(int item)> popupAction;
        // Status panel 2.
        std::function<void(const QString &)> setStatus;
        // Opens the song book window over the collected list (modal).
        std::function<void(SongBookCollector &)> showBook;
        // Semitones the song is played in now; the chords are collected in that key.
        std::function<int()> transpose;
    };

    static constexpr int LoadWaitMs = 10'000;
    static constexpr int ReplaySliceMs = 10;

    // While it collects, the player's AutoStart in `player` and the syllable switches in
    // `display` are set, and put back when it ends.
    SongBookCollector(ChordEngine &engine, PlayerSettings &player, DisplaySettings &display,
                      TimerHost &timers, const Clock &clock);
    ~SongBookCollector();

    void setLinks(Links links) { m_links = std::move(links); }
    Links &links() { return m_links; }

    // The print command: does nothing while a collection runs.
    void cmdPrint_Click(const SongRequest &song);
    // Ends a running collection: the song is stopped and no book opens.
    void cancel();
    bool running() const { return m_running; }
    // Whether it collects, its key and the melody's start, as the player and the window see them.
    SongBookState &state() { return m_state; }
    const SongBookState &state() const { return m_state; }

    // What the player's event handler and the lyrics hand in during a replay.
    void AddSongBookLyric(const QString &text, qint32 time, int line, int position);
    void AddSongBookChord(qint32 time);

    SongBookEvents &events() { return m_events; }
    const SongRequest &song() const { return m_song; }
    // The lyric settings the song book window takes its font from.
    const DisplaySettings &display() const { return m_display; }

private:
    using Step = std::function<void()>;
    void yieldThen(int turns, Step next);
    void onTimer();
    void begin();
    void stopRoad(Step next);
    void waitForLoad();
    void resetCollection();
    void offlinePass();
    void replayFrom(qint32 index);
    void replayTail();
    void finish(bool show);
    void showProgress(qint32 done);

    ChordEngine &m_engine;
    PlayerSettings &m_player;
    DisplaySettings &m_display;
    const Clock &m_clock;
    Links m_links;
    std::unique_ptr<HostTimer> m_timer;
    int m_turnsLeft = 0;
    Step m_next;

    SongRequest m_song;
    SongBookState m_state;
    SongBookEvents m_events;
    bool m_running = false;
    bool m_syllablesSaved = false;
    bool m_savedWordBox = false;
    bool m_savedMeta = false;
    qint64 m_loadDeadlineUs = 0;
};
