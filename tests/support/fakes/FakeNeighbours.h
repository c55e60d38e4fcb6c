#pragma once

#include "support/fakes/CallLog.h"

#include <memory>

class FakeChannelMixer;
class FakeChords;
class FakeDbTools;
class FakeEngine;
class FakeLibrary;
class FakeLyrics;
class FakeMixer;
class FakePlayer;
class FakeOptions;
class FakeRecorder;
class FakeSongBook;

// Every fake, installed in the neighbour registry for its lifetime, with the program-wide
// state of the core and its neighbours reset. All write their calls into `log`. A test
// includes the headers of the fakes it reaches into (support/fakes/FakePlayer.h, ...);
// support/FakeNeighbours.h brings them all.
class FakeNeighbours {
public:
    FakeNeighbours();
    ~FakeNeighbours();
    FakeNeighbours(const FakeNeighbours &) = delete;
    FakeNeighbours &operator=(const FakeNeighbours &) = delete;

    CallLog log;

private:
    struct Fakes;
    std::unique_ptr<Fakes> m_fakes;

public:
    FakePlayer &player;
    FakeLyrics &lyrics;
    FakeLibrary &library;
    FakeMixer &mixer;
    FakeChannelMixer &channels;
    FakeChords &chords;
    FakeSongBook &songBook;
    FakeDbTools &dbtools;
    FakeOptions &options;
    FakeRecorder &recorder;
    FakeEngine &engine;
};
