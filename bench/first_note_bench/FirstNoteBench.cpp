// Plays generated songs through the player window into the capture output on the steady
// clock, with the player's timers on QTimer, and prints for each song the time from PlaySong
// to the first note reaching the output, and the longest stretches the GUI thread spent away
// from its event loop while the song was loaded, built and queued: PlaySong itself (which
// opens the file), the longest timer step, and the longest gap between two turns of the event
// loop seen by a zero-time timer (every stretch, also inside PlaySong while the file is read).
// Goals: first note under 25 ms (large song) and under 8 ms (KAR), medians, and under 25 ms
// also on the large song's first run, the first play in the process (which starts as the
// program does, with the warm-up of the song reader's memory); no stretch over 16 ms.
// The steps between are printed too (median ms after the request): the file open, the build's
// start, the first chunk handed to the output, the engine's start; and how the time to the
// engine's start divides into the player's own work (timer callbacks after PlaySong) and the
// rest (event loop turns, the file read's thread, waiting timers). Beside the file open: the
// engine's bare open of the same file (read and parse) on the window thread.
// Then the KAR song is played through the built-in synthesizer into the null sink of a
// private PulseAudio server, and the time from PlaySong to the first sound in the sink's
// monitor is printed with how long after the first note's due time it came. Goal: within
// 30 ms of the due time. The sink is kept running by a silent stream, so that the recording
// counts real time, also while the synthesizer's stream starts.
// Last, a song of five 0.5 s organ notes at 0, 2, 4, 14 and 16 s is heard on the same sink, from
// the player (the song asked for as the synthesizer opens, and after 6 s of quiet, when its
// stream has closed: each run checks that it has, through the output's idle state) and from the
// synthesizer library's own MIDI file player on its own audio driver with the same period size,
// period count and sound font: the notes heard, the first one's length, the gaps between
// onsets, and the time from the play request to the first sound.
// A sound server that falls behind delays what follows for every player alike, so the gaps are
// compared as medians over the runs. Goal: every note, the median gaps within 20 ms of the
// library player's.
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "lyrics/linebuilder/LineBuilder.h"
#include "lyrics/linebuilder/LyricLineState.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/midifile/MidiFileApi.h"
#include "platform/queue/TimedMidiEngine.h"
#include "platform/sound/CaptureOutput.h"
#include "platform/sound/FluidSynthOutput.h"
#include "playback/SongState.h"
#include "playback/player/PlayState.h"
#include "playback/player/PlayerDevice.h"
#include "playback/player/SongPlayer.h"
#include "playback/player/frmPlay.h"
#include "playback/timers/QtTimerHost.h"
#include "support/FakeCoreServices.h"
#include "support/FakeLyricsDisplay.h"
#include "support/FakeNeighbours.h"
#include "support/FiveOrganNotes.h"
#include "support/FixedWidthMeasurer.h"
#include "support/KaraokeSong.h"
#include "support/OffscreenPlatform.h"
#include "support/PlayerOnSynth.h"
#include "support/PulseAudioServer.h"
#include "support/ServerAnswersLate.h"
#include "support/SinkRecording.h"

#include <fluidsynth.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

// QTimer timers whose callbacks are timed: each one is a stretch away from the event loop.
// After each one `afterStep` looks at where the song's start has come.
class TimedTimerHost : public TimerHost {
public:
    std::unique_ptr<HostTimer> createTimer(bool singleShot,
                                           std::function<void()> onTimeout) override
    {
        return m_host.createTimer(singleShot, [this, onTimeout = std::move(onTimeout)] {
            const auto start = std::chrono::steady_clock::now();
            onTimeout();
            note(std::chrono::steady_clock::now() - start);
            if (afterStep)
                afterStep();
        });
    }
    void note(std::chrono::steady_clock::duration d)
    {
        const qint64 ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
        longestNs = std::max<qint64>(longestNs, ns);
        if (counting) {
            busyNs += ns;
            ++steps;
        }
    }
    qint64 longestNs = 0;
    bool counting = false; // from PlaySong to the engine's start: sums the callbacks' time
    qint64 busyNs = 0;
    int steps = 0;
    std::function<void()> afterStep;

private:
    QtTimerHost m_host;
};

