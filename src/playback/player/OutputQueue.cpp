/*
 * Moves the song table's records into the output engine's queue in resumable steps and starts the
 * engine once the range given in index mode is queued. OutputSong sets the range in PlayState and
 * arms TimerOut or TimerGoPlay. TimerOut_Timer starts a chain of m_step steps in which queueStep
 * passes records to queueRecord, yields when the budget is spent, and hands back to TimerOut every
 * RecordsPerTick records. Once the start range is passed, startOutput arms TimerGoPlay, whose
 * handler issues the engine start and arms Timer2. PlayState::Generation ties a suspended step to
 * the song it began for.
 */
#include "playback/player/OutputQueue.h"

#include "core/Settings.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/CoreServices.h"
#include "core/neighbours/SharedState.h"
#include "platform/queue/MidiCodes.h"
#include "playback/MidiOutput.h"
#include "playback/SongState.h"
#include "playback/builder/MarkerSink.h"
#include "playback/builder/TempoScaledDeadline.h"
#include "playback/player/EventPump.h"
#include "playback/player/PlayState.h"
#include "playback/player/PlayerContext.h"
#include "playback/player/PlayerControls.h"
#include "playback/player/PlayerTimers.h"

// The step timer is one-shot, so each queueStep that yields re-arms it itself.
OutputQueue::OutputQueue(PlayerContext &context, MarkerSink &markers, PlayerControls &controls,
                         TimerHost &host)
    : m_context(context), m_markers(markers), m_controls(controls),
      m_step(host.createTimer(true, [this] { queueStep(); }))
{
}

OutputQueue::~OutputQueue() = default;

void OutputQueue::ResetOutput()
{
    MidiOutput &output = m_context.output;
    output.setSongMessageCount(m_context.song.SongMessageCount);
    output.setAction(MidiOutput::ActionReset);
}

void OutputQueue::OutputSong(qint32 startIndex, qint32 endIndex, qint32 startTime, qint32 mode)
{
    PlayState &play = m_context.play;
    SongState &song = m_context.song;
    const SongTable &table = song.Table;
    PlayerTimers &timers = m_context.timers;

    qint32 i = 0;
    if (mode >= 0) {
        // Valid indices run from 1 to MsgCount; with startIndex 0 and startTime 3000, the first
        // record at or after 3000 ms is taken.
        i = startIndex >= 1 ? startIndex : table.FindMsgAtOrAfter(startTime);
        if (i >= 1 && i <= table.MsgCount) {
            play.OutputStartTime = table.at(i).Time;
        } else {
            // Nothing at or after the start time: the song stands at its last record, so
            // the pump ends it (starting at record 0's -1 would replay it from its start).
            i = table.MsgCount + 1;
            play.OutputStartTime = table.MsgCount > 0 ? table.at(table.MsgCount).Time : 0;
        }
        play.OutputIndex = i;
    } else {
        // Time mode keeps OutputIndex where the last range left it and takes only the new start
        // time.
        play.OutputStartTime = startTime;
        i = play.OutputIndex;
    }
    // For example, endIndex 0 queues up to record MsgCount.
    play.OutputEndIndex = endIndex >= 1 ? endIndex : table.MsgCount;

    // PumpIndex moves to where output starts when that is past 0 ms; a start at 0 ms from record 1
    // resets it to 1, and any other case leaves it.
    if (play.OutputStartTime > 0)
        song.PumpIndex = i;
    else if (startIndex == 1)
        song.PumpIndex = 1;

    if (mode >= 0) {
        // The engine starts once this range is queued, even when later chunks extend it.
        m_startAfterIndex = play.OutputEndIndex;
        m_startDone = false;
    }
    const bool paused = m_context.player.Paused;
    // Only a positive startIndex schedules a queueing tick; otherwise the engine start is armed
    // directly, unless paused.
    if (startIndex > 0) {
        play.QueuePending = true;
        timers.TimerOut->start(PlayerTimers::FirstOutInterval);
    } else {
        if (paused)
            return;
        if (!timers.TimerGoPlay->isActive())
            timers.TimerGoPlay->start(PlayerTimers::GoPlayInterval);
    }
    if (!paused) {
        // Enabled, not started anew: a later chunk of a playing song must not put off the
        // pump's next tick, which waits for the next record's time.
        PlayerTimers::enable(*timers.Timer1, PlayerTimers::Timer1Interval);
        PlayerTimers::enable(*timers.Timer2, play.Timer2Interval);
    }
}

