#pragma once

#include "platform/queue/Clock.h"
#include "platform/queue/OutputRecords.h"
#include "platform/queue/SoundClock.h"

class SynthAudioTap;

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// One output device of the engine: the built-in synthesizer, an ALSA port, a test capture.
// The engine calls it from one thread at a time (under its own lock).
class EngineOutput {
public:
    virtual ~EngineOutput() = default;

    virtual bool open() = 0;
    // Sends one complete message (System Exclusive from F0 to F7). `due` is the sound time
    // the message belongs to (the engine's sound clock): now for a message sent at once, its
    // scheduled time otherwise.
    virtual void send(const std::uint8_t *bytes, std::size_t size, ClockMicros due) = 0;
    // Sends a message to be heard as soon as can be; `now` is the sound time now. An output
    // that is sent messages ahead of their time plays it before those.
    virtual void sendAtOnce(const std::uint8_t *bytes, std::size_t size, ClockMicros now)
    {
        send(bytes, size, now);
    }
    virtual bool close() = 0;

    // True when the output plays on without sound (no audio device could be opened).
    virtual bool silent() const { return false; }
    // The engine's promise: no scheduled message due before `t` will be sent later. An output
    // that renders ahead of the messages (the silent synthesizer) waits for it.
    virtual void setHorizon(ClockMicros) {}
    // The engine is about to play: an output that closed its sound stream for want of anything
    // to play opens it now, and holds the sound clock until it flows.
    virtual void wantSound() {}
    // Hands every rendered block to `tap` (null removes it); false when the output renders
    // no sound of its own.
    virtual bool setAudioTap(SynthAudioTap *) { return false; }
    // How long before its due time a message must reach the output to be heard at that time
    // (the built-in synthesizer's stream holds its frames a while before they are heard).
    virtual ClockMicros lead() const { return 0; }
    // Forgets the messages sent ahead of their time that are due after sound time `t` and
    // have not been played (a stop, a pause); those sent for at once stay.
    virtual void dropAfter(ClockMicros) {}
    // `notice` is called, on a thread of the output's, each time silent() changes.
    virtual void setSoundChanged(std::function<void()>) {}
    // Whether the engine's scheduler runs at real-time priority. An output with a thread of its
    // own runs it below the scheduler then, and without real-time priority otherwise, so the
    // scheduler is never preempted by the output it feeds.
    virtual void setRealTime(bool) {}
};

// The devices an engine can open: -1 is the default device (the mapper), 0..count-1 the ports.
class OutputDevices {
public:
    virtual ~OutputDevices() = default;

    // Number of ports, found anew by each call.
    virtual int portCount() = 0;
    // The device's description; false when there is no such device.
    virtual bool describe(int device, OutputDeviceCaps &caps) = 0;
    // A closed output for the device, or nullptr. `sound` is the engine's sound clock.
    virtual std::unique_ptr<EngineOutput> create(int device, SoundClock &sound) = 0;
};

// Copies `name` into the caps' fixed name field, cut to fit.
void setProductName(OutputDeviceCaps &caps, const std::string &name);