// A zero-time timer that notes the longest gap between two of its turns.
class LoopGapMonitor {
public:
    LoopGapMonitor()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            longestNs = std::max(longestNs, now - m_lastNs);
            m_lastNs = now;
        });
        m_clock.start();
        m_timer.start();
    }
    qint64 longestNs = 0;

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
};

// Where the chain from the request to the first note has come, ms after the request.
struct Steps {
    double opened = -1;     // PlaySong returned: the file is open
    double building = -1;   // the build of the event table started
    double handedOver = -1; // the first chunk went to the output queue
    double started = -1;    // the engine plays
    double busy = 0;        // time spent in the player's timer callbacks until the start
    int callbacks = 0;      // how many of them
};

struct Result {
    Steps steps;
    double firstNoteMs = -1;
    double longestGapMs = 0;  // between two turns of the event loop, anywhere
    double playSongMs = 0;    // PlaySong itself (opens and prepares the file)
    double longestStepMs = 0; // the longest timer step of the build and the queue
};

Result playOnce(const QString &path)
{
    FakeNeighbours fakes;
    FakeCoreServices core;
    fakes.channels.setMasterControllers({{7, 10, 93, 91}, {}, {}});
    SteadyClock clock;
    CaptureDevices devices(clock);
    TimedMidiEngine engine(clock, devices);
    installMidiEngine(&engine);
    Result result;
    {
        TimedTimerHost timers;
        SongState song;
        Settings settings;
        LyricLineState lineState;
        FixedWidthMeasurer measurer;
        LineBuilder lines(lineState, song, measurer, clock);
        FakeLyricsDisplay lyrics;
        SongPlayer player({timers, clock, core, song, settings, lines, fakes.mixer, &lyrics});
        frmPlay window(player);
        mMidiOutInit(-1, 0, 0, 0, settings.player.TimerAccuracy, &registeredMidiEngineCallback);
        player.InitResetSysex();
        player.device().OpenMidiOutDevice();
        devices.output(-1).clear();

        const SongRequest request = SongRequest::ofFile(path, SongRequest::Origin::Library);
        ClockMicros requested = 0;
        const PlayState &play = player.playState();
        const auto since = [&] { return double(clock.now() - requested) / 1000.0; };
        const auto reach = [&](double &at, bool reached) {
            if (at < 0 && reached)
                at = since();
        };
        timers.afterStep = [&] {
            if (requested == 0)
                return;
            reach(result.steps.building, song.LoadingControls || song.TableComplete);
            reach(result.steps.handedOver, play.QueuePending || play.QueueingEvents);
            reach(result.steps.started, engine.status() == MidiEngine::Playing);
            if (result.steps.started >= 0 && timers.counting) {
                timers.counting = false;
                result.steps.busy = double(timers.busyNs) / 1e6;
                result.steps.callbacks = timers.steps;
            }
        };
        std::optional<LoopGapMonitor> gaps;
        gaps.emplace();
        // The request comes from the event loop, as a click or a shortcut does.
        QTimer::singleShot(0, [&] {
            requested = clock.now();
            timers.counting = true;
            const auto start = std::chrono::steady_clock::now();
            player.PlaySong(request);
            result.playSongMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            result.steps.opened = since();
            timers.afterStep();
        });
        while (requested == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

        QElapsedTimer waited;
        waited.start();
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const bool built = !song.LoadingControls && song.TableComplete;
            const bool queued = !play.QueueingEvents && !play.QueuePending;
            if (result.firstNoteMs < 0) {
                for (const auto &m : devices.output(-1).messages()) {
                    if (m.bytes.size() == 3 && (m.bytes[0] & 0xF0) == 0x90 && m.bytes[2] > 0) {
                        result.firstNoteMs = double(m.sentAt - requested) / 1000.0;
                        break;
                    }
                }
            }
            if ((built && queued && result.firstNoteMs >= 0) || waited.elapsed() > 60000)
                break;
        }
        result.longestStepMs = double(timers.longestNs) / 1e6;
        result.longestGapMs = double(gaps->longestNs) / 1e6;
        gaps.reset();
        timers.afterStep = nullptr;
        player.InterrompiTutto();
    }
    engine.finalize();
    installMidiEngine(nullptr);
    return result;
}

