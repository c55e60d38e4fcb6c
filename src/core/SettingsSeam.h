#pragma once

// Stand-in for the program-wide settings until the settings module is merged.
struct SettingsSeam {
    int CurrentLanguage = -1;
    bool KaraokeEnlarged = false;
    long MarkersVisible = 1;
    bool RealTime = false;
    bool CallBack = false;
    long TimerAccuracy = 10;
    bool ChorusOn = true;
    bool ChorusEmulator = true;
};

SettingsSeam &settingsSeam();
