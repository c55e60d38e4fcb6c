// The built-in synthesizer left alone, on the null sink of a private PulseAudio server: the CPU
// time of this program and of the sound server, sampled from /proc, in percent of one core.
// 1. After a note, over 10 s. Peer: the same with the stream kept running (no pause when idle).
// 2. After a song dense with controller changes (18 expression changes in each of its 1,000
//    notes of 20 ms, on strings that ring on), played through the player and the engine as a
//    song played 3 s after the window shows (the stream has paused; the song opens it): the
//    5 s from 10 s after its end, and the same after Stop 10 s into it, five times: a Stop
//    that catches many voices at once does not always leave the synthesizer in the same state.
//    Then after a Stop 0.1, 0.5 and 1 s after the song was asked for (on a busy machine its
//    table may still be built or queued then, or the engine has just started), and after a
//    Stop as its first records are queued, before the engine starts it. Each run checks that
//    the song was heard on the sink (not after a Stop before the engine started).
// Goal: program and sound server together under 2% in each, the stream paused.
#include "platform/queue/Clock.h"
#include "platform/queue/MidiCodes.h"
#include "platform/sound/FluidSynthOutput.h"
#include "playback/player/PlayState.h"
#include "playback/player/PlayerTimers.h"
#include "support/KaraokeSong.h"
#include "support/PlayerOnSynth.h"
#include "support/PulseAudioServer.h"
#include "support/SinkRecording.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char *SoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int SampleSeconds = 10;

