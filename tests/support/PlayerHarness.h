#pragma once

#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/SharedState.h"
#include "platform/engine/MidiOutApi.h"
#include "playback/SongState.h"
#include "playback/player/PlayerControls.h"
#include "playback/player/PlayerDevice.h"
#include "playback/player/frmPlay.h"
#include "playback/transport/MediaPlayback.h"
#include "support/EngineHarness.h"
#include "support/FakeBeeper.h"
#include "support/FakeCoreServices.h"
#include "support/FakeLyricLineBuilder.h"
#include "support/FakeLyricsDisplay.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeTimerHost.h"
#include "support/PlayerOnEngine.h"
#include "support/TempAppHome.h"
#include "support/fakes/FakeChannelMixer.h"
#include "support/fakes/FakeMixer.h"
#include "support/fakes/FakeNeighbours.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QSlider>

// Records every record handed to the event handler, with the engine's song position then.
class RecordingSongEvents : public SongEventHandler {
public:
    struct Call {
        qint32 index = 0;
        qint32 position = 0; // the engine's song position at the call (ms)
    };
    void ProcessSongEvents(qint32 index) override
    {
        calls.append({index, mMidiOutPosition()});
        if (onEvent)
            onEvent(index);
    }
    void ResetForNewSong() override { ++resets; }

    QList<qint32> indices() const
    {
        QList<qint32> out;
        for (const Call &c : calls)
            out << c.index;
        return out;
    }

    QList<Call> calls;
    int resets = 0;
    std::function<void(qint32)> onEvent;
};

// The media player's commands, in order ("pause", "play", "seek 1234").
class RecordingMedia : public MediaPlayback {
public:
    QString MPEGOpen(const QString &path, OpenAnswer) override
    {
        calls << QStringLiteral("open %1").arg(path);
        return QStringLiteral("no media here");
    }
    void MPEGClose() override { calls << QStringLiteral("close"); }
    qint32 MPEGGetPosition() override { return 0; }
    qint32 MPEGGetLength() override { return 0; }
    void MPEGSetVolume(int level, int balance) override
    {
        calls << QStringLiteral("volume %1 %2").arg(level).arg(balance);
    }
    void MPEGPause() override { calls << QStringLiteral("pause"); }
    void MPEGPlayFrom() override { calls << QStringLiteral("play"); }
    void MPEGSeek(qint32 ms) override { calls << QStringLiteral("seek %1").arg(ms); }
    QStringList calls;
};

// What a player window under test stands on: a temporary program folder, recording fakes of
// every neighbour, the engine on a virtual clock (capture outputs) and timers on that clock.
struct PlayerTestBed {
    TempAppHome home;
    FakeNeighbours fakes;
    FakeMessageBoxes boxes;
    FakeBeeper beeper;
    EngineHarness engine;
    FakeTimerHost timers{engine.clock};
    FakeCoreServices core;
    SongState song;
    Settings settings;
};

// The song player and its window on the test bed, with fakes of the lyric builder, the lyrics
// window and the event handler. Time moves only through run().
struct PlayerHarness : PlayerTestBed {
    explicit PlayerHarness(bool callbackTiming = false)
    {
        InitLanguages();
        useLanguageCatalogue(0);
        settings.player.CallBack = callbackTiming;
        fakes.channels.setMasterControllers({{7, 10, 93, 91}, {127, 127, 0, 0}, {0, 0, 0, 0}});
        PlayerOnEngine::open(player, settings);
        engine.capture().clear();
    }

    QString writeSong(const QString &name, const QByteArray &bytes)
    {
        return home.writeFile("songs/" + name, bytes);
    }
    void play(const QString &path, const QString &title = QStringLiteral("Song"))
    {
        SongRequest song;
        song.file = path;
        song.title = title;
        player.PlaySong(song);
    }
    qint64 now() const { return timers.nowMs(); }
    // Moves time on to `untilMs` a millisecond at a time, letting the engine's callbacks in.
    void runUntil(qint64 untilMs) { PlayerOnEngine::runUntil(timers, untilMs); }
    void runFor(qint64 ms) { runUntil(now() + ms); }
    // The note-ons the output received, with the clock time they went out.
    struct Note {
        int key = 0;
        qint64 sentMs = 0;
    };
    QList<Note> notesOut()
    {
        engine.clock.settle(); // what is due now has gone out
        QList<Note> notes;
        for (const auto &m : engine.capture().messages())
            if (m.bytes.size() == 3 && (m.bytes[0] & 0xF0) == 0x90 && m.bytes[2] > 0)
                notes.append({m.bytes[1], m.sentMs()});
        return notes;
    }

    FakeLyricLineBuilder lines{&song.Table};
    FakeLyricsDisplay lyrics;
    RecordingSongEvents handler;
    RecordingMedia media;
    SongPlayer player{{timers, engine.clock, core, song, settings, lines, fakes.mixer, &lyrics,
                       &handler, &media}};
    frmPlay window{player};
};

// Writes records straight into the song event table, as the builder would have.
struct TableRecord {
    qint32 time = 0;
    quint8 status = 0x90;
    quint8 data1 = 60;
    quint8 data2 = 100;
    qint16 bar = 1;
    qint16 beat = 1;
};
inline void fillTable(SongState &song, const QList<TableRecord> &records)
{
    SongTable &table = song.Table;
    table.ClearMsgTable(qint32(records.size()) + 10);
    for (const TableRecord &r : records)
        table.AddMsg(r.time, r.status, r.data1, r.data2, r.bar, r.beat, 0, 0);
    song.SongMessageCount = qint32(records.size());
}
