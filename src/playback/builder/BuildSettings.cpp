#include "playback/builder/BuildSettings.h"

#include "core/Settings.h"
#include "core/neighbours/SharedState.h"

BuildSettings BuildSettings::fromSettings(const Settings &s)
{
    BuildSettings b;
    b.DefaultLyric = s.DefaultLyric;
    b.FilterLyrics = s.FilterLyrics;
    b.SkipData = s.SkipData;
    b.TurboStart = s.TurboStart;
    b.SysExOut = s.SysExOut;
    b.SysExWBOut = s.SysExWBOut;
    b.ScanTime = s.ScanTime;
    b.TimerAccuracy = s.TimerAccuracy;
    b.Lines.LineBreakTime = s.LineBreakTime;
    b.Lines.CompleteReformat = s.CompleteReformat;
    b.Lines.ContinuedLine = s.ContinuedLine;
    b.Lines.MetaSyllables = s.MetaSyllables;
    b.Lines.ChordPrinting = sharedState().mixer.ChordPrinting;
    return b;
}

BuildSettings BuildSettings::current()
{
    BuildSettings b = fromSettings(Settings::instance());
    const SharedState &shared = sharedState();
    b.ScanMode = shared.player.ScanMode;
    b.SongMelodyChannel = shared.mixer.SongMelodyChannel;
    if (!shared.mixer.ControllerNumbers.isEmpty()) {
        b.ControllerNumbers.clear();
        for (long number : shared.mixer.ControllerNumbers)
            b.ControllerNumbers << int(number);
    }
    return b;
}
