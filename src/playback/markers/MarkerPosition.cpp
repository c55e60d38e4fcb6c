/*
 * Takes a marker number and scrolls the marker strip to it. Only while the player is paused does
 * it go further: it writes the marker's time, its bar and beat, and the beat's colour to the
 * player window or the full-screen lyrics displays, and moves the position slider to the marker's
 * share of the song.
 */
#include "playback/markers/MarkerPosition.h"

#include "core/ZelvioMod.h"
#include "core/neighbours/SharedState.h"
#include "playback/SongState.h"
#include "playback/builder/LyricsDisplay.h"
#include "playback/dispatch/SongEventDispatcher.h"
#include "playback/markers/MarkerList.h"
#include "playback/player/PlayerControls.h"

#include <cmath>

// nearbyint in the default rounding mode sends a half to the even neighbour: 30000 ms of a 240000
// ms song is 12.5, giving 12.
int MarkerPosition::percentOf(qint64 timeMs, qint64 songLength)
{
    return int(std::nearbyint(double(timeMs) * 100.0 / double(songLength)));
}

void MarkerPosition::ShowPosition(int n)
{
    MarkerList &markers = m_links.markers;
    if (n < 0 || n > markers.LastMarker())
        return;
    if (n > 0)
        markers.scrollTo(n);
    if (!sharedState().player.Paused)
        return; // during play the event dispatch keeps these displays

    const MarkerEntry &e = markers.entry(n);
    const QString time = FormatTime(float(e.Time) / 1000).left(5);
    const QString bar = SongEventDispatcher::barText(e.Bar, e.Beat);
    // Without a MaxBeat link the beat colour is chosen as if a bar had four beats.
    const long colour =
        SongEventDispatcher::beatColour(e.Beat, m_links.MaxBeat ? m_links.MaxBeat() : 4);
    if (sharedState().lyrics.LyricFullScreen) {
        m_links.lyrics.setPicTime(1, time);
        m_links.lyrics.setPicBar(1, bar, colour);
    } else {
        if (m_links.setPicTime)
            m_links.setPicTime(time);
        if (m_links.setPicBar)
            m_links.setPicBar(bar, colour);
    }
    // The slider is left where it is while the chord printer runs the song through the dispatch.
    const bool printing = m_links.ChordPrinting && m_links.ChordPrinting();
    // A song of no length gives no percentage: the slider stays.
    if (!printing && m_links.controls.isEnabled(PlayerControls::sliOut) &&
        m_links.song.SongLength > 0)
        m_links.controls.setSliOutValue(percentOf(e.Time, m_links.song.SongLength));
}
