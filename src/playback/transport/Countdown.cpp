/*
 * Timer1_Timer runs one tick. It stops Timer1 and draws the wait for the next lyric line into the
 * countdown bars; for MIDI songs it also draws the wait for the next chord and lets the mixer's
 * meters fall. Timer1 is rearmed only at the end, so every early return on InterruptAll leaves it
 * stopped.
 */
#include "playback/transport/Countdown.h"

#include "core/Settings.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "platform/queue/Clock.h"
#include "playback/SongState.h"
#include "playback/builder/LyricsDisplay.h"
#include "playback/player/PlayerContext.h"
#include "playback/player/PlayerTimers.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
constexpr int MidiSong = 1;
using Bar = LyricsDisplay::CountdownBar;

// A bar takes at most 2.5 times its picture's width.
qint64 limitToBar(qint64 ms, long widthTwips)
{
    // Example: a picture 1200 twips wide caps the bar at 3000 ms, so a 5000 ms wait shows as 3000.
    return std::min<qint64>(ms, qint64(2.5 * double(widthTwips)));
}
} // namespace

Countdown::Countdown(PlayerContext &context, LyricsDisplay &lyrics)
    : m_context(context), m_lyrics(lyrics)
{
}

qint64 Countdown::msUntil(qint64 deadlineMs) const
{
    if (deadlineMs <= 0)
        return 0;
    // The clock's reading is divided by 1000 to match the deadline's ms. Deadline 5000 with a
    // reading of 3200000 gives 1800; a reading past the deadline gives 0.
    return std::max<qint64>(0, deadlineMs - m_context.heardClock.now() / 1000);
}

void Countdown::Timer1_Timer()
{
    HostTimer &timer = *m_context.timers.Timer1;
    // Stopping first keeps the timer from firing again during processEvents below.
    timer.stop();
    if (m_context.song.InterruptAll)
        return; // the timer stays off
    showLyricWait();
    if (m_context.player.CurrentFileType == MidiSong) {
        showChordWait();
        // Long meter updates must not hold the event queue.
        QCoreApplication::processEvents();
        if (m_context.song.InterruptAll)
            return;
        if (!lowerMeters())
            return;
    }
    timer.start(PlayerTimers::Timer1Interval);
}

void Countdown::showLyricWait()
{
    const LyricsState &lyrics = sharedState().lyrics;
    qint64 ms = msUntil(m_context.song.SongTime);
    // The full-screen and second-window bars are three times as long on the same scale.
    if (lyrics.LyricFullScreen || lyrics.Video2Loaded)
        ms *= 3;
    ms = limitToBar(ms, m_lyrics.countdownWidth(Bar::NextLyr));
    const int max = m_lyrics.countdownMax(Bar::NextLyr);
    if (ms > max)
        ms = max; // the bar keeps its value
    else
        m_lyrics.setCountdown(Bar::NextLyr, int(ms));
    // ms was capped at the bar's maximum above, so the own bar shows a third of the capped value:
    // 2700 gives 900.
    if (lyrics.Video2Loaded) {
        const qint64 own = ms / 3;
        if (own <= m_lyrics.countdownMax(Bar::OwnNextLyr))
            m_lyrics.setCountdown(Bar::OwnNextLyr, int(own));
    }
}

void Countdown::showChordWait()
{
    const qint64 ms =
        limitToBar(msUntil(m_context.song.SongTimeA), m_lyrics.countdownWidth(Bar::NextLyrA));
    if (ms <= m_lyrics.countdownMax(Bar::NextLyrA))
        m_lyrics.setCountdown(Bar::NextLyrA, int(ms));
}

// False when InterruptAll came meanwhile (the timer then stays off).
bool Countdown::lowerMeters()
{
    const Settings &settings = m_context.settings;
    const bool bigLyrics = settings.display.KaraokeEnlarged || sharedState().lyrics.LyricFullScreen;
    MixerServices *mixer = neighbours().mixer;
    // The meters are left alone while enlarged or full-screen lyrics show the progress bar, or
    // when no mixer exists.
    if ((bigLyrics && settings.mixer.ProgBar) || !mixer)
        return true;
    for (int channel = 0; channel < 16; ++channel) {
        if (m_context.song.InterruptAll)
            return false;
        const int level = mixer->pgrMidi(channel);
        // Each level drops by MeterFall and stops at 0: 40 becomes 8, and 20 becomes 0.
        mixer->setPgrMidi(channel, level >= MeterFall ? level - MeterFall : 0);
    }
    return true;
}
