/*
 * Gathers one build's settings: fromSettings copies the profile's display and player values, and
 * current adds what the player, the mixer and the song hold at the moment of the call.
 */
#include "playback/builder/BuildSettings.h"

#include "core/Settings.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/SharedState.h"
#include "core/neighbours/SongBookServices.h"

BuildSettings BuildSettings::fromSettings(const Settings &s)
{
    BuildSettings b;
    b.DefaultLyric = s.display.DefaultLyric;
    b.FilterLyrics = s.display.FilterLyrics;
    b.SkipData = s.player.SkipData;
    b.TurboStart = s.player.TurboStart;
    b.SysExOut = s.player.SysExOut;
    b.SysExWBOut = s.player.SysExWBOut;
    b.ScanTime = s.player.ScanTime;
    b.TimerAccuracy = s.player.TimerAccuracy;
    b.Lines.LineBreakTime = s.display.LineBreakTime;
    b.Lines.CompleteReformat = s.display.CompleteReformat;
    b.Lines.ContinuedLine = s.display.ContinuedLine;
    b.Lines.MetaSyllables = s.display.MetaSyllables;
    // Chord printing follows whether the song book is collecting, not a profile value.
    b.Lines.ChordPrinting = songBookCollecting();
    return b;
}

BuildSettings BuildSettings::current(const Settings &settings)
{
    BuildSettings b = fromSettings(settings);
    const SharedState &shared = sharedState();
    b.ScanMode = shared.player.ScanMode;
    b.SongMelodyChannel = songMelodyChannel();
    // An empty mixer list leaves the default controller list in place rather than none.
    if (const QList<int> &numbers = masterControllers().numbers; !numbers.isEmpty())
        b.ControllerNumbers = numbers;
    return b;
}
