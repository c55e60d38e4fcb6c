#pragma once

#include "platform/capture/MicrophoneSource.h"
#include "platform/engine/MidiOutApi.h"
#include "support/KaraokeSong.h"
#include "support/PlayerOnSynth.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

// A song of one held A4 on a flute (a near-pure tone), held long enough for a loaded
// machine's slow start.
inline KaraokeSong heldA4()
{
    KaraokeSong song;
    song.firstNoteMs = 200;
    song.lengthMs = 31000;
    song.noteEveryMs = 31000;
    song.noteLengthMs = 30000;
    song.lyricEveryMs = 31000;
    song.keys = {69};
    song.syllables = {"Ah"};
    song.program = 73;
    return song;
}

inline void runEventsFor(int ms)
{
    const QDeadlineTimer until(ms);
    while (!until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Plays `songFile` on the synthesizer and returns once the sound input hears it: on a loaded
// machine the note reaches the sink's monitor well after the engine plays it.
inline void playUntilHeard(PlayerOnSynth &synth, const QString &songFile)
{
    synth.player.PlaySong(SongRequest::ofFile(songFile, SongRequest::Origin::Library));
    const QDeadlineTimer playing(20000);
    while (!playing.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint32 position = mMidiOutPosition();
        if (position >= 600 && position < 99999999)
            break;
    }
    ASSERT_FALSE(playing.hasExpired()) << "the song never started";
    MicrophoneSource probe;
    float loudest = 0;
    ASSERT_TRUE(probe.start(WaveFormat::pcm(22050, 16, 2), [&](const QByteArray &pcm, int) {
        for (int at = 0; at + 2 <= pcm.size(); at += 2)
            loudest =
                std::max(loudest, std::abs(qFromLittleEndian<std::int16_t>(pcm.constData() + at) /
                                           32768.0f));
    }));
    const QDeadlineTimer heard(20000);
    while (loudest < 0.01f && !heard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_GE(loudest, 0.01f) << "the note never reached the sound input";
}
