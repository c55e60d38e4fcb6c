/*
 * Keeps one installed MidiEngine in file-level globals and forwards each mMidiOut* function to it
 * through `call`, which returns 0 when nothing is installed. A nonzero firstTime to mMidiOutInit
 * with no engine installed builds the program's own engine; a failed first init and every finalize
 * destroy it again. The engine's callback values and sound-change notices go to a
 * QueuedCallbackPoster made at each init with a callback. The vocalist channel is remembered here,
 * so an engine installed later still receives it.
 */
#include "platform/engine/MidiOutApi.h"

#include "platform/engine/QueuedCallbackPoster.h"
#include "platform/queue/TimedMidiEngine.h"
#include "platform/sound/SystemOutputDevices.h"

#include <memory>
#include <utility>

namespace {
// The program's own engine, made by the first mMidiOutInit when no test installed one.
struct OwnEngine {
    SteadyClock clock;
    SystemOutputDevices devices;
    // Declared after the clock and devices, so it is constructed after them and destroyed before
    // them, as it holds references to both.
    TimedMidiEngine engine{clock, devices};
};

MidiEngine *g_engine = nullptr;
std::unique_ptr<OwnEngine> g_own;
// Stays -1 until setEmulatorVocalistChannel is called; installMidiEngine hands it to each engine
// installed afterwards.
int g_vocalistChannel = -1;
std::function<void(std::int32_t)> g_receiver;
std::function<void()> g_soundReceiver;

// Looks up g_soundReceiver at each notice, so a receiver registered after mMidiOutInit still gets
// it.
void soundChangeReceived()
{
    if (g_soundReceiver)
        g_soundReceiver();
}

// With no installed engine, every forwarded call yields 0, the API's failure value.
std::int32_t call(auto &&f)
{
    return g_engine ? f(*g_engine) : 0;
}
} // namespace

// Passing the remembered channel here means installing before or after setEmulatorVocalistChannel
// gives the engine the same channel.
void installMidiEngine(MidiEngine *engine)
{
    g_engine = engine;
    if (g_engine)
        g_engine->setVocalistChannel(g_vocalistChannel);
}

MidiEngine *installedMidiEngine()
{
    return g_engine;
}

void registerMidiEngineCallback(std::function<void(std::int32_t)> receiver)
{
    g_receiver = std::move(receiver);
}

void registeredMidiEngineCallback(std::int32_t value)
{
    if (g_receiver)
        g_receiver(value);
}

void registerSoundChangeReceiver(std::function<void()> receiver)
{
    g_soundReceiver = std::move(receiver);
}

std::int32_t mMidiOutInit(std::int32_t firstTime, std::int32_t emulator, std::int32_t realTime,
                          std::int32_t callbackTiming, std::int32_t timerAccuracy,
                          MidiEngineCallbackProc callback)
{
    const bool first = firstTime != 0;
    // Only a first-time init builds an engine; with firstTime 0 and nothing installed, the next
    // check returns 0.
    if (!g_engine && first) {
        g_own = std::make_unique<OwnEngine>();
        installMidiEngine(&g_own->engine);
    }
    if (!g_engine)
        return 0;
    MidiEngine::Settings settings;
    settings.emulator = emulator != 0;
    settings.realTime = realTime != 0;
    settings.callbackTiming = callbackTiming != 0;
    settings.timerAccuracy = timerAccuracy;
    std::unique_ptr<EngineCallbackSink> sink;
    // Without a callback, init gets a null sink.
    if (callback)
        sink = std::make_unique<QueuedCallbackPoster>(callback, soundChangeReceived);
    const std::int32_t result = g_engine->init(first, settings, std::move(sink));
    // A failed first init on the own engine uninstalls it before freeing it, so g_engine never
    // points at a destroyed engine; the next first-time init builds a fresh one. An engine
    // installed from outside is left in place.
    if (result == 0 && g_own && g_engine == &g_own->engine && first) {
        installMidiEngine(nullptr);
        g_own.reset();
    }
    return result;
}

std::int32_t mMidiOutFinalize()
{
    const std::int32_t result = call([](MidiEngine &e) { return e.finalize(); });
    // The own engine is destroyed whatever finalize returned; an outside engine stays installed.
    if (g_own && g_engine == &g_own->engine) {
        installMidiEngine(nullptr);
        g_own.reset();
    }
    return result;
}

