/*
 * A MidiEngine fake whose command calls all go through result(), which logs the call name in
 * `calls` and answers with the configured result or 1. status, position, deviceCount and
 * deviceCaps answer from their fields and are not logged, nor are setVocalistChannel and silent.
 * Arguments a test may check are kept in lastArgs, lastEvent and lastSysex, each overwritten by
 * the next call that writes it. A test sets the fields before the player runs and reads the log
 * after.
 */
#pragma once

#include "platform/queue/MidiEngine.h"

#include <map>
#include <string>
#include <vector>

// An engine that records every call and answers with configured results.
class RecordingMidiEngine : public MidiEngine {
public:
    std::vector<std::string> calls;
    std::map<std::string, std::int32_t> results; // by call name; 1 when not set
    // The engine starts out reporting Closed and NoPosition until a test assigns other values.
    std::int32_t statusValue = Closed;
    std::int32_t positionValue = NoPosition;
    // Keyed by device number; deviceCount reports `ports` on its own, so the two may disagree.
    std::map<int, OutputDeviceCaps> devices; // describable devices
    int ports = 0;

    OutputEvent lastEvent;
    SysExBuffer lastSysex;
    // Shared by open, reset, start and tempo. Only start writes all four slots; the others write
    // slot 0 and leave slots 1..3 from an earlier start.
    std::int32_t lastArgs[4] = {};

    // The name is logged before the lookup, so a call configured to fail still shows in `calls`.
    // For example results["open"] = 0 makes open return 0, while any unset name returns 1.
    std::int32_t result(const std::string &name)
    {
        calls.push_back(name);
        auto it = results.find(name);
        return it == results.end() ? 1 : it->second;
    }

    std::int32_t init(bool, const Settings &, std::unique_ptr<EngineCallbackSink>) override
    {
        return result("init");
    }
    std::int32_t finalize() override { return result("finalize"); }
    std::int32_t open(std::int32_t device) override
    {
        lastArgs[0] = device;
        return result("open");
    }
    std::int32_t close() override { return result("close"); }
    std::int32_t stop() override { return result("stop"); }
    std::int32_t pause() override { return result("pause"); }
    // Not logged: polling the status leaves `calls` unchanged.
    std::int32_t status() override { return statusValue; }
    std::int32_t reset(std::int32_t count) override
    {
        lastArgs[0] = count;
        return result("reset");
    }
    std::int32_t queue(const OutputEvent &e) override
    {
        lastEvent = e;
        return result("queue");
    }
    std::int32_t start(std::int32_t startMs, bool paused, std::int32_t trans,
                       std::int32_t tempo) override
    {
        lastArgs[0] = startMs;
        lastArgs[1] = paused;
        lastArgs[2] = trans;
        lastArgs[3] = tempo;
        return result("start");
    }
    std::int32_t send(const OutputEvent &e) override
    {
        lastEvent = e;
        return result("send");
    }
    std::int32_t sysex(const SysExBuffer &b) override
    {
        lastSysex = b;
        return result("sysex");
    }
    std::int32_t position() override { return positionValue; }
    std::int32_t tempo(std::int32_t percent) override
    {
        lastArgs[0] = percent;
        return result("tempo");
    }
    std::int32_t transpose(std::int32_t) override { return result("transpose"); }
    // The channel arrays are not read; only the call is logged.
    std::int32_t muted(const std::uint8_t *) override { return result("muted"); }
    std::int32_t locked(const std::uint8_t *) override { return result("locked"); }
    std::int32_t solo(std::int32_t) override { return result("solo"); }
    std::int32_t controllers(std::int32_t, std::int32_t, std::int32_t) override
    {
        return result("controllers");
    }
    std::int32_t hold(std::int32_t) override { return result("hold"); }
    void setVocalistChannel(std::int32_t) override {}
    bool silent() override { return false; }
    std::int32_t deviceCount() override { return ports; }
    bool deviceCaps(std::int32_t device, OutputDeviceCaps &caps) override
    {
        // An unlisted device returns false and leaves caps untouched.
        auto it = devices.find(device);
        if (it == devices.end())
            return false;
        caps = it->second;
        return true;
    }
};
