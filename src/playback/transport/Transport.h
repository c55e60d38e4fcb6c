#pragma once

#include <functional>

class MediaPlayback;
class PlayerControls;
struct PlayerContext;

// The player's transport buttons: play, pause and resume, stop, the slider moves (the
// slider's change handler seeks), next song and fade-out (through the shortcut dispatcher).
class Transport {
public:
    struct Links {
        PlayerControls &controls;
        MediaPlayback &media;
        std::function<void()> PlaySong;
        std::function<void()> StopSong;
        std::function<void()> MidiPanic;
        std::function<void(int)> moveSlider; // sets sliOut's value; its change handler seeks
        std::function<void()> leaveScanMode; // unticks chkScan
    };

    Transport(PlayerContext &context, Links links);

    void cmdPlay_Click();
    void cmdPause_Click();
    void cmdStop_Click();
    void cmdInizio_Click();
    void cmdRewind_Click();
    void cmdForward_Click();
    void cmdNext_Click();
    void cmdFadeOut_Click();

    // Shortcut table positions of the next-song and fade-out commands.
    static constexpr int NextSongPosition = 5;
    static constexpr int FadeOutPosition = 9;

private:
    void resume();
    void pause();
    void runShortcutAt(int position);
    void focusSongList();

    PlayerContext &m_context;
    Links m_links;
};
