#pragma once

class Clock;
class CoreServices;
class MidiFile;
class MidiOutput;
struct PlayState;
struct PlayerState;
struct PlayerTimers;
struct Settings;
struct SongState;

// What the player's parts share: the song and play state, the settings, the window's output
// and file objects, its timers, the core, the monotonic clock of the engine and the clock of
// what is heard.
struct PlayerContext {
    SongState &song;
    PlayState &play;
    PlayerState &player;     // what the other subsystems read: Playing, Paused, file type, modes
    Settings &settings;      // KaraokeBackPicture loses its song-background mark here
    MidiOutput &output;
    MidiFile &reader;
    PlayerTimers &timers;
    CoreServices &core;
    const Clock &clock;
    // The engine's clock less the time the sound was held up (HeardClock): the countdowns'.
    const Clock &heardClock;
};
