#pragma once

#include "playback/builder/LyricLineBuilder.h"
#include "playback/songtable/SongTable.h"

#include <QList>

struct Settings;

// The settings one build works with, taken from the profile and the mixer at its start.
struct BuildSettings {
    int DefaultLyric = 0; // 0 lyric events and word boxes, 1 lyric events, 2 word boxes
    bool FilterLyrics = false;
    bool SkipData = true; // a gap of more than 30 s ends the reading
    bool TurboStart = true;
    bool SysExOut = false;
    bool SysExWBOut = false;
    bool ScanMode = false;
    int ScanTime = 10;      // s
    int TimerAccuracy = 10; // ms
    QList<int> ControllerNumbers = defaultMixerControllers();
    int SongMelodyChannel = 0; // 0-based
    LineBreakSettings Lines;

    // The profile's part; the controller list, scan mode and melody channel come from the
    // mixer, the player and the song.
    static BuildSettings fromSettings(const Settings &settings);
    // All of it as the program holds it now: the profile, the mixer's controller list and
    // the song's melody channel, and the player's scan mode.
    static BuildSettings current(const Settings &settings);

    LeadInRules leadInRules() const { return {TurboStart, TimerAccuracy, ControllerNumbers}; }
};