// The engine's own open of the file, read and parsed here: the floor of the player's open.
double bareOpenMs(const QString &path)
{
    MidiFileHeader header;
    const auto start = std::chrono::steady_clock::now();
    mMidiFileOpen(path.toUtf8().constData(), &header);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    mMidiFileClose();
    return ms;
}

// `goalMs`: the first note's goal, for the median and, when `firstRunGoal`, the first run.
void report(const char *name, const QString &path, int messages, int runs, int goalMs,
            bool firstRunGoal)
{
    std::vector<double> firstNotes, playSongs, steps, gaps;
    std::vector<double> opened, building, handedOver, started, busy, callbacks, bare;
    for (int i = 0; i < runs; ++i) {
        // The bare open after the play, so that the first run is the process's first play.
        const Result r = playOnce(path);
        bare.push_back(bareOpenMs(path));
        opened.push_back(r.steps.opened);
        building.push_back(r.steps.building);
        handedOver.push_back(r.steps.handedOver);
        started.push_back(r.steps.started);
        busy.push_back(r.steps.busy);
        callbacks.push_back(r.steps.callbacks);
        firstNotes.push_back(r.firstNoteMs);
        playSongs.push_back(r.playSongMs);
        steps.push_back(r.longestStepMs);
        gaps.push_back(r.longestGapMs);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const auto worst = [](const std::vector<double> &v) {
        return *std::max_element(v.begin(), v.end());
    };
    const QByteArray firstRun =
        firstRunGoal ? "goal under " + QByteArray::number(goalMs) + " ms" : QByteArray();
    std::printf("%-6s %7d messages, %d runs (median / worst):\n"
                "  PlaySong to the first note        %7.1f / %7.1f ms   goal: median under %d ms\n"
                "    first run, the first play in the process %.1f ms   %s\n"
                "  longest stretch away from the event loop (goal: none over 16 ms):\n"
                "    PlaySong (opens the file)       %7.1f / %7.1f ms\n"
                "    a step of the build or queue    %7.1f / %7.1f ms\n"
                "    any, between two loop turns     %7.1f / %7.1f ms\n",
                name, messages, runs, median(firstNotes), worst(firstNotes), goalMs,
                firstNotes.front(), firstRun.constData(), median(playSongs), worst(playSongs),
                median(steps), worst(steps), median(gaps), worst(gaps));
    std::printf("  steps, ms after the request (medians): file open %.1f, build started %.1f,\n"
                "    first chunk to the output %.1f, engine started %.1f, first note %.1f;\n"
                "    until the start, in the player's timer callbacks %.1f ms (%.0f of them);\n"
                "    peer: the engine's bare open of the file (read and parse) %.1f ms\n",
                median(opened), median(building), median(handedOver), median(started),
                median(firstNotes), median(busy), median(callbacks), median(bare));
}

struct Heard {
    double heardMs = -1; // PlaySong to the first sound in the monitor
    double dueMs = -1;   // PlaySong to the first note's due time on the engine's clock
};

// A sample above this (about -50 dBFS) is sound.
constexpr int Audible = 100;

Heard hearOnce(const PulseAudioServer &server, const QString &path, int firstNoteMs, int settleMs)
{
    Heard result;
    SinkRecording recording(server);
    if (!recording.start(true)) {
        std::printf("  %s\n", qPrintable(recording.error()));
        return result;
    }
    PlayerOnSynth synth;
    synth.settings.player.TurboStart = true; // as the program plays it by default
    // The program opens its device at start-up, long before a song: let the new audio
    // stream settle first.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < settleMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        recording.poll();
    }
    const qint64 anchor = recording.poll();
    const ClockMicros requested = synth.clock.now();
    synth.player.PlaySong(SongRequest::ofFile(path, SongRequest::Origin::Library));
    QElapsedTimer waited;
    waited.start();
    qint64 onset = -1;
    while (onset < 0 && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (result.dueMs < 0) {
            const std::int32_t position = mMidiOutPosition();
            if (position >= 0 && position < 99999999) {
                const double zeroMs = double(synth.clock.now() - requested) / 1000.0 - position;
                result.dueMs = zeroMs + firstNoteMs - synth.song.Table.StartOffset;
            }
        }
        recording.poll();
        onset = recording.firstAbove(anchor, Audible);
    }
    if (onset >= 0)
        result.heardMs = SinkRecording::msOfSamples(onset - anchor);
    return result;
}

