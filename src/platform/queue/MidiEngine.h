#pragma once

#include "platform/queue/Clock.h"
#include "platform/queue/OutputRecords.h"

#include <cstdint>
#include <memory>

class SynthAudioTap;

// Where the engine hands the values for the program's callback: tags of played events and
// marker notices, in play order. A run is the play from one start to its stop (or the next
// start); the engine posts outside its lock, so a value can come after its run ended, and
// such a value never reaches the program.
class EngineCallbackSink {
public:
    virtual ~EngineCallbackSink() = default;
    // On the engine's thread: `value` was played in run `run`.
    virtual void post(std::int32_t value, std::uint64_t run) = 0;
    // Under the engine's lock, on the thread that stops or starts the play: values of runs
    // before `run` are dropped from now on.
    virtual void beginRun(std::uint64_t run) = 0;
    // On a thread of the output's: the open device's sound went or came back (silent()).
    virtual void soundChanged() {}
};

// The timed output side of the MIDI engine, behind the mMidiOut* functions (MidiOutApi.h),
// which forward to the one installed engine. Results follow those functions: 0 = failure.
class MidiEngine {
public:
    enum Status { Closed = 0, Open = 1, Playing = 2, Paused = 4 };
    static constexpr std::int32_t NoPosition = 99999999;

    struct Settings {
        bool emulator = false;
        bool realTime = false;
        bool callbackTiming = false;
        // Kept as given: the scheduler wakes at each due time whatever its value.
        int timerAccuracy = 1;
    };

    virtual ~MidiEngine() = default;

    // firstTime starts the engine (and stops whatever it did); otherwise only the settings
    // and the callback change. `sink` may be null: nothing is posted.
    virtual std::int32_t init(bool firstTime, const Settings &settings,
                              std::unique_ptr<EngineCallbackSink> sink) = 0;
    virtual std::int32_t finalize() = 0;

    virtual std::int32_t open(std::int32_t device) = 0;
    virtual std::int32_t close() = 0;
    virtual std::int32_t stop() = 0;
    virtual std::int32_t pause() = 0;
    virtual std::int32_t status() = 0;
    virtual std::int32_t reset(std::int32_t songMessageCount) = 0;
    virtual std::int32_t queue(const OutputEvent &event) = 0;
    virtual std::int32_t start(std::int32_t startMs, bool paused, std::int32_t transposition,
                               std::int32_t tempoPercent) = 0;
    virtual std::int32_t send(const OutputEvent &event) = 0;
    virtual std::int32_t sysex(const SysExBuffer &buffer) = 0;
    virtual std::int32_t position() = 0;
    virtual std::int32_t tempo(std::int32_t percent) = 0;
    virtual std::int32_t transpose(std::int32_t semitones) = 0;
    virtual std::int32_t muted(const std::uint8_t mask[16]) = 0;
    virtual std::int32_t locked(const std::uint8_t mask[16]) = 0;
    virtual std::int32_t solo(std::int32_t channel) = 0;
    virtual std::int32_t controllers(std::int32_t number, std::int32_t master,
                                     std::int32_t mode) = 0;
    virtual std::int32_t hold(std::int32_t ms) = 0;

    // The vocalist channel (0-based) of the emulator, as given to the last file open.
    virtual void setVocalistChannel(std::int32_t channel) = 0;
    // True while the open device plays without sound.
    virtual bool silent() = 0;
    // Hands the open device's rendered sound to `tap` (null removes it); false when the open
    // device is not the built-in synthesizer.
    virtual bool setAudioTap(SynthAudioTap *) { return false; }

    // How far the open device's sound lags the engine's clock now: the time it held the song's
    // sound while a stream started or stalled (see SoundClock).
    virtual ClockMicros soundDelay() { return 0; }

    // The device list: ports 0..count-1, plus the mapper (-1) when describe(-1) succeeds.
    virtual std::int32_t deviceCount() = 0;
    virtual bool deviceCaps(std::int32_t device, OutputDeviceCaps &caps) = 0;
};
