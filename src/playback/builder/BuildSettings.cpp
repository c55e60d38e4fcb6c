#include "playback/builder/BuildSettings.h"

#include "core/Settings.h"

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
    return b;
}
