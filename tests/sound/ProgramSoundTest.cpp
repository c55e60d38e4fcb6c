// A song as the host hears it from the program as main() assembles it: the built-in synthesizer
// plays into the null sink of a private PulseAudio server, kept running by a silent stream so
// that the recording counts real time. The server answers the song's new stream 1.5 s late;
// every note of a song of five is still heard whole, each at its time: on a song given on the
// command line, and on a booking started after a quiet moment, when the stream had closed. A
// server missing, stopped or restarted costs a moment of sound, never the window nor the rest
// of the song: it is heard again within seconds of the server's return.
#include "platform/engine/MidiOutApi.h"
#include "support/FiveOrganNotes.h"
#include "support/ProgramOnSink.h"
#include "support/PulseAudioServer.h"
#include "support/ServerAnswersLate.h"
#include "support/SinkRecording.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/mainwindow/frmMain.h"
#include "core/neighbours/CoreServices.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using FiveOrganNotes::NoteAtMs;
using FiveOrganNotes::NoteMs;

// Below this a sample is silence (about -47 dBFS); above this, a note's body (about -32 dBFS),
// above the tails of its release and of the effects.
constexpr int Silent = 150;
constexpr int Body = 800;

// Sounds closer than this are one note: the song parts its notes by longer silences.
constexpr int PartingMs = 300;

// How far the synthesizer's sound lagged the engine's clock (the time its stream lost to the
// sound server: a server that runs late plays what comes after later, and the song's time holds
// by as much), read every millisecond on a thread of its own. The window's thread, which reads
// the recording, can be held up for hundreds of milliseconds on a busy machine, and the delay it
// read then would not be the one of the moment the sound was played.
class SoundDelayLog {
public:
    SoundDelayLog() : m_thread([this] { run(); }) {}
    ~SoundDelayLog()
    {
        m_stop = true;
        m_thread.join();
    }
    SoundDelayLog(const SoundDelayLog &) = delete;
    SoundDelayLog &operator=(const SoundDelayLog &) = delete;

    // The delay, us, at steady clock time `us`, between the readings around it.
    double delayUsAt(qint64 us) const
    {
        const std::lock_guard lock(m_mutex);
        if (m_readings.empty())
            return 0;
        const auto after = std::lower_bound(m_readings.begin(), m_readings.end(), us,
                                            [](const Reading &r, qint64 t) { return r.at < t; });
        if (after == m_readings.begin())
            return double(after->delay);
        if (after == m_readings.end())
            return double(m_readings.back().delay);
        const Reading &a = *(after - 1), &b = *after;
        return double(a.delay) +
               double(b.delay - a.delay) * double(us - a.at) / double(b.at - a.at);
    }

private:
    struct Reading {
        qint64 at; // steady clock, us
        std::int64_t delay;
    };
    void run()
    {
        using namespace std::chrono;
        while (!m_stop) {
            const auto at = duration_cast<microseconds>(steady_clock::now().time_since_epoch());
            const Reading reading{qint64(at.count()), mMidiOutSoundDelay()};
            {
                const std::lock_guard lock(m_mutex);
                m_readings.push_back(reading);
            }
            std::this_thread::sleep_for(milliseconds(1));
        }
    }

    mutable std::mutex m_mutex;
    std::vector<Reading> m_readings;
    std::atomic<bool> m_stop{false};
    std::thread m_thread; // last: it reads the members above
};

// What the sink heard, each sample on the steady clock as it was played, with the sound delay
// at that moment.
struct Heard {
    explicit Heard(SinkRecording &recording) : recording(recording) {}

    // Runs the event loop for `ms`, reading the recording meanwhile.
    void runFor(int ms)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            recording.poll();
        }
    }
    // The sound delay, ms, when `sample` was played.
    double delayMsAt(qint64 sample) const
    {
        return delays.delayUsAt(recording.playedAtUs(sample)) / 1000.0;
    }
    // The time the server took from the synthesizer's sound between two samples.
    double lostMs(qint64 from, qint64 to) const { return delayMsAt(to) - delayMsAt(from); }
    // The sounds above `threshold` from `from` on, parted by more than PartingMs of the song's
    // time: a stream that stalls mid-note, the song holding meanwhile, leaves a silence that
    // parts no note.
    std::vector<SinkRecording::Sound> sounds(qint64 from, int threshold) const
    {
        std::vector<SinkRecording::Sound> found;
        for (const SinkRecording::Sound &sound : recording.sounds(from, threshold, PartingMs)) {
            if (!found.empty()) {
                const qint64 silence = sound.first - found.back().last;
                if (SinkRecording::msOfSamples(silence) - lostMs(found.back().last, sound.first) <=
                    PartingMs) {
                    found.back().last = sound.last;
                    continue;
                }
            }
            found.push_back(sound);
        }
        return found;
    }

    SinkRecording &recording;
    SoundDelayLog delays;
};

