#pragma once

#include "support/PulseAudioServer.h"

// The private sound server this program started (null while only listing its tests).
PulseAudioServer *captureSoundServer();
