#pragma once

#include "playback/RecordingMidiEngine.h"
#include "playback/lyricprint/SongChordSource.h"

#include <chrono>

// An engine that notes the moment it is told to start and keeps the status the real engine
// would report: start plays (or holds when asked paused), pause toggles, stop leaves it open.
class StartTimingEngine : public RecordingMidiEngine {
public:
    std::int32_t start(std::int32_t startMs, bool paused, std::int32_t trans,
                       std::int32_t tempo) override
    {
        startedAt = std::chrono::steady_clock::now();
        statusValue = paused ? Paused : Playing;
        return RecordingMidiEngine::start(startMs, paused, trans, tempo);
    }
    std::int32_t stop() override
    {
        statusValue = Open;
        return RecordingMidiEngine::stop();
    }
    std::int32_t pause() override
    {
        statusValue = statusValue == Paused ? Playing : Paused;
        return RecordingMidiEngine::pause();
    }

    std::chrono::steady_clock::time_point startedAt;
};

// A song without chords, for the lyric printing on the measured road.
class NoChords : public SongChordSource {
public:
    int SongChordCount() const override { return 0; }
    QString TranslatedSongChord(int) const override { return {}; }
    QString TranslateChordText(const QString &text) const override { return text; }
};