// Every note of the song heard from `from` on: whole (as long as the others) and each at its
// time after the one before, never earlier, and later only by what the server took meanwhile.
void expectEveryNoteHeardWholeAtItsTime(Heard &heard, qint64 from)
{
    heard.runFor(NoteAtMs.back() + NoteMs + 3000);
    const std::vector<SinkRecording::Sound> notes = heard.sounds(from, Silent);
    const std::vector<SinkRecording::Sound> bodies = heard.sounds(from, Body);
    ASSERT_EQ(notes.size(), NoteAtMs.size());
    ASSERT_EQ(bodies.size(), NoteAtMs.size())
        << "loudest " << heard.recording.peak(from, notes.back().last);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(i);
        // A note's body: its 500 ms less the organ's rise to that level.
        const double lost = heard.lostMs(bodies[i].first, bodies[i].last);
        EXPECT_GE(bodies[i].lengthMs(), NoteMs - 50) << "heard whole";
        EXPECT_LE(bodies[i].lengthMs(), NoteMs + lost + 30) << "the server took " << lost << " ms";
        if (i == 0)
            continue;
        const double gap = SinkRecording::msOfSamples(notes[i].first - notes[i - 1].first);
        const double songGap = NoteAtMs[i] - NoteAtMs[i - 1];
        const double lostBetween = heard.lostMs(notes[i - 1].first, notes[i].first);
        EXPECT_GE(gap, songGap - 20) << "nothing comes early";
        EXPECT_LE(gap, songGap + lostBetween + 30)
            << "the server took " << lostBetween << " ms meanwhile";
    }
}

constexpr int ServerLateMs = 1500;

// The program on a private server's sink.
class ProgramOnPrivateServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(PlayerOnSynth::SoundFont))
            << "scripts/install-deps.sh installs it";
        if (!server.running())
            GTEST_SKIP() << "no private PulseAudio server could start: "
                         << server.error().toStdString();
        rig = std::make_unique<ProgramOnSink>();
    }

    PulseAudioServer server;
    std::unique_ptr<ProgramOnSink> rig;
};

// ... recorded from a silent stream's start on.
class ProgramSound : public ProgramOnPrivateServer {
protected:
    void SetUp() override
    {
        ProgramOnPrivateServer::SetUp();
        if (rig) {
            ASSERT_TRUE(recording.start(true)) << recording.error().toStdString();
        }
    }

    SinkRecording recording{server};
};

} // namespace

TEST_F(ProgramSound, ASongGivenOnTheCommandLineIsHeardFromItsFirstNote)
{
    const QString song = rig->home.writeFile("songs/five notes.mid", FiveOrganNotes::song());
    Heard heard(recording);
    const qint64 from = recording.poll();
    ServerAnswersLate late(server, ServerLateMs);
    rig->start({song});
    expectEveryNoteHeardWholeAtItsTime(heard, from);
}

TEST_F(ProgramSound, ABookingStartedAfterAQuietMomentIsHeardFromItsFirstNote)
{
    rig->start({rig->home.writeFile("songs/five notes.mid", FiveOrganNotes::song()),
                rig->home.writeFile("songs/after.mid", FiveOrganNotes::song())});
    // Quiet: the synthesizer's stream closes after two seconds of it.
    Heard heard(recording);
    heard.runFor(6000);
    const qint64 from = recording.poll();
    ServerAnswersLate late(server, ServerLateMs);
    rig->program->core().ExecuteShortcut('N');
    expectEveryNoteHeardWholeAtItsTime(heard, from);
}

namespace {

// An organ note each second for a minute: whatever stretch of it is heard, its notes come a
// second apart.
QByteArray organNoteEverySecond()
{
    SmfWriter file(0, 500); // a tick is a millisecond at the default tempo
    SmfTrack &track = file.addTrack();
    track.programChange(0, 0, 19);
    track.noteOn(0, 0, 60, 110).noteOff(NoteMs, 0, 60);
    for (int i = 1; i < 60; ++i)
        track.noteOn(1000 - NoteMs, 0, 60, 110).noteOff(NoteMs, 0, 60);
    track.endOfTrack(100);
    return file.toBytes();
}

// The turns of the window's event loop, seen by a 100 ms timer: the longest the loop went
// without a turn, from the moment this was made (a step before the loop ran counts too).
struct LoopTurns {
    LoopTurns()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { tick(); });
        timer.start(100);
        sinceTick.start();
    }
    // Runs the event loop for `ms`.
    void runFor(int ms)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        tick();
    }
    void tick() { longestMs = std::max(longestMs, sinceTick.restart()); }

    QTimer timer;
    QElapsedTimer sinceTick;
    qint64 longestMs = 0;
};