// `settleMs` after the synthesizer opens: 1 s finds its stream running, 3 s paused for want of
// anything to play, so the song's load resumes it.
void reportHeard(const QString &path, int firstNoteMs, int runs, int settleMs)
{
    PulseAudioServer server;
    if (!server.running()) {
        std::printf("KAR through the synthesizer: skipped, %s\n", qPrintable(server.error()));
        return;
    }
    std::vector<double> heard, late;
    for (int i = 0; i < runs; ++i) {
        const Heard h = hearOnce(server, path, firstNoteMs, settleMs);
        if (h.heardMs < 0 || h.dueMs < 0) {
            std::printf("KAR through the synthesizer: no sound heard\n");
            return;
        }
        heard.push_back(h.heardMs);
        late.push_back(h.heardMs - h.dueMs);
    }
    std::sort(heard.begin(), heard.end());
    std::sort(late.begin(), late.end());
    std::printf("KAR through the synthesizer into a null sink, %d s after it opened, %d runs "
                "(median / worst):\n"
                "  PlaySong to the first sound heard %7.1f / %7.1f ms\n"
                "  heard after its due time          %7.1f / %7.1f ms   goal: within 30 ms\n",
                settleMs / 1000, runs, heard[heard.size() / 2], heard.back(), late[late.size() / 2],
                late.back());
}

using FiveOrganNotes::NoteAtMs;
using FiveOrganNotes::NoteMs;

// What one play of the five notes sounded like.
struct HeardNotes {
    int notes = 0;
    double firstLengthMs = -1;
    double firstSoundMs = -1; // from the play request
    std::vector<double> gapsMs;
    // After a quiet time before the play: the synthesizer's stream had closed by then.
    std::optional<bool> streamClosed;
};

// Runs the event loop while the song plays and reads what the sink heard from `from`.
HeardNotes listen(SinkRecording &recording, qint64 from)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < NoteAtMs.back() + NoteMs + 4000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        recording.poll();
    }
    HeardNotes heard;
    const std::vector<SinkRecording::Sound> notes = recording.sounds(from, Audible, 300);
    heard.notes = int(notes.size());
    if (notes.empty())
        return heard;
    heard.firstLengthMs = notes.front().lengthMs();
    heard.firstSoundMs = SinkRecording::msOfSamples(notes.front().first - from);
    for (std::size_t i = 1; i < notes.size(); ++i)
        heard.gapsMs.push_back(SinkRecording::msOfSamples(notes[i].first - notes[i - 1].first));
    return heard;
}

// The server stopped this long from the play request on, as one that wakes a suspended card
// answers a new stream.
constexpr int ServerLateMs = 1500;