std::int32_t mMidiOutOpen(std::int32_t device)
{
    return call([&](MidiEngine &e) { return e.open(device); });
}

std::int32_t mMidiOutClose()
{
    return call([](MidiEngine &e) { return e.close(); });
}

std::int32_t mMidiOutStop()
{
    return call([](MidiEngine &e) { return e.stop(); });
}

std::int32_t mMidiOutPause()
{
    return call([](MidiEngine &e) { return e.pause(); });
}

std::int32_t mMidiOutStatus()
{
    return call([](MidiEngine &e) { return e.status(); });
}

std::int32_t mMidiOutReset(std::int32_t songMessageCount)
{
    return call([&](MidiEngine &e) { return e.reset(songMessageCount); });
}

std::int32_t mMidiOutQueue(const OutputEvent *event)
{
    // A null event returns 0 without reaching the engine.
    return event ? call([&](MidiEngine &e) { return e.queue(*event); }) : 0;
}

std::int32_t mMidiOutStart(std::int32_t startMs, std::int32_t paused, std::int32_t transposition,
                           std::int32_t tempoPercent)
{
    return call(
        [&](MidiEngine &e) { return e.start(startMs, paused != 0, transposition, tempoPercent); });
}

std::int32_t mMidiOutSend(const OutputEvent *event)
{
    return event ? call([&](MidiEngine &e) { return e.send(*event); }) : 0;
}

std::int32_t mMidiOutSysex(const SysExBuffer *buffer)
{
    return buffer ? call([&](MidiEngine &e) { return e.sysex(*buffer); }) : 0;
}

std::int32_t mMidiOutPosition()
{
    // No engine gives NoPosition rather than 0, since 0 is itself a song time.
    return g_engine ? g_engine->position() : MidiEngine::NoPosition;
}

std::int32_t mMidiOutTempo(std::int32_t percent)
{
    return call([&](MidiEngine &e) { return e.tempo(percent); });
}

std::int32_t mMidiOutTrans(std::int32_t semitones)
{
    return call([&](MidiEngine &e) { return e.transpose(semitones); });
}

std::int32_t mMidiOutMuted(const std::uint8_t *mask16)
{
    return mask16 ? call([&](MidiEngine &e) { return e.muted(mask16); }) : 0;
}

std::int32_t mMidiOutLocked(const std::uint8_t *mask16)
{
    return mask16 ? call([&](MidiEngine &e) { return e.locked(mask16); }) : 0;
}

std::int32_t mMidiOutSolo(std::int32_t channel)
{
    return call([&](MidiEngine &e) { return e.solo(channel); });
}

std::int32_t mMidiOutControllers(std::int32_t number, std::int32_t master, std::int32_t mode)
{
    return call([&](MidiEngine &e) { return e.controllers(number, master, mode); });
}

std::int32_t mMidiOutHold(std::int32_t ms)
{
    return call([&](MidiEngine &e) { return e.hold(ms); });
}

std::int64_t mMidiOutSoundDelay()
{
    // Zero delay when nothing is installed.
    return g_engine ? g_engine->soundDelay() : 0;
}

std::int32_t mMidiOutSilent()
{
    // With no engine this also reads 0, which callers see as not silent.
    return call([](MidiEngine &e) { return e.silent() ? 1 : 0; });
}

std::int32_t mMidiOutAudioTap(SynthAudioTap *tap)
{
    return call([&](MidiEngine &e) { return e.setAudioTap(tap) ? 1 : 0; });
}

std::int32_t mMidiOutDeviceCount()
{
    return call([](MidiEngine &e) { return e.deviceCount(); });
}

std::int32_t mMidiOutDeviceCaps(std::int32_t device, OutputDeviceCaps *caps)
{
    // A null caps pointer fails before the engine is asked.
    if (!caps)
        return 0;
    return call([&](MidiEngine &e) { return e.deviceCaps(device, *caps) ? 1 : 0; });
}

void setEmulatorVocalistChannel(int channel)
{
    // Stored even when no engine is installed.
    g_vocalistChannel = channel;
    if (g_engine)
        g_engine->setVocalistChannel(channel);
}