// The sound server is back: a recording of its sink from now on, for `ms` in all. How long
// after `back` started the first note was heard (by the clock, as its samples came), and
// whether the notes heard then came a second apart, later only by what the server took.
void expectHeardAgainSoon(PulseAudioServer &server, const QElapsedTimer &back, int ms)
{
    SinkRecording recording(server);
    ASSERT_TRUE(recording.start(true)) << recording.error().toStdString();
    Heard heard(recording);
    qint64 afterMs = -1;
    std::vector<SinkRecording::Sound> notes;
    const QDeadlineTimer deadline(ms);
    // Four notes tell: the first may be heard from its middle.
    while (!deadline.hasExpired() && notes.size() < 5) {
        heard.runFor(250);
        if (afterMs < 0 && recording.firstAbove(0, Body) >= 0)
            afterMs = back.elapsed();
        notes = heard.sounds(0, Silent);
    }
    ASSERT_GE(afterMs, 0) << "heard again";
    EXPECT_LE(afterMs, 5250); // seen within a turn of the loop
    ASSERT_GE(notes.size(), 4u);
    for (std::size_t i = 2; i + 1 < notes.size(); ++i) {
        const double gap = SinkRecording::msOfSamples(notes[i].first - notes[i - 1].first);
        const double lost = heard.lostMs(notes[i - 1].first, notes[i].first);
        EXPECT_GE(gap, 1000 - 20) << "note " << i;
        EXPECT_LE(gap, 1000 + lost + 30) << "note " << i << ": the server took " << lost << " ms";
    }
}

// The program on a private server's sink that goes and comes back as each test says, with a song
// of an organ note each second.
class ProgramSoundServer : public ProgramOnPrivateServer {
protected:
    void SetUp() override
    {
        ProgramOnPrivateServer::SetUp();
        if (rig)
            song = rig->home.writeFile("songs/organ.mid", organNoteEverySecond());
    }
    QString panel() const { return rig->program->core().panelText(1); }
    static QString notice() { return GetMessageText(MessageNumber::SoundGoneWhilePlaying); }

    QString song;
};

} // namespace

// No sound server when the program starts with a song, one 4 s later: the window turns all the
// while, the song plays on with the notice, and it is heard from the server's return on.
TEST_F(ProgramSoundServer, ASongStartedWithoutAServerIsHeardOnceOneComes)
{
    server.stop();
    LoopTurns loop;
    rig->start({song});
    loop.runFor(4000);
    EXPECT_LT(loop.longestMs, 1500) << "the window's event loop turned all the while";
    EXPECT_TRUE(panel().endsWith(notice())) << panel().toStdString();

    QElapsedTimer back;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    back.start();
    const std::int32_t standsAt = mMidiOutPosition();
    expectHeardAgainSoon(server, back, 10000);
    EXPECT_GT(standsAt, 3500) << "the song went on meanwhile";
    EXPECT_FALSE(panel().contains(notice())) << panel().toStdString();
}

// A server that does not answer (stopped) when the program starts, for 4 s: the window turns
// meanwhile and the song is heard once it answers. Stopped again, it holds up no Exit.
TEST_F(ProgramSoundServer, AStoppedServerHoldsNeitherTheWindowNorTheSongNorTheExit)
{
    {
        ServerAnswersLate late(server, 4000);
        LoopTurns loop;
        rig->start({song});
        loop.runFor(3000);
        // The program's own start takes a few hundred ms; an open that waited for the server
        // would take until it answers.
        EXPECT_LT(loop.longestMs, 1500) << "neither the start nor the window waited for the server";
    }
    QElapsedTimer back;
    back.start();
    expectHeardAgainSoon(server, back, 10000);

    ServerAnswersLate again(server, 3000);
    QElapsedTimer exit;
    exit.start();
    rig->program->mainWindow()->menuItem("mnuExit")->trigger();
    EXPECT_LT(exit.elapsed(), 1500) << "the Exit waited for no server";
    EXPECT_FALSE(rig->program->mainWindow()->isVisible());
}

// The server is killed 4 s into a song, once three of its notes have been heard, and started
// again at once, as a desktop restarting its sound server: the song is heard again on the new
// one within seconds, the notice gone.
TEST_F(ProgramSoundServer, ASongIsHeardAgainOnARestartedServer)
{
    {
        // Read as the song plays: a recording left unread for seconds loses what it heard.
        SinkRecording before(server);
        ASSERT_TRUE(before.start(true)) << before.error().toStdString();
        rig->start({song});
        Heard heard(before);
        heard.runFor(4000);
        // On a busy machine the program's start alone can take seconds.
        const QDeadlineTimer deadline(6000);
        while (!deadline.hasExpired() && heard.sounds(0, Body).size() < 3)
            heard.runFor(250);
        ASSERT_GE(heard.sounds(0, Body).size(), 3u) << "heard before the server went";
    }
    server.stop();
    QElapsedTimer back;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    back.start();
    expectHeardAgainSoon(server, back, 10000);
    EXPECT_FALSE(panel().contains(notice())) << panel().toStdString();
}

// A PULSE_SERVER value longer than any server's address can be (the sound library would end the
// program in its address lookup): the program starts with its song, which plays on without
// sound, the notice telling.
TEST_F(ProgramSoundServer, AServerAddressNoServerCanHaveNamesNoneAndTheSongPlaysOnWithTheNotice)
{
    const QByteArray named = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "tcp:" + QByteArray(20000, 'x'));
    const auto restore = qScopeGuard([&named] { qputenv("PULSE_SERVER", named); });
    LoopTurns loop;
    rig->start({song});
    loop.runFor(4000);
    EXPECT_TRUE(panel().endsWith(notice())) << panel().toStdString();
    EXPECT_GT(mMidiOutPosition(), 2500) << "the song went on";
}
