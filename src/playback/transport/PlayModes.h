#pragma once

#include <functional>

class CoreServices;
struct PlayerState;
struct SongState;
class PlayerSettings;

// The play modes of the player window's check boxes: automatic next song (chKAll), random
// next booking (chkRandom) and scan (chkScan), each with its lamp: green while on, red off.
class PlayModes {
public:
    enum Lamp { picAll, picRandom, picScan };
    static constexpr int LampOn = 10;  // QBColor: light green
    static constexpr int LampOff = 12; // QBColor: light red

    // The window's side: chKAll's value (setting it runs chKAll_Click) and enabled state,
    // and the lamps' colours.
    struct View {
        std::function<void(int)> setChKAllValue;
        std::function<void(bool)> setChKAllEnabled;
        std::function<void(Lamp, int)> setLamp;
    };

    PlayModes(PlayerState &player, SongState &song, const PlayerSettings &settings,
              CoreServices &core, View view);

    void chKAll_Click(int value);
    void chkRandom_Click(int value);
    void chkScan_Click(int value);

private:
    void focusSongList();

    PlayerState &m_player;
    SongState &m_song;
    const PlayerSettings &m_settings;
    CoreServices &m_core;
    View m_view;
};
