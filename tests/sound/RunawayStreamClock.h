#pragma once

// The clock of a playback stream on the sound server as a busy machine can leave it. When the
// PulseAudio client library reads a stream's time just after the stream is uncorked while the
// server answers late, the time it gives is far ahead, and stays there for the rest of the
// stream: the library keeps its times from going back. This program's own definitions of the
// library's time query and uncork stand in front of the library's and pass on to them; the
// stream whose time was read last runs away as asked. A stream made later reads true times.
class RunawayStreamClock {
public:
    RunawayStreamClock();
    ~RunawayStreamClock(); // the clocks read true again
    RunawayStreamClock(const RunawayStreamClock &) = delete;
    RunawayStreamClock &operator=(const RunawayStreamClock &) = delete;

    // From the stream's next uncork on, as measured.
    void runAwayAtUncork();
    // From now on: the time is also far ahead when read before the stream starts again.
    void runAwayNow();
    // Times read far ahead since this object was made.
    int farAheadReads() const;
};