// utime + stime of a process, in clock ticks; -1 when it cannot be read.
long long cpuTicks(qint64 pid)
{
    QFile file(pid == 0 ? QStringLiteral("/proc/self/stat")
                        : QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = file.readAll();
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return fields[11].toLongLong() + fields[12].toLongLong(); // fields 14 and 15 of stat
}

struct Idle {
    double programPercent = -1;
    double serverPercent = -1;
    bool paused = false;
    double total() const { return programPercent + serverPercent; }
};

Idle measure(const PulseAudioServer &server, ClockMicros pauseWhenIdleUs)
{
    Idle result;
    SteadyClock clock;
    SoundClock sound(clock);
    FluidSynthOutput::Options options;
    options.soundFont = SoundFont;
    options.audioDrivers = {"pulseaudio"};
    options.pauseWhenIdleUs = pauseWhenIdleUs;
    FluidSynthOutput synth(sound, options);
    if (!synth.open() || synth.silent()) {
        std::printf("  the synthesizer found no audio stream\n");
        return result;
    }
    const std::uint8_t on[] = {Midi::NoteOn, 60, 100}, off[] = {Midi::NoteOff, 60, 0};
    synth.send(on, sizeof on, sound.now());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    synth.send(off, sizeof off, sound.now());
    // The note rings out, then the quiet time before the pause passes.
    std::this_thread::sleep_for(std::chrono::milliseconds(4000));

    const long long program0 = cpuTicks(0), server0 = cpuTicks(server.processId());
    std::this_thread::sleep_for(std::chrono::seconds(SampleSeconds));
    const long long program1 = cpuTicks(0), server1 = cpuTicks(server.processId());
    const double ticks = double(sysconf(_SC_CLK_TCK)) * SampleSeconds / 100.0;
    result.programPercent = double(program1 - program0) / ticks;
    result.serverPercent = double(server1 - server0) / ticks;
    result.paused = synth.pausedWhenIdle();
    return result;
}

// Runs the window's events for `ms`, waiting for them as the program's event loop does.
void runEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Percent of one core used by this program and by the sound server over `ms`, events running.
Idle cpuOver(const PulseAudioServer &server, int ms)
{
    Idle result;
    const long long program0 = cpuTicks(0), server0 = cpuTicks(server.processId());
    runEvents(ms);
    const long long program1 = cpuTicks(0), server1 = cpuTicks(server.processId());
    const double ticks = double(sysconf(_SC_CLK_TCK)) * ms / 100000.0;
    result.programPercent = double(program1 - program0) / ticks;
    result.serverPercent = double(server1 - server0) / ticks;
    return result;
}

// Loudest sample of the sink below which the song was not heard.
constexpr int Silent = 200;
constexpr int StopTries = 5;

struct AfterSong {
    Idle idle;
    int loudest = -1;         // loudest sample on the sink while the song played; -1 unrecorded
    bool beforeStart = false; // the Stop came before the engine started the song
};

// When the host presses Stop: never (the song plays to its end), some ms after the song
// started in the engine or after it was asked for, or as its first records are queued.
struct StopAt {
    enum class From { Never, Start, Request, Queueing };
    From from = From::Never;
    int ms = 0;
};

// The player is queueing the song's first records, or has armed the engine's start.
bool queueing(PlayerOnSynth &synth)
{
    const PlayState &play = synth.player.playState();
    return play.QueueingEvents || play.QueuePending ||
           synth.player.timers().TimerGoPlay->isActive();
}

// The dense song played to its end, or stopped, recorded from the sink; then the CPU of the
// 5 s from 10 s after the end.
AfterSong afterDenseSong(const PulseAudioServer &server, const QString &path, StopAt stop)
{
    AfterSong result;
    SinkRecording recording(server);
    const bool recorded = recording.start();
    if (!recorded)
        std::printf("  cannot record the sink: %s\n", qPrintable(recording.error()));
    PlayerOnSynth synth;
    runEvents(3000);
    QElapsedTimer asked, played;
    asked.start();
    synth.player.PlaySong(SongRequest::ofFile(path, SongRequest::Origin::Library));
    // A loaded machine may take a while to start the song: a Stop 10 s in counts from its
    // start in the engine.
    bool started = false;
    while (asked.elapsed() < 80000) {
        if (!started && sharedState().player.Playing) {
            started = true;
            played.start();
        }
        bool stopNow = false;
        switch (stop.from) {
        case StopAt::From::Never:
            break;
        case StopAt::From::Start:
            stopNow = started && played.elapsed() >= stop.ms;
            break;
        case StopAt::From::Request:
            stopNow = asked.elapsed() >= stop.ms;
            break;
        case StopAt::From::Queueing:
            // When the start was missed, at once: the line then says so.
            stopNow = started || queueing(synth);
            break;
        }
        if (stopNow) {
            result.beforeStart = !started;
            synth.player.StopSong();
            break;
        }
        if (started && !sharedState().player.Playing)
            break;
        if (!started && asked.elapsed() >= 20000) {
            std::printf("  the song did not start\n");
            break;
        }
        runEvents(stop.from == StopAt::From::Queueing ? 1 : 10);
        recording.poll();
    }
    runEvents(10);
    recording.poll();
    // The recording client keeps the sink running: it ends with the song.
    recording.stop();
    if (recorded)
        result.loudest = recording.peak(0, qint64(recording.samples().size()));
    runEvents(10000);
    result.idle = cpuOver(server, 5000);
    const auto *output = dynamic_cast<const FluidSynthOutput *>(synth.engine.output());
    result.idle.paused = output && output->pausedWhenIdle();
    return result;
}

void printAfterSong(const char *name, const AfterSong &after)
{
    const Idle &idle = after.idle;
    const char *heard = after.beforeStart        ? " (Stop before the engine started)"
                        : after.loudest < Silent ? " (NOT HEARD)"
                                                 : "";
    std::printf("  %-22s %5.1f + %5.1f = %5.1f   %s, loudest sample %d%s\n", name,
                idle.programPercent, idle.serverPercent, idle.total(),
                idle.paused ? "paused" : "NOT paused", after.loudest, heard);
}

void reportDenseSong(const PulseAudioServer &server)
{
    QTemporaryDir folder;
    KaraokeSong song;
    song.noteEveryMs = 20;
    song.noteLengthMs = 19;
    song.extraControllersPerNote = 18;
    song.program = 48; // strings: the release of each note rings on under the next ones
    const QString path = folder.filePath("dense.kar");
    if (!song.writeFile(path)) {
        std::printf("  cannot write the song in %s\n", qPrintable(folder.path()));
        return;
    }
    std::printf("after a song dense with controller changes, 10-15 s after, %% of one core\n"
                "(program + sound server), goal: each under 2.0, paused, heard:\n");
    std::fflush(stdout);
    printAfterSong("its end", afterDenseSong(server, path, {}));
    for (int i = 1; i <= StopTries; ++i) {
        std::fflush(stdout);
        const QByteArray name = "Stop 10 s in " + QByteArray::number(i);
        printAfterSong(name.constData(),
                       afterDenseSong(server, path, {StopAt::From::Start, 10000}));
    }
    for (const int ms : {100, 500, 1000}) {
        std::fflush(stdout);
        const QByteArray name = "Stop " + QByteArray::number(ms / 1000.0) + " s after Play";
        printAfterSong(name.constData(), afterDenseSong(server, path, {StopAt::From::Request, ms}));
    }
    printAfterSong("Stop as it is queued", afterDenseSong(server, path, {StopAt::From::Queueing}));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PulseAudioServer server;
    if (!server.running()) {
        std::printf("synthesizer idle: skipped, %s\n", qPrintable(server.error()));
        return 0;
    }
    reportDenseSong(server);
    const Idle running = measure(server, 0);
    const Idle paused = measure(server, FluidSynthOutput::Options{}.pauseWhenIdleUs);
    if (running.programPercent < 0 || paused.programPercent < 0)
        return 1;
    std::printf("synthesizer idle over %d s, %% of one core (program + sound server):\n"
                "  stream kept running   %5.1f + %5.1f = %5.1f\n"
                "  paused when idle      %5.1f + %5.1f = %5.1f (%s)\n"
                "  ratio paused / running  %.2f   goal: paused, together under 2.0\n",
                SampleSeconds, running.programPercent, running.serverPercent, running.total(),
                paused.programPercent, paused.serverPercent, paused.total(),
                paused.paused ? "stream paused" : "stream NOT paused",
                running.total() > 0 ? paused.total() / running.total() : 0.0);
    return 0;
}
