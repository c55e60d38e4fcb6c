#pragma once

#include "playback/player/StepBudget.h"

#include <QList>

#include <functional>
#include <memory>

class HostTimer;
class PlayerControls;
class SongEventHandler;
class SongTable;
class TimerHost;
struct PlayerContext;

// Hands every due record of the playing song to the event handler (ProcessSongEvents), in
// table order, on the GUI thread. Timer mode (CallBack off): Timer2 polls the engine position
// and re-arms itself for the gap to the next record that matters. Callback mode: the engine's
// callback stores the index it played and arms Timer3, which hands out up to it. At the end
// of the song the pump plays the next song or stops.
//
// Ticks are resumable steps (see OutputQueue); InterruptAll and PumpStop end a tick at its
// next record, cancel() at once.
class EventPump {
public:
    static constexpr int MaxInterval = 200; // ms
    static constexpr int MinInterval = 10;  // ms
    static constexpr int NextSongShortcut = 5;

    struct Links {
        SongEventHandler &handler;
        PlayerControls &controls;
        std::function<void()> StopSong;
        // The character of a shortcut position (ShortcutKey of the library).
        std::function<QString(int position)> ShortcutKey;
        // A media song's tick (Timer2 keeps repeating for it).
        std::function<void()> MP3_Update;
    };

    EventPump(PlayerContext &context, Links links, TimerHost &host);
    ~EventPump();

    // The record's bar or beat differs from the one before it.
    static bool BeatChanged(const SongTable &table, qint32 i);
    // The records the event handler needs: meta events, notes, program changes, bank selects,
    // reset-all-controllers and the mixer's listed controllers.
    static bool IsDispatchable(quint8 status, quint8 data1, const QList<int> &controllerNumbers);

    void Timer2_Timer();
    void Timer3_Timer();
    // The engine's callback, posted to the GUI thread: stores the value and arms a timer.
    void MidiEngineCallback(qint32 n);

    void MidiTimerTick();
    void TableTimerTick();

    // Ends a tick that waits for its next step; PumpBusy is clear afterwards.
    void cancel();
    StepBudget &budget() { return m_budget; }

    // The Timer2 interval once records up to `due` are handed out and the engine stands at
    // `position` (song ms): the time until the next dispatchable record comes due, at the
    // song's tempo, within 1 .. 200 ms; 0 when there is none (the interval stays). Counted
    // from the position, not from the last record's time, so a tick that finds nothing due
    // yet wakes when it is due, and a syllable lights the millisecond its time is reached,
    // whatever record came just before it.
    int nextInterval(qint32 due, qint32 position) const;

private:
    enum class Tick { None, Timer, Table };

    void timerStep();
    void tableStep();
    void endOfSong();
    void finishTick();
    // Ends the tick without re-arming anything (it was cancelled).
    void abandon();
    void rearmTimer2();
    bool dispatchable(qint32 i) const;
    // The marker number of record i (its Line), 0 when it is no marker.
    qint32 markerNumber(qint32 i) const;
    // Stores a marker notice (minus the marker number) and arms TimerMarker.
    void markerNotice(qint32 code);
    // Timer timing: a marker record handed out raises its notice.
    void raiseMarkerNotice(qint32 i);
    // How often a song whose table is still being built looks for its next chunk.
    int minInterval() const;
    bool tableComplete() const;

    PlayerContext &m_context;
    Links m_links;
    std::unique_ptr<HostTimer> m_step;
    StepBudget m_budget;
    Tick m_tick = Tick::None;
    qint32 m_index = 0; // next record of a timer tick
    qint32 m_due = 0;   // last record of a timer tick
    quint64 m_generation = 0;
};
