#pragma once

#include "playback/builder/SongOutput.h"
#include "playback/player/StepBudget.h"

#include <memory>

class HostTimer;
class MarkerSink;
class PlayerControls;
class TimerHost;
struct PlayerContext;
struct SongEvent;

// Moves the song event table into the engine's timed queue and starts the engine. The builder
// hands it ranges of records (OutputSong); each TimerOut tick queues at most 5000 of them,
// re-arming itself until the range is done. Once the range of the output's start is queued,
// TimerGoPlay starts the engine and the pump, while later chunks are still being queued.
//
// A tick is a resumable step: it yields to the event loop every few records (StepBudget) and
// goes on from where it stood; InterruptAll ends it at its next record, and cancel() ends a
// tick waiting for its next step at once.
class OutputQueue : public SongOutput {
public:
    static constexpr int RecordsPerTick = 5000;

    OutputQueue(PlayerContext &context, MarkerSink &markers, PlayerControls &controls,
                TimerHost &host);
    ~OutputQueue() override;

    // The output device is reset and the engine's queue emptied (Action 3).
    void ResetOutput() override;
    // Index mode (mode >= 0): the output starts at record startIndex (or, when that is below
    // 1, at the first record at or after startTime). Time mode (mode < 0): the running queue
    // takes the records on from where it stands. endIndex < 1: up to the last record.
    void OutputSong(qint32 startIndex, qint32 endIndex, qint32 startTime, qint32 mode) override;

    void TimerOut_Timer();
    void TimerGoPlay_Timer();

    // Ends a tick that waits for its next step; QueueingEvents is clear afterwards.
    void cancel();
    // Test hook: records per step of a tick.
    StepBudget &budget() { return m_budget; }

private:
    void QueueSongEvents();
    void queueStep();
    bool skipped(const SongEvent &r) const;
    bool queueRecord(qint32 index, const SongEvent &r);
    void rangeDone();
    // Arms the engine's start (TimerGoPlay) and the pump, unless paused or already playing.
    void startOutput();
    void endTick();

    PlayerContext &m_context;
    MarkerSink &m_markers;
    PlayerControls &m_controls;
    std::unique_ptr<HostTimer> m_step;
    StepBudget m_budget;
    int m_tickRecords = 0;
    // The start waits for the range given in index mode; later chunks do not hold it back.
    qint32 m_startAfterIndex = 0;
    bool m_startDone = false;
    quint64 m_generation = 0;
};
