#include "playback/transport/PlayModes.h"

#include "core/neighbours/CoreServices.h"
#include "core/neighbours/LyricsServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "core/settings/PlayerSettings.h"
#include "playback/SongState.h"

PlayModes::PlayModes(PlayerState &player, SongState &song, const PlayerSettings &settings,
                     CoreServices &core, View view)
    : m_player(player), m_song(song), m_settings(settings), m_core(core), m_view(std::move(view))
{
}

void PlayModes::chKAll_Click(int value)
{
    m_player.KAllMode = value == 1;
    m_view.setLamp(picAll, m_player.KAllMode ? LampOn : LampOff);
    focusSongList();
}

void PlayModes::chkRandom_Click(int value)
{
    m_player.RandomMode = value == 1;
    m_view.setLamp(picRandom, m_player.RandomMode ? LampOn : LampOff);
    // The idle screen shows the random mode.
    if (LyricsServices *lyrics = neighbours().lyrics)
        lyrics->ShowSongScreen();
    focusSongList();
}

// Scan mode always plays on to the next song, so it holds chKAll ticked while it is on.
void PlayModes::chkScan_Click(int value)
{
    m_player.ScanMode = value == 1;
    m_view.setLamp(picScan, m_player.ScanMode ? LampOn : LampOff);
    m_view.setChKAllEnabled(!m_player.ScanMode);
    m_view.setChKAllValue(m_player.ScanMode ? 1 : 0);
    if (m_player.ScanMode)
        m_song.ScanStopTime = m_settings.ScanTime; // the song now playing ends there too
    focusSongList();
}

void PlayModes::focusSongList()
{
    if (!sharedState().lyrics.LyricFullScreen)
        m_core.FocusSongList();
}
