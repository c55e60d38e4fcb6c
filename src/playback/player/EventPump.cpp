/*
 * Hands a song table's records to the event handler in step with the engine, in one of two
 * timings. In timer timing, Timer2 polls the engine's position, hands out the records now due and
 * re-arms itself for the next one. In callback timing, the engine's callback names the due index
 * and Timer3 hands out the records up to it. Long runs are cut into steps under a time budget and
 * resumed through a zero-delay step timer, and Generation, copied at the tick's start, tells a
 * resumed step its run was cancelled. PumpBusy marks a tick across its steps, and a Timer3 tick
 * that found it set is made up once the tick finishes.
 */
#include "playback/player/EventPump.h"

#include "core/Settings.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/CoreServices.h"
#include "core/neighbours/SharedState.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/queue/MidiCodes.h"
#include "platform/queue/MidiEngine.h"
#include "playback/SongState.h"
#include "playback/builder/TempoScaledDeadline.h"
#include "playback/player/PlayState.h"
#include "playback/player/PlayerContext.h"
#include "playback/player/PlayerControls.h"
#include "playback/player/PlayerTimers.h"
#include "playback/timers/TimerHost.h"

#include <algorithm>

EventPump::EventPump(PlayerContext &context, Links links, TimerHost &host)
    : m_context(context), m_links(std::move(links)), m_step(host.createTimer(true, [this] {
          if (m_tick == Tick::Timer)
              timerStep();
          else if (m_tick == Tick::Table)
              tableStep();
      }))
{
}

EventPump::~EventPump() = default;

bool EventPump::BeatChanged(const SongTable &table, qint32 i)
{
    // Records are numbered from 1, so the first one has no record before it and never counts as a
    // beat change.
    if (i < 2)
        return false;
    const SongEvent &r = table.at(i);
    const SongEvent &before = table.at(i - 1);
    return r.Bar != before.Bar || r.Beat != before.Beat;
}

namespace {

bool dispatchableRecord(quint8 status, quint8 data1, bool listedController)
{
    if (status == Midi::MetaEvent)
        return true;
    // Besides meta events, only notes and program changes pass. Control changes pass only for bank
    // select, reset-all-controllers or a controller in the master list.
    switch (Midi::kindOf(status)) {
    case Midi::NoteOff:
    case Midi::NoteOn:
    case Midi::ProgramChange:
        return true;
    case Midi::ControlChange:
        return data1 == Midi::BankSelectMsb || data1 == Midi::BankSelectLsb ||
               data1 == Midi::ResetAllControllers || listedController;
    default:
        return false;
    }
}

} // namespace

bool EventPump::IsDispatchable(quint8 status, quint8 data1, const QList<int> &controllerNumbers)
{
    return dispatchableRecord(status, data1, controllerNumbers.contains(data1));
}

bool EventPump::dispatchable(qint32 i) const
{
    const SongEvent &r = m_context.song.Table.at(i);
    return IsDispatchable(r.Status, r.Data1, masterControllers().numbers);
}

int EventPump::minInterval() const
{
    // The floor keeps polls at least MinInterval apart, whatever the timer accuracy.
    return std::max(2 * m_context.settings.player.TimerAccuracy, MinInterval);
}

bool EventPump::tableComplete() const
{
    return m_context.song.TableComplete && !m_context.song.LoadingControls;
}

int EventPump::nextInterval(qint32 due, qint32 position) const
{
    const SongTable &table = m_context.song.Table;
    // The scan starts after due and skips records the handler would not get. When none is left it
    // returns 0 and callers keep the previous interval. A wait of 0 or less, meaning a record is
    // already due, becomes 1.
    qint32 j = std::max(due, 0) + 1;
    while (j <= table.MsgCount && !dispatchable(j))
        ++j;
    if (j > table.MsgCount)
        return 0;
    const qint64 wait =
        TempoScaledDeadline(qint64(table.at(j).Time) - position, m_context.song.TempoPercent, 0);
    return int(std::clamp<qint64>(wait, 1, MaxInterval));
}

