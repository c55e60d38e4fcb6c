/*
 * Builds every fake in one allocation and installs them in the program-wide neighbour registry.
 * The shared and core state are reset first, so no test sees another's leftovers. The destructor
 * empties the registry before the fakes are freed, so no pointer to a freed fake stays registered.
 */
#include "support/fakes/FakeNeighbours.h"

#include "core/CoreState.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "support/FakeNeighbours.h"

struct FakeNeighbours::Fakes {
    // Each logging fake gets the owner's log, which is already constructed because it is declared
    // before m_fakes.
    explicit Fakes(CallLog &log)
        : player(log), lyrics(log), library(log), mixer(log), channels(log), dbtools(log),
          options(log), recorder(log), engine(log)
    {
    }
    FakePlayer player;
    FakeLyrics lyrics;
    FakeLibrary library;
    FakeMixer mixer;
    FakeChannelMixer channels;
    FakeChords chords;
    FakeSongBook songBook;
    FakeDbTools dbtools;
    FakeOptions options;
    FakeRecorder recorder;
    FakeEngine engine;
};

FakeNeighbours::FakeNeighbours()
    : m_fakes(std::make_unique<Fakes>(log)), player(m_fakes->player), lyrics(m_fakes->lyrics),
      library(m_fakes->library), mixer(m_fakes->mixer), channels(m_fakes->channels),
      chords(m_fakes->chords), songBook(m_fakes->songBook), dbtools(m_fakes->dbtools),
      options(m_fakes->options), recorder(m_fakes->recorder), engine(m_fakes->engine)
{
    sharedState() = SharedState();
    coreState() = CoreState();
    Neighbours &n = neighbours();
    n = Neighbours();
    n.player = &player;
    n.lyrics = &lyrics;
    n.library = &library;
    n.mixer = &mixer;
    n.channels = &channels;
    n.chords = &chords;
    n.songBook = &songBook;
    // The Chords button toggles the fake chord window's shown flag. The lambda holds this, so it
    // works only while this object lives.
    mixer.onChordsClick = [this] { chords.shown = !chords.shown; };
    n.dbtools = &dbtools;
    n.options = &options;
    n.recorder = &recorder;
}

FakeNeighbours::~FakeNeighbours()
{
    neighbours() = Neighbours();
    sharedState() = SharedState();
    coreState() = CoreState();
}
