/*
 * Turns moves of the position slider into seeks. A change maps the percentage to a time with
 * timeAt and seeks the MIDI or media song there. The mouse handlers hold the pump and timers while
 * the thumb is dragged. Seeking is set for the length of a seek, so slider changes the seek itself
 * causes are ignored.
 */
#include "playback/transport/PositionSlider.h"

#include "core/ZelvioMod.h"
#include "core/neighbours/SharedState.h"
#include "playback/MidiOutput.h"
#include "playback/SongState.h"
#include "playback/builder/LyricsDisplay.h"
#include "playback/builder/PlayerView.h"
#include "playback/player/PlayState.h"
#include "playback/player/PlayerContext.h"
#include "playback/player/PlayerTimers.h"
#include "playback/transport/MediaPlayback.h"
#include "playback/transport/Transport.h"

namespace {
constexpr int MidiSong = 1;
constexpr int MediaSong = 2;
} // namespace

PositionSlider::PositionSlider(PlayerContext &context, Links links)
    : m_context(context), m_links(std::move(links))
{
}

qint32 PositionSlider::timeAt(int percent, qint32 lengthMs)
{
    // The product is taken in 64 bits: 50 % of 180000 ms gives 90000, and lengths above about 21
    // million ms would overflow 32 bits.
    return qint32(qint64(percent) * lengthMs / 100);
}

void PositionSlider::sliOut_Change(int value)
{
    // The change came from a seek or jump in progress, or from the position display.
    if (m_context.song.Seeking)
        return;
    const PlayerState &player = m_context.player;
    // A song of zero length, or of another type, is not sought.
    if (player.CurrentFileType == MidiSong && m_context.song.SongLength != 0)
        seekMidiSong(value);
    else if (player.CurrentFileType == MediaSong && player.Mp3Length != 0)
        seekMediaSong(value);
}

void PositionSlider::seekMidiSong(int value)
{
    SongState &song = m_context.song;
    PlayState &play = m_context.play;
    song.Seeking = true;
    m_context.timers.Timer1->stop();
    m_context.timers.Timer2->stop();
    const bool wasPaused = m_context.player.Paused;
    // A playing song is paused for the seek and played on after it; a paused one stays paused.
    if (!wasPaused)
        m_links.transport.cmdPause_Click();

    const qint32 t = timeAt(value, song.SongLength);
    m_links.lyrics.RelocateLyrics(t);
    // The engine is stopped rather than left paused, so the next resume starts it afresh from
    // OutputStartTime.
    m_context.output.setAction(MidiOutput::ActionStop);
    play.OutputStartTime = t;
    // PumpIndex points at the first message at or after t.
    song.PumpIndex = song.Table.FindMsgAtOrAfter(t);
    play.PumpDueIndex = song.PumpIndex - 1;

    song.Seeking = false;
    // Play restarts the stopped engine from OutputStartTime.
    if (!wasPaused)
        m_links.transport.cmdPlay_Click();
    if (m_links.endSectionLoop)
        m_links.endSectionLoop();
}

void PositionSlider::seekMediaSong(int value)
{
    SongState &song = m_context.song;
    song.Seeking = true;
    m_context.timers.Timer2->stop();
    const qint32 t = timeAt(value, qint32(m_context.player.Mp3Length));
    m_links.media.MPEGSeek(t);
    if (song.Mp3HasLyrics && song.Mp3TimedLyrics) {
        m_links.lyrics.RelocateLyrics(t);
        // The lyric scan goes on from the first record at or after t.
        song.Mp3PassedTime = -1;
        song.Mp3NextEvent = 1;
        const SongTable &table = song.Table;
        // The table is indexed from 1. With record times 0, 1000 and 2500 and t at 1200,
        // PassedTime ends at 1000 and NextEvent at 3. When t is past every record, NextEvent
        // becomes MsgCount + 1.
        for (qint32 i = 1; i <= table.MsgCount; ++i) {
            if (table.at(i).Time >= t) {
                song.Mp3NextEvent = i;
                break;
            }
            song.Mp3PassedTime = table.at(i).Time;
            song.Mp3NextEvent = i + 1;
        }
    }
    song.Seeking = false;
    m_context.timers.Timer2->start(m_context.play.Timer2Interval);
}

void PositionSlider::sliOut_MouseDown()
{
    m_context.play.PumpStop = true;
    m_context.song.SliderHeld = true;
    // Records whether the song was running, so mouse-up restarts the timers only in that case.
    m_savedTimer1Enabled = m_context.timers.Timer1->isActive();
    m_context.timers.Timer1->stop();
    m_context.timers.Timer2->stop();
}

void PositionSlider::sliOut_MouseUp()
{
    m_context.play.PumpStop = false;
    m_context.song.SliderHeld = false;
    // For a paused or stopped song both timers stay off.
    if (!m_savedTimer1Enabled)
        return;
    m_context.timers.Timer1->start(PlayerTimers::Timer1Interval);
    m_context.timers.Timer2->start(m_context.play.Timer2Interval);
}

void PositionSlider::sliOut_Scroll(int value)
{
    const PlayerState &player = m_context.player;
    qint32 t = 0;
    if (player.CurrentFileType == MidiSong)
        t = timeAt(value, m_context.song.SongLength);
    else if (player.CurrentFileType == MediaSong)
        t = timeAt(value, qint32(player.Mp3Length));
    // t is passed to FormatTime in seconds, and only the first five characters of the result are
    // shown.
    m_links.view.setPicTime(1, FormatTime(float(t) / 1000.0f).left(5));
}
