// A song of five organ notes as the host hears it from the program as main() assembles it: the
// built-in synthesizer plays into the null sink of a private PulseAudio server, kept running by
// a silent stream so that the recording counts real time. The server answers the song's new
// stream 1.5 s late; every note is still heard whole, each at its time: on a song given on the
// command line, and on a booking started after a quiet moment, when the stream had closed.
#include "support/FiveOrganNotes.h"
#include "support/ProgramOnSink.h"
#include "support/PulseAudioServer.h"
#include "support/ServerAnswersLate.h"
#include "support/SinkRecording.h"

#include "core/neighbours/CoreServices.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using FiveOrganNotes::NoteAtMs;
using FiveOrganNotes::NoteMs;

// Below this a sample is silence (about -47 dBFS); above this, a note's body (about -32 dBFS),
// above the tails of its release and of the effects.
constexpr int Silent = 150;
constexpr int Body = 800;

// What the sink heard, with how far the synthesizer's sound lagged the engine's clock as the
// recording went on: the time its stream lost to the sound server (a server that runs late plays
// what comes after later, and the song's time holds by as much).
struct Heard {
    SinkRecording &recording;
    std::vector<std::pair<qint64, std::int64_t>> delays; // (samples recorded, sound delay us)

    // Runs the event loop for `ms`, reading the recording meanwhile.
    void runFor(int ms)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            delays.push_back({recording.poll(), mMidiOutSoundDelay()});
        }
    }
    // The sound delay, ms, when the recording reached `sample`.
    double delayMsAt(qint64 sample) const
    {
        for (const auto &[samples, delay] : delays)
            if (samples >= sample)
                return double(delay) / 1000.0;
        return delays.empty() ? 0 : double(delays.back().second) / 1000.0;
    }
};

// Every note of the song heard from `from` on: whole (as long as the others) and each at its
// time after the one before, never earlier, and later only by what the server took meanwhile.
void expectEveryNoteHeardWholeAtItsTime(Heard &heard, qint64 from)
{
    heard.runFor(NoteAtMs.back() + NoteMs + 3000);
    const SinkRecording &recording = heard.recording;
    const std::vector<SinkRecording::Sound> notes = recording.sounds(from, Silent, 300);
    const std::vector<SinkRecording::Sound> bodies = recording.sounds(from, Body, 300);
    ASSERT_EQ(notes.size(), NoteAtMs.size());
    ASSERT_EQ(bodies.size(), NoteAtMs.size())
        << "loudest " << recording.peak(from, notes.back().last);
    // The time the server took from the synthesizer's sound between two samples of the recording.
    const auto lostMs = [&](qint64 from, qint64 to) {
        return heard.delayMsAt(to) - heard.delayMsAt(from);
    };
    for (std::size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(i);
        // A note's body: its 500 ms less the organ's rise to that level.
        const double lost = lostMs(bodies[i].first, bodies[i].last);
        EXPECT_GE(bodies[i].lengthMs(), NoteMs - 50) << "heard whole";
        EXPECT_LE(bodies[i].lengthMs(), NoteMs + lost + 30) << "the server took " << lost << " ms";
        if (i == 0)
            continue;
        const double gap = SinkRecording::msOfSamples(notes[i].first - notes[i - 1].first);
        const double songGap = NoteAtMs[i] - NoteAtMs[i - 1];
        const double lostBetween = lostMs(notes[i - 1].first, notes[i].first);
        EXPECT_GE(gap, songGap - 20) << "nothing comes early";
        EXPECT_LE(gap, songGap + lostBetween + 30)
            << "the server took " << lostBetween << " ms meanwhile";
    }
}

constexpr int ServerLateMs = 1500;

// The program on a private server's sink, recorded from a silent stream's start on.
class ProgramSound : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(PlayerOnSynth::SoundFont))
            << "scripts/install-deps.sh installs it";
        if (!server.running())
            GTEST_SKIP() << "no private PulseAudio server could start: "
                         << server.error().toStdString();
        ASSERT_TRUE(recording.start(true)) << recording.error().toStdString();
        rig = std::make_unique<ProgramOnSink>();
    }

    PulseAudioServer server;
    SinkRecording recording{server};
    std::unique_ptr<ProgramOnSink> rig;
};

} // namespace

TEST_F(ProgramSound, ASongGivenOnTheCommandLineIsHeardFromItsFirstNote)
{
    const QString song = rig->home.writeFile("songs/five notes.mid", FiveOrganNotes::song());
    Heard heard{recording, {}};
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
    Heard heard{recording, {}};
    heard.runFor(6000);
    const qint64 from = recording.poll();
    ServerAnswersLate late(server, ServerLateMs);
    rig->program->core().ExecuteShortcut('N');
    expectEveryNoteHeardWholeAtItsTime(heard, from);
}