void OutputQueue::TimerOut_Timer()
{
    PlayState &play = m_context.play;
    m_context.timers.TimerOut->stop();
    // QueuePending stays set until a tick takes it, so PlaySong counts a song whose tick has not
    // run yet as pending.
    if (m_context.song.InterruptAll || !play.QueuePending)
        return;
    play.QueuePending = false;
    QueueSongEvents();
}

void OutputQueue::QueueSongEvents()
{
    m_context.play.QueueingEvents = true;
    // A step resumed after InterrompiTutto has bumped the generation finds a mismatch and returns
    // without touching the new song.
    m_generation = m_context.play.Generation;
    // Counts records across all steps of this TimerOut tick, up to RecordsPerTick.
    m_tickRecords = 0;
    // The tick's first record, like every other, follows a turn of the event loop.
    m_step->start(0);
}

void OutputQueue::cancel()
{
    if (!m_step->isActive())
        return;
    // QueuePending is left as it is, so a pending TimerOut tick can still take the range on.
    m_step->stop();
    m_context.play.QueueingEvents = false;
}

// Clearing QueuePending and stopping TimerOut keeps a stopped or failed range from being resumed.
void OutputQueue::endTick()
{
    PlayState &play = m_context.play;
    play.QueueingEvents = false;
    play.QueuePending = false;
    m_context.timers.TimerOut->stop();
}

void OutputQueue::queueStep()
{
    PlayState &play = m_context.play;
    SongState &song = m_context.song;
    if (play.Generation != m_generation)
        return; // cancelled by InterrompiTutto
    m_budget.begin();
    for (;;) {
        if (song.InterruptAll)
            return endTick();
        // The range ends where the table does: trimming the song's trailing texts may have
        // ended the table before the range handed over.
        if (play.OutputIndex > song.Table.MsgCount)
            return rangeDone();
        const SongEvent &r = song.Table.at(play.OutputIndex);
        // Skipped records still advance the index and count toward the tick's limit.
        if (!skipped(r) && !queueRecord(play.OutputIndex, r))
            return endTick();
        ++m_tickRecords;
        ++play.OutputIndex;
        if (play.OutputIndex > play.OutputEndIndex)
            return rangeDone();
        // startOutput leaves m_startDone false while paused or at output state 2, so each later
        // record tries the start again.
        if (!m_startDone && play.OutputIndex > m_startAfterIndex)
            startOutput();
        // After 5000 records the tick ends, and TimerOut resumes the range 10 ms later from
        // OutputIndex.
        if (m_tickRecords >= RecordsPerTick) {
            play.QueueingEvents = false;
            play.QueuePending = true;
            m_context.timers.TimerOut->start(PlayerTimers::OutInterval);
            return;
        }
        if (m_budget.spent())
            return m_step->start(0);
    }
}

bool OutputQueue::skipped(const SongEvent &r) const
{
    if (r.Status == SongEvent::Deleted)
        return true;
    // With NoBank, bank select MSB and LSB control changes are never sent.
    if (m_context.settings.player.NoBank && Midi::kindOf(r.Status) == Midi::ControlChange &&
        (r.Data1 == Midi::BankSelectMsb || r.Data1 == Midi::BankSelectLsb))
        return true;
    if (r.Status == SongEvent::SysEx) {
        // The song's own device reset is not sent: the program sends its own.
        const QByteArray bytes = r.sysExBytes();
        for (const QByteArray &reset : m_context.song.Table.ResetSysex) {
            // The stored reset's first byte is dropped before it is compared with the record's
            // bytes.
            if (bytes == reset.mid(1))
                return true;
        }
    }
    return false;
}

