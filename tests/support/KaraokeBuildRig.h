#pragma once

// The event table builder with the real line builder and recording fakes around it, on a
// virtual clock: a song built the way the player builds it. Header-only: include it only
// from programs that link zelvio_lyrics.

#include "lyrics/linebuilder/LineBuilder.h"
#include "lyrics/linebuilder/LyricLineState.h"
#include "platform/queue/VirtualClock.h"
#include "playback/MidiFile.h"
#include "playback/SongState.h"
#include "playback/builder/BuildSettings.h"
#include "playback/builder/SongTableBuilder.h"
#include "support/FakeLyricsDisplay.h"
#include "support/FakeMarkerSink.h"
#include "support/FakePlayerView.h"
#include "support/FakeSongOutput.h"
#include "support/FakeTimerHost.h"
#include "support/FixedWidthMeasurer.h"
#include "support/fakes/FakeMixer.h"
#include "support/fakes/FakeNeighbours.h"

#include <QString>

struct KaraokeBuildRig {
    // Opens the song at `path`; false when the reader reports an error.
    bool open(const QString &path)
    {
        reader.setFileName(path);
        reader.setAction(1);
        return reader.Errore() == 0;
    }

    // Builds the open song's table to its end with `settings`, then closes the file.
    void build(const BuildSettings &settings)
    {
        builder.useSettings(settings);
        builder.BuildSongEventTable();
        timers.runUntilIdle();
        reader.setAction(2);
    }

    SongState song;
    MidiFileHeader header;
    MidiFile reader{&header};
    LyricLineState lineState;
    FixedWidthMeasurer measurer; // a picture wide enough for any line
    VirtualClock clock;
    FakeTimerHost timers{clock};
    LineBuilder lineBuilder{lineState, song, measurer, clock};
    FakeSongOutput output{&song.Table};
    FakePlayerView player;
    FakeLyricsDisplay lyrics;
    FakeMarkerSink markers;
    CallLog log;
    FakeMixer mixer{log};
    SongTableBuilder builder{song,   reader, header,
                             timers, clock,  {output, player, lyrics, markers, lineBuilder, mixer}};
};