// The synthesizer opened a stream and has closed it for want of anything to play.
bool streamClosedForQuiet(PlayerOnSynth &synth)
{
    const auto *output = dynamic_cast<const FluidSynthOutput *>(synth.engine.output());
    return output && !output->silent() && output->pausedWhenIdle();
}

// The player plays the song `quietMs` after it opened the synthesizer.
HeardNotes hearPlayer(const PulseAudioServer &server, const QString &path, int quietMs,
                      bool serverLate = false)
{
    SinkRecording recording(server);
    if (!recording.start(true)) {
        std::printf("  %s\n", qPrintable(recording.error()));
        return {};
    }
    PlayerOnSynth synth;
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < quietMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        recording.poll();
    }
    const qint64 from = recording.poll();
    std::optional<bool> closed;
    if (quietMs > 0)
        closed = streamClosedForQuiet(synth);
    std::optional<ServerAnswersLate> late;
    if (serverLate)
        late.emplace(server, ServerLateMs);
    synth.player.PlaySong(SongRequest::ofFile(path, SongRequest::Origin::Library));
    HeardNotes heard = listen(recording, from);
    heard.streamClosed = closed;
    return heard;
}

// The synthesizer library's own player on its own audio driver, as its tools start it.
HeardNotes hearLibraryPlayer(const PulseAudioServer &server, const QString &path,
                             bool serverLate = false)
{
    SinkRecording recording(server);
    if (!recording.start(true)) {
        std::printf("  %s\n", qPrintable(recording.error()));
        return {};
    }
    fluid_settings_t *settings = new_fluid_settings();
    fluid_settings_setstr(settings, "audio.driver", "pulseaudio");
    fluid_settings_setint(settings, "audio.period-size", 256);
    fluid_settings_setint(settings, "audio.periods", 2);
    fluid_synth_t *synth = new_fluid_synth(settings);
    fluid_synth_sfload(synth, PlayerOnSynth::SoundFont, 1);
    fluid_player_t *player = new_fluid_player(synth);
    fluid_player_add(player, path.toLocal8Bit().constData());
    const qint64 from = recording.poll();
    std::optional<ServerAnswersLate> late;
    if (serverLate)
        late.emplace(server, ServerLateMs);
    fluid_audio_driver_t *driver = new_fluid_audio_driver(settings, synth);
    fluid_player_play(player);
    const HeardNotes heard = listen(recording, from);
    fluid_player_stop(player);
    if (driver)
        delete_fluid_audio_driver(driver);
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return heard;
}

