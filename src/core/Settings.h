#pragma once

#include <QString>

class IniFile;

// The values of the settings file ZELVIO.INI that start-up reads, held for the whole run.
// Members keep the names the rest of the program knows them by (mostly the key's name).
// In memory: Booleans are bool (the file holds "-1" and "0", any non-zero number is true),
// Long and Integer keys are int, channel numbers are 0-based (the file holds 1..16).
// A default-constructed Settings holds what a missing file gives: every default, corrected.
struct Settings {
    Settings();

    // ---- [SETUP] and the engine keys: read before the engine is initialised ----
    int CurrentLanguage; // [SETUP] Language: index of the message language, -1 = not chosen
    bool RealTime;
    bool CallBack;
    int TimerAccuracy;
    bool ChorusOn;       // [CHORUS] On
    bool ChorusEmulator; // [CHORUS] Emulator

    // ---- [OPTIONS] lyric and karaoke display: read after the main window is shown ----
    int MarkersVisible; // 0 never, 1 always, 2 only while the main window is maximized
    bool karaokeVertical;
    bool VideoAlternate;
    bool VideoFullScreen;
    int LineBreakTime; // ms
    bool CompleteReformat;
    bool WordBoxSyllables;
    bool MetaSyllables;
    bool EntireLine;
    bool ContinuedLine;
    bool MelodySet;
    int MelodyPatch;
    int MelodyVolume;
    QString ActiveExtensions; // 30 characters, one per file type: "*" shown, "-" hidden
    QString ShortCuts;        // command letters by position, then "0123456789"
    int KaraokeBackColor;     // colours are RGB values
    int KaraokeForeColor;
    int KaraokePlayColor;
    bool KaraokeCenteredH;
    bool KaraokeCenteredV;
    bool KaraokeStretched;
    QString KaraokeDesktop;
    int KaraokeRows;
    int KaraokeFontSize;
    QString KaraokeFont;
    QString KaraokeBackPicture;
    bool KaraokeEnlarged;
    int DefaultLyric; // 0 word box, 1 text events, 2 both
    bool FilterLyrics;
    bool ItalianNotation;

    // ---- [OPTIONS] player and mixer, then [CHORUS] and [VideoCapture] ----
    int ResetType;
    bool ResetStart;
    bool NoBank;
    bool TurboStart;
    bool ProgBar;
    bool VolumeExpand;
    bool SkipData;
    bool AutoStart; // never read: false at every start
    int TimeLoad;   // seconds of song preparation, 2..7
    int TimeLoadCurrent;
    bool SysExOut;
    bool SysExWBOut;
    int TempoChange;
    int KeyChange;
    int SoloLevel;
    int FadeOutTime; // seconds
    int ScanTime;    // seconds
    int MelodyChannel;
    int VocalistChannel; // [CHORUS]
    int ChorusMSB;       // [CHORUS] MSB
    int ChorusLSB;       // [CHORUS] LSB
    int ChorusProgram;   // [CHORUS] Program
    int DelayTimeReset;  // ms
    int DriverIndex;     // [VideoCapture] from here on
    int CaptureRate;
    int PreviewRate;
    int MaxTime; // minutes
    bool AudioCapture;
    bool VideoOverlay;
    bool SavePhoto;
    bool PhotoOnWindow;
    int CapSave;
    bool AudioFmtHard;
    bool ShowCompression;
    int YieldValue;
    int FPSView;
    int AudioBufferSize; // KB
    QString AudioEncoder;
    QString AudioEncoderParam;

    // [OPTIONS] ExternalMCI is written by the options dialog but never read: false at every start.
    bool ExternalMCI;

    // The three reading groups, each called once at its own step of start-up. The first
    // also reads [SETUP] Language, so it runs before the language dialog, and only then.
    void readSetupAndEngine(const IniFile &ini);
    void readDisplay(const IniFile &ini);
    void readPlayerMixerAndCapture(const IniFile &ini);
    void readAll(const IniFile &ini);

    // [SETUP] RegistryUpdate (default -1, not kept): true when start-up is to run the soft
    // file association pass.
    static bool registryUpdateRequested(const IniFile &ini);

    // [LOAD] MIDIDEVICE: the output device the player opens (default -1, the mapper).
    static int midiDevice(const IniFile &ini);

    // The program's own instance, which start-up fills and every window reads.
    static Settings &instance();
};