bool OutputQueue::queueRecord(qint32 index, const SongEvent &r)
{
    const SongTable &table = m_context.song.Table;
    // Records that are dispatchable, change bar or beat, or are the table's last get their index
    // as the message tag; all others get tag 0.
    const bool tagged = EventPump::IsDispatchable(r.Status, r.Data1, masterControllers().numbers) ||
                        EventPump::BeatChanged(table, index) || index == table.MsgCount;
    MidiOutput &output = m_context.output;
    output.setTime(r.Time);
    output.setMessage(r.Status);
    output.setData1(r.Data1);
    output.setData2(r.Data2);
    output.setSysExP(r.SysExP);
    output.setMessageTag(tagged ? index : 0);
    output.setAction(MidiOutput::ActionQueue);
    // A queue error marks "!", shows the engine's text in panel 2 and ends the tick.
    if (output.Error() != 0) {
        m_controls.setLblErrore(QStringLiteral("!"));
        m_context.core.setPanelText(2, output.LastError());
        return false;
    }
    // Only markers with a positive Line are flagged ready, and only once they are queued.
    if (r.Status == SongEvent::Meta && r.Data1 == SongEvent::MarkerType && r.Line > 0)
        m_markers.SetMarkerReady(r.Line, true);
    return true;
}

void OutputQueue::startOutput()
{
    PlayState &play = m_context.play;
    SongState &song = m_context.song;
    PlayerTimers &timers = m_context.timers;
    if (m_context.player.Paused || m_context.output.State() == 2)
        return;
    m_startDone = true;
    if (!timers.TimerGoPlay->isActive())
        timers.TimerGoPlay->start(PlayerTimers::GoPlayInterval);
    // Record 0's Duration is used as the first syllable's wait, and only for a start at 0 ms;
    // SongTime then becomes a deadline on heardClock scaled by the song's tempo.
    const qint32 firstSyllableWait = song.Table.at(0).Duration;
    if (play.OutputStartTime == 0 && firstSyllableWait > 0)
        song.SongTime =
            TempoScaledDeadline(firstSyllableWait, song.TempoPercent, m_context.heardClock);
    // Restarted rather than enabled, so both timers count their intervals from this start.
    timers.Timer1->start(PlayerTimers::Timer1Interval);
    timers.Timer2->start(play.Timer2Interval);
}

void OutputQueue::rangeDone()
{
    PlayState &play = m_context.play;
    // A range can end before m_startAfterIndex is passed, so the start is armed here as well.
    if (!m_startDone)
        startOutput();
    play.QueueingEvents = false;
    play.QueuePending = false;
    // The position slider returns only once the builder has stopped loading controls.
    if (!m_context.song.LoadingControls)
        m_controls.setEnabled(PlayerControls::sliOut, true);
}

void OutputQueue::TimerGoPlay_Timer()
{
    PlayerTimers &timers = m_context.timers;
    timers.TimerGoPlay->stop();
    // A play request came meanwhile: the song it interrupts must not start now.
    if (m_context.song.InterruptAll)
        return;
    MidiOutput &output = m_context.output;
    output.setAction(MidiOutput::ActionStart);
    if (output.Error() != 0) {
        m_controls.setLblErrore(QStringLiteral("!"));
        m_context.core.setPanelText(2, output.LastError());
        return;
    }
    m_context.player.Playing = true;
    // Timer2StartInterval is 1 ms, so the pump reads the engine position almost at once after the
    // start.
    timers.Timer2->start(PlayerTimers::Timer2StartInterval);
}
