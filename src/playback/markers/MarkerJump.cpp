/*
 * Performs jumps to markers and runs the marker loop. A jump holds the pump and timers and pauses
 * a playing song. It then moves the start time and pump index to the marker, releases everything
 * and resumes. GoToMarker first pages the strip onto the marker through MarkerList, and
 * TimerMarker_Timer reuses it for the loop.
 */
#include "playback/markers/MarkerJump.h"

#include "core/neighbours/SharedState.h"
#include "platform/ui/Beeper.h"
#include "playback/MidiOutput.h"
#include "playback/SongState.h"
#include "playback/markers/MarkerList.h"
#include "playback/player/PlayState.h"
#include "playback/player/PlayerContext.h"
#include "playback/player/PlayerTimers.h"

MarkerJump::MarkerJump(Links links) : m_links(std::move(links)) {}

void MarkerJump::cmdMarker_Click(int index, Origin origin)
{
    MarkerList &markers = m_links.markers;
    // A jump arriving while one runs is refused with a beep.
    if (m_jumping) {
        Beeper::instance().beep();
        return;
    }
    const int m = index + markers.MarkerPage;
    // Button 0 is the index entry, marker 0; other buttons map to marker index + MarkerPage, and
    // only ready markers jump.
    if (index < 0 || !markers.canJumpTo(index == 0 ? 0 : m)) {
        Beeper::instance().beep();
        return;
    }

    PlayerContext &c = m_links.context;
    PlayerTimers &timers = c.timers;
    m_jumping = true;
    c.play.PumpStop = true;
    c.song.SliderHeld = true;
    if (m_links.cancelPumpTick)
        m_links.cancelPumpTick();
    const bool timer1WasOn = timers.Timer1->isActive();
    const bool wasPaused = c.player.Paused;
    if (!wasPaused && m_links.pause)
        m_links.pause();
    timers.Timer1->stop();
    timers.Timer2->stop();
    c.song.Seeking = true;

    qint64 start = 0;
    if (index >= 1) {
        // A Call keeps CurrentMarker as buttonForMarker set it.
        if (origin == Origin::Mouse)
            markers.CurrentMarker = m;
        start = markers.entry(markers.CurrentMarker).Time;
        if (m_links.ShowPosition)
            m_links.ShowPosition(markers.CurrentMarker);
        // Jumping away from the loop marker switches the loop off.
        if (markers.CurrentMarker != markers.LoopMarker && markers.loopOn())
            markers.setLoop(false);
    } else {
        start = markers.entry(0).Time;
        if (m_links.ShowPosition)
            m_links.ShowPosition(0);
    }
    if (m_links.RelocateLyrics)
        m_links.RelocateLyrics(qint32(start));
    restartAt(start);

    c.song.Seeking = false;
    c.play.PumpStop = false;
    c.song.SliderHeld = false;
    // Timers restart only if Timer1 was running when the jump began.
    if (timer1WasOn) {
        timers.Timer1->start(PlayerTimers::Timer1Interval);
        timers.Timer2->start(c.play.Timer2Interval);
    }
    if (!wasPaused && m_links.resume)
        m_links.resume();
    if (origin == Origin::Mouse && m_links.FocusSongList)
        m_links.FocusSongList();
    m_jumping = false;
}

void MarkerJump::restartAt(qint64 timeMs)
{
    PlayerContext &c = m_links.context;
    c.output.setAction(MidiOutput::ActionStop);
    c.play.OutputStartTime = qint32(timeMs);
    c.song.PumpIndex = c.song.Table.FindMsgAtOrAfter(qint32(timeMs));
    // Example: if the first message at or after the marker is index 340, PumpIndex becomes 340 and
    // PumpDueIndex 339.
    c.play.PumpDueIndex = c.song.PumpIndex - 1;
}

void MarkerJump::GoToMarker(int n)
{
    MarkerList &markers = m_links.markers;
    if (!markers.canJumpTo(n)) {
        Beeper::instance().beep();
        return;
    }
    // The timers are stopped before cmdMarker_Click checks them, so it finds Timer1 off and does
    // not start them again itself.
    m_links.context.timers.Timer2->stop();
    m_links.context.timers.Timer1->stop();
    cmdMarker_Click(markers.buttonForMarker(n), Origin::Call);
}

void MarkerJump::chkLoop_Click(bool on)
{
    if (!sharedState().lyrics.LyricFullScreen && m_links.FocusSongList)
        m_links.FocusSongList();
    m_links.markers.setLoop(on);
}

void MarkerJump::TimerMarker_Timer()
{
    PlayerContext &c = m_links.context;
    c.timers.TimerMarker->stop();
    MarkerList &markers = m_links.markers;
    // The notice is acted on once. Only with the loop on and a marker other than the loop marker
    // reached does playback return to the loop marker.
    if (!markers.loopOn() || -c.play.EngineMarkerCode == markers.LoopMarker)
        return;
    GoToMarker(markers.LoopMarker);
    if (!markers.loopOn())
        markers.setLoop(true);
}