void EventPump::Timer2_Timer()
{
    PlayerState &player = m_context.player;
    // File type 2 only updates the MP3 playback; any type other than 1 and 2 does nothing.
    if (player.CurrentFileType == 2) {
        if (m_links.MP3_Update)
            m_links.MP3_Update();
        return;
    }
    if (player.CurrentFileType != 1)
        return;
    // The timer is stopped first, so only the end of a tick, through rearmTimer2, starts it again.
    m_context.timers.Timer2->stop();
    // A tick waiting for its next step re-arms the timer itself when it ends.
    if (m_context.play.PumpBusy && m_tick != Tick::None)
        return;
    if (!m_context.settings.player.CallBack && !m_context.song.InterruptAll && player.Playing &&
        !m_context.play.PumpStop)
        MidiTimerTick();
}

void EventPump::rearmTimer2()
{
    const PlayState &play = m_context.play;
    if (!m_context.settings.player.CallBack && !m_context.song.InterruptAll &&
        m_context.player.Playing && !play.PumpStop)
        m_context.timers.Timer2->start(play.Timer2Interval);
}

void EventPump::finishTick()
{
    PlayState &play = m_context.play;
    m_tick = Tick::None;
    play.PumpBusy = false;
    // A callback tick dropped meanwhile may have been the song's last: make it up now.
    if (play.Timer3Dropped) {
        play.Timer3Dropped = false;
        if (m_context.settings.player.CallBack && !m_context.timers.Timer3->isActive())
            m_context.timers.Timer3->start(PlayerTimers::Timer3Interval);
    }
}

void EventPump::abandon()
{
    m_tick = Tick::None;
    m_context.play.PumpBusy = false;
}

void EventPump::MidiTimerTick()
{
    PlayState &play = m_context.play;
    SongState &song = m_context.song;
    if (!m_context.player.Playing) {
        rearmTimer2();
        return finishTick();
    }
    play.PumpBusy = true;
    const qint32 pos = mMidiOutPosition();
    if (pos == MidiEngine::NoPosition)
        return finishTick();
    // Past the last record, the song ends only once the table is complete and no controls are
    // still loading.
    if (song.Table.LastMsgTime() <= pos) {
        if (tableComplete())
            return endOfSong();
        // The table is still being built: the song goes on once its next chunk is queued.
        play.Timer2Interval = minInterval();
        rearmTimer2();
        return finishTick();
    }
    qint32 due = song.Table.FindMsgAtTime(song.PumpIndex, pos);
    // When no record is found at this time, nothing is due. With PumpIndex 40, due becomes 39, the
    // branch below takes it, and the next interval is counted from record 40 on.
    if (due == 0)
        due = song.PumpIndex - 1;
    play.PumpDueIndex = due;
    if (song.PumpIndex > due) {
        // Nothing due yet: the tick wakes again when the next record is.
        if (const int interval = nextInterval(song.PumpIndex - 1, pos); interval > 0)
            play.Timer2Interval = interval;
        rearmTimer2();
        return finishTick();
    }
    // The range and generation live in members, so a step resumed by the step timer carries on
    // where the budget cut it.
    m_tick = Tick::Timer;
    m_generation = play.Generation;
    m_index = song.PumpIndex;
    m_due = due;
    timerStep();
}

void EventPump::timerStep()
{
    PlayState &play = m_context.play;
    SongState &song = m_context.song;
    if (play.Generation != m_generation)
        return; // cancelled
    m_budget.begin();
    while (m_index <= m_due) {
        if (play.PumpStop || song.InterruptAll)
            return finishTick();
        if (BeatChanged(song.Table, m_index) || dispatchable(m_index)) {
            m_links.handler.ProcessSongEvents(m_index);
            // Unlike finishTick, abandon does not make up a dropped Timer3 tick.
            if (play.Generation != m_generation)
                return abandon(); // the handler stopped everything
            raiseMarkerNotice(m_index);
        }
        ++m_index;
        if (m_index <= m_due && m_budget.spent())
            return m_step->start(0);
    }
    if (song.InterruptAll || play.PumpStop)
        return finishTick();
    // PumpIndex moves only once the whole run is out; a stop or interrupt midway returns above and
    // leaves it where the tick began.
    song.PumpIndex = m_due + 1;
    // Counted from where the song stands now that the records are out.
    if (const qint32 pos = mMidiOutPosition(); pos != MidiEngine::NoPosition) {
        if (const int interval = nextInterval(m_due, pos); interval > 0)
            play.Timer2Interval = interval;
    }
    rearmTimer2();
    finishTick();
}

