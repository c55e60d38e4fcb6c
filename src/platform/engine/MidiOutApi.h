#pragma once

// The engine's timed output, as the program calls it. Each function returns a 32-bit
// integer, 0 = failure, and forwards to the one installed MidiEngine.

#include "platform/queue/MidiEngine.h"
#include "platform/queue/OutputRecords.h"

#include <cstdint>
#include <functional>

// Installs `engine` (not owned) for every mMidiOut* call; nullptr removes it. Without an
// installed engine, mMidiOutInit(-1, ...) creates the program's own (steady clock, built-in
// synthesizer and ALSA ports) and mMidiOutFinalize deletes it.
void installMidiEngine(MidiEngine *engine);
MidiEngine *installedMidiEngine();

// The program's receiver of the callback values: the player registers itself here, and
// mMidiOutInit given registeredMidiEngineCallback hands each value on to it (on the thread
// that called mMidiOutInit). An empty function removes it.
void registerMidiEngineCallback(std::function<void(std::int32_t)> receiver);
void registeredMidiEngineCallback(std::int32_t value);
// The program's receiver of the notice that the open device's sound went or came back
// (mMidiOutSilent tells which), given by mMidiOutInit's callback road on the same thread. An
// empty function removes it.
void registerSoundChangeReceiver(std::function<void()> receiver);

class SynthAudioTap;

// firstTime: -1 at start-up, 0 to change only the timing mode, emulator, callback mode and
// priority (the device, queue and position stay). Flags are nonzero for on. 0 = the engine
// cannot work.
std::int32_t mMidiOutInit(std::int32_t firstTime, std::int32_t emulator, std::int32_t realTime,
                          std::int32_t callbackTiming, std::int32_t timerAccuracy,
                          MidiEngineCallbackProc callback);
// Device -1 is the built-in synthesizer, 0..n-1 the ALSA ports. Returns a handle, 0 = failure.
std::int32_t mMidiOutOpen(std::int32_t device);
std::int32_t mMidiOutClose();
// Stops playing; the queue stays for the next start.
std::int32_t mMidiOutStop();
// Toggles playing and paused.
std::int32_t mMidiOutPause();
// 0 closed, 1 open, 2 playing, 4 paused.
std::int32_t mMidiOutStatus();
// Stops, empties the queue and releases its System Exclusive data.
std::int32_t mMidiOutReset(std::int32_t songMessageCount);
std::int32_t mMidiOutQueue(const OutputEvent *event);
// Plays the queue from startMs: the channel set-up before it is sent first.
std::int32_t mMidiOutStart(std::int32_t startMs, std::int32_t paused, std::int32_t transposition,
                           std::int32_t tempoPercent);
// A short message now, unfiltered.
std::int32_t mMidiOutSend(const OutputEvent *event);
// A System Exclusive message now, unfiltered.
std::int32_t mMidiOutSysex(const SysExBuffer *buffer);
// Song time in ms while playing or paused; 99999999 otherwise.
std::int32_t mMidiOutPosition();
std::int32_t mMidiOutTempo(std::int32_t percent);
std::int32_t mMidiOutTrans(std::int32_t semitones);
std::int32_t mMidiOutMuted(const std::uint8_t *mask16);
std::int32_t mMidiOutLocked(const std::uint8_t *mask16);
// Only `channel` sounds; the same channel again, or -1, ends the solo.
std::int32_t mMidiOutSolo(std::int32_t channel);
// Queued control changes of `number` go out scaled by the master (mode as the mixer's
// controller minimum).
std::int32_t mMidiOutControllers(std::int32_t number, std::int32_t master, std::int32_t mode = 0);
std::int32_t mMidiOutFinalize();

// Our own: the output waits `ms` before anything further goes out, in order (device resets).
std::int32_t mMidiOutHold(std::int32_t ms);
// Our own: how far the sound lags the engine's clock, in microseconds: the time songs were held
// while the built-in synthesizer's stream started or stalled.
std::int64_t mMidiOutSoundDelay();
// Our own: 1 while the open device plays silently (no audio device could be opened).
std::int32_t mMidiOutSilent();
// Hands the built-in synthesizer's rendered sound to `tap` (null removes it). Returns 0 when
// the open device is not the built-in synthesizer.
std::int32_t mMidiOutAudioTap(SynthAudioTap *tap);
// Our own device list: the number of ports (the mapper, -1, is not counted) and a device's
// description (0 when the system rejects the number).
std::int32_t mMidiOutDeviceCount();
std::int32_t mMidiOutDeviceCaps(std::int32_t device, OutputDeviceCaps *caps);

// The emulator's vocalist channel (0-based), as given to the last mMidiFileOpen.
void setEmulatorVocalistChannel(int channel);
