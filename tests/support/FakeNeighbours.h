#pragma once

// Every recording fake of the neighbouring subsystems and of the engine, with the registry
// that installs them (support/fakes/FakeNeighbours.h), for tests of the core. A test that
// reaches into a few fakes includes those from support/fakes/ instead.
#include "support/fakes/CallLog.h"
#include "support/fakes/FakeChannelMixer.h"
#include "support/fakes/FakeChords.h"
#include "support/fakes/FakeDbTools.h"
#include "support/fakes/FakeEngine.h"
#include "support/fakes/FakeLibrary.h"
#include "support/fakes/FakeLyrics.h"
#include "support/fakes/FakeMixer.h"
#include "support/fakes/FakeNeighbours.h"
#include "support/fakes/FakeOptions.h"
#include "support/fakes/FakePlayer.h"
#include "support/fakes/FakeRecorder.h"
#include "support/fakes/FakeSongBook.h"

// What this header brought before the fakes had headers of their own.
#include "core/CoreState.h"
#include "core/EngineControl.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/RecorderServices.h"
#include "core/neighbours/SharedState.h"
#include "platform/engine/MidiOutApi.h"
#include "support/MemoryWindow.h"
#include "support/PlaceholderNeighbours.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>