void EventPump::endOfSong()
{
    // With the loop ticked, the tick only ends here. In KAll mode the first character of the
    // next-song shortcut is executed, and without a key nothing happens.
    if (!m_links.controls.chkLoopTicked()) {
        if (m_context.player.KAllMode) {
            const QString key =
                m_links.ShortcutKey ? m_links.ShortcutKey(NextSongShortcut) : QString();
            if (!key.isEmpty())
                m_context.core.ExecuteShortcut(key.at(0).unicode());
        } else if (m_links.StopSong) {
            m_links.StopSong();
        }
    }
    finishTick();
}

void EventPump::Timer3_Timer()
{
    PlayState &play = m_context.play;
    m_context.timers.Timer3->stop();
    if (m_context.song.InterruptAll || !m_context.player.Playing)
        return;
    // A tick still stepping is not interrupted; the flag asks finishTick to restart Timer3.
    if (play.PumpBusy) {
        play.Timer3Dropped = true;
        return;
    }
    TableTimerTick();
}

void EventPump::TableTimerTick()
{
    PlayState &play = m_context.play;
    SongState &song = m_context.song;
    if (!m_context.player.Playing)
        return finishTick();
    play.PumpBusy = true;
    // PumpIndex reaching MsgCount counts as the end once the table is complete.
    if (song.PumpIndex >= song.Table.MsgCount) {
        if (tableComplete())
            return endOfSong();
        return finishTick(); // more records come with the next chunk
    }
    m_tick = Tick::Table;
    m_generation = play.Generation;
    tableStep();
}

void EventPump::tableStep()
{
    PlayState &play = m_context.play;
    SongState &song = m_context.song;
    if (play.Generation != m_generation)
        return;
    m_budget.begin();
    // Unlike timerStep, PumpIndex advances record by record, so a step cut by the budget or an
    // interrupt keeps its progress.
    while (!song.InterruptAll && song.PumpIndex <= play.PumpDueIndex) {
        const qint32 i = song.PumpIndex;
        if (dispatchable(i)) {
            m_links.handler.ProcessSongEvents(i);
            if (play.Generation != m_generation)
                return abandon();
        }
        ++song.PumpIndex;
        if (m_budget.spent())
            return m_step->start(0);
    }
    finishTick();
}

qint32 EventPump::markerNumber(qint32 i) const
{
    const SongTable &table = m_context.song.Table;
    if (i < 1 || i > table.MsgCount)
        return 0;
    const SongEvent &r = table.at(i);
    // A marker keeps its number in the record's Line; any other record, or an index outside the
    // table, gives 0.
    return r.Status == SongEvent::Meta && r.Data1 == SongEvent::MarkerType ? r.Line : 0;
}

void EventPump::markerNotice(qint32 code)
{
    PlayerTimers &timers = m_context.timers;
    m_context.play.EngineMarkerCode = code;
    // Several notices within one interval leave only the last code for the marker timer to read.
    if (!timers.TimerMarker->isActive())
        timers.TimerMarker->start(PlayerTimers::MarkerInterval);
}

void EventPump::raiseMarkerNotice(qint32 i)
{
    // In timer timing the engine's own notice carries no tag to find the record by.
    if (const qint32 marker = markerNumber(i); marker > 0 && !m_context.settings.player.CallBack)
        markerNotice(-marker);
}

void EventPump::MidiEngineCallback(qint32 n)
{
    PlayState &play = m_context.play;
    PlayerTimers &timers = m_context.timers;
    if (n < 1) {
        // The engine's notice holds the low byte of the marker number only. In callback
        // timing the marker event's own tag came just before it: its record has the whole
        // number. In timer timing the pump raises the notice when it hands the record out.
        if (!m_context.settings.player.CallBack)
            return;
        const qint32 marker = markerNumber(play.PumpDueIndex);
        // Example: marker 300 has low byte 44, so the engine sends -44. When the record at
        // PumpDueIndex is marker 300, 300 & 0xFF is 44 and -300 is passed on; otherwise -44 goes
        // on as it came.
        markerNotice(marker > 0 && (marker & 0xFF) == -n ? -marker : n);
        return;
    }
    // A positive n becomes the due index that tableStep hands records out up to.
    play.PumpDueIndex = n;
    if (!timers.Timer3->isActive())
        timers.Timer3->start(PlayerTimers::Timer3Interval);
}

void EventPump::cancel()
{
    // The step timer is stopped first so no resumed step runs; a tick mid-run is abandoned without
    // making up a dropped Timer3 tick.
    m_step->stop();
    if (m_tick != Tick::None)
        abandon();
}