void reportFiveNotes(const QString &path, int runs)
{
    PulseAudioServer server;
    if (!server.running()) {
        std::printf("Five organ notes: skipped, %s\n", qPrintable(server.error()));
        return;
    }
    struct Road {
        const char *name;
        std::function<HeardNotes()> hear;
        bool peer = false; // the roads after it compare with it
    };
    const std::vector<Road> roads{
        {"library's own player", [&] { return hearLibraryPlayer(server, path); }, true},
        {"player, as the synthesizer opens", [&] { return hearPlayer(server, path, 0); }},
        {"player, after 6 s of quiet", [&] { return hearPlayer(server, path, 6000); }},
        {"library's own player, server late", [&] { return hearLibraryPlayer(server, path, true); },
         true},
        {"player, after quiet, server late", [&] { return hearPlayer(server, path, 6000, true); }},
    };
    const std::size_t gaps = NoteAtMs.size() - 1;
    std::printf("Five 0.5 s organ notes at 0, 2, 4, 14, 16 s into a null sink kept running, %d "
                "runs each\n  (gaps 2000, 2000, 10000, 2000 ms in the song; a sound server that "
                "falls behind delays what follows for every player; \"server late\": the server "
                "stopped for %d ms from the play request on; goal: every note, median gaps within "
                "20 ms of the library's player's above):\n",
                runs, ServerLateMs);
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? -1.0 : v[v.size() / 2];
    };
    std::vector<double> peerGaps;
    double worstApart = 0;
    bool everyNote = true;
    bool everyQuietClosed = true;
    for (const Road &road : roads) {
        std::vector<std::vector<double>> gapRuns(gaps);
        std::vector<double> firstLengths, firstSounds;
        int fewest = int(NoteAtMs.size());
        int quietRuns = 0, closedRuns = 0;
        for (int run = 0; run < runs; ++run) {
            const HeardNotes h = road.hear();
            fewest = std::min(fewest, h.notes);
            firstLengths.push_back(h.firstLengthMs);
            firstSounds.push_back(h.firstSoundMs);
            for (std::size_t i = 0; i < gaps && i < h.gapsMs.size(); ++i)
                gapRuns[i].push_back(h.gapsMs[i]);
            if (h.streamClosed) {
                ++quietRuns;
                closedRuns += *h.streamClosed ? 1 : 0;
            }
        }
        std::vector<double> medianGaps;
        for (const std::vector<double> &g : gapRuns)
            medianGaps.push_back(median(g));
        std::printf("  %-34s fewest notes %d, first %4.0f ms long, first sound %5.0f ms after the "
                    "request, median gaps",
                    road.name, fewest, median(firstLengths), median(firstSounds));
        for (double gap : medianGaps)
            std::printf(" %7.1f", gap);
        if (quietRuns > 0)
            std::printf(", stream closed before the play in %d of %d runs", closedRuns, quietRuns);
        std::printf("\n");
        everyQuietClosed = everyQuietClosed && closedRuns == quietRuns;
        if (road.peer) {
            peerGaps = medianGaps;
            continue;
        }
        everyNote = everyNote && fewest == int(NoteAtMs.size());
        for (std::size_t i = 0; i < gaps; ++i)
            worstApart = std::max(worstApart, std::fabs(medianGaps[i] - peerGaps[i]));
    }
    std::printf("  every note heard: %s; the stream closed in every quiet before a play: %s; "
                "median gaps at most %.1f ms from the library player's (goal: 20 ms)\n",
                everyNote ? "yes" : "NO", everyQuietClosed ? "yes" : "NO", worstApart);
}

} // namespace

int main(int argc, char **argv)
{
    useOffscreenUnlessSet();
    QApplication app(argc, argv);
    startMidiFileWarmUp(); // as the program does at its start
    InitLanguages();
    useLanguageCatalogue(0);
    QTemporaryDir dir;

    // 300,000 messages: five minutes of a note every 20 ms with 18 expression changes each.
    KaraokeSong large;
    large.lengthMs = 300'000;
    large.noteEveryMs = 20;
    large.noteLengthMs = 19;
    large.extraControllersPerNote = 18;
    const QString largePath = dir.filePath("large.kar");
    large.writeFile(largePath);

    // A typical karaoke song: three and a half minutes, a note every 125 ms with two
    // controller changes, a syllable every 500 ms.
    KaraokeSong typical;
    typical.lengthMs = 210'000;
    typical.noteEveryMs = 125;
    typical.noteLengthMs = 100;
    typical.extraControllersPerNote = 2;
    const QString typicalPath = dir.filePath("typical.kar");
    typical.writeFile(typicalPath);

    report("large", largePath, large.messageCount(), 3, 25, true);
    report("KAR", typicalPath, typical.messageCount(), 5, 8, false);
    reportHeard(typicalPath, typical.firstNoteMs, 5, 1000);
    reportHeard(typicalPath, typical.firstNoteMs, 5, 3000);
    const QString organPath = dir.filePath("five organ notes.mid");
    QFile organ(organPath);
    organ.open(QIODevice::WriteOnly);
    organ.write(FiveOrganNotes::song());
    organ.close();
    reportFiveNotes(organPath, 3);
    return 0;
}
