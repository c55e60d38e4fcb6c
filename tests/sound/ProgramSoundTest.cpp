// A song of five organ notes as the host hears it from the program as main() assembles it: the
// built-in synthesizer plays into the null sink of a private PulseAudio server, kept running by
// a silent stream so that the recording counts real time. However slowly the synthesizer's
// stream starts, every note is heard whole, each at its time: on a song given on the command
// line, and on a booking started after a quiet moment, when the stream had closed.
#include "app/Program.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/engine/SystemOutputDevices.h"
#include "platform/engine/TimedMidiEngine.h"
#include "support/FakeBeeper.h"
#include "support/FakeMediaBackend.h"
#include "support/FakeMessageBoxes.h"
#include "support/PlayerOnSynth.h"
#include "support/PulseAudioServer.h"
#include "support/SinkRecording.h"
#include "support/SmfWriter.h"
#include "support/TempAppHome.h"
#include "support/ToneSource.h"

#include "core/neighbours/CoreServices.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int NoteMs = 500;
const std::vector<int> NoteAtMs{0, 2000, 4000, 14000, 16000};
// Below this a sample is silence (about -47 dBFS).
constexpr int Silent = 150;

QByteArray fiveOrganNotes()
{
    SmfWriter file(0, 500); // a tick is a millisecond at the default tempo
    SmfTrack &track = file.addTrack();
    track.programChange(0, 0, 19);
    int at = 0;
    for (const int note : NoteAtMs) {
        track.noteOn(quint32(note - at), 0, 60, 110).noteOff(NoteMs, 0, 60);
        at = note + NoteMs;
    }
    track.endOfTrack(100);
    return file.toBytes();
}

// The program on the built-in synthesizer, its stream going to the server this process names;
// through PulseAudio only, never ALSA, which could reach a sound card.
struct ProgramOnSink {
    ProgramOnSink() { installMidiEngine(&engine); }
    ~ProgramOnSink()
    {
        program.reset();
        engine.finalize();
        installMidiEngine(nullptr);
    }

    void start(const QStringList &arguments)
    {
        home.writeFile("empty/.keep", "");
        home.writeFile("ZELVIO.INI", ("[SETUP]\nLanguage=0\nRegistryUpdate=0\n[DATABASE]\nCurDB=\n"
                                      "DBorFiles=0\nCurDir=" +
                                      home.appFolder() + "empty/\n")
                                         .toUtf8());
        Program::Platform platform;
        platform.media = &media;
        platform.socketPath = home.root() + "/runtime/zelvio-test";
        platform.languageDialog = [](Settings &, IniFile &) {};
        platform.AssociateFiles = [](bool, const QString &) { return true; };
        platform.soundInput = [this] { return std::make_unique<ToneSource>(clock); };
        program = std::make_unique<Program>(platform);
        program->start(arguments, home.root());
    }

    TempAppHome home;
    FakeMessageBoxes boxes;
    FakeBeeper beeper;
    FakeMediaBackend media;
    SteadyClock clock;
    SystemOutputDevices devices{SystemOutputDevices::Options{
        {}, [] { return std::string(PlayerOnSynth::SoundFont); }, {"pulseaudio"}}};
    TimedMidiEngine engine{clock, devices};
    std::unique_ptr<Program> program;
};

// Runs the event loop for `ms`, reading the recording meanwhile.
void runFor(int ms, SinkRecording &recording)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        recording.poll();
    }
}

// Every note of the song heard from `from` on: whole (as long as the others) and each at its
// time after the one before.
void expectEveryNoteHeardWholeAtItsTime(SinkRecording &recording, qint64 from)
{
    runFor(NoteAtMs.back() + NoteMs + 3000, recording);
    const std::vector<SinkRecording::Sound> notes = recording.sounds(from, Silent, 300);
    ASSERT_EQ(notes.size(), NoteAtMs.size());
    std::vector<double> lengths;
    for (const SinkRecording::Sound &note : notes)
        lengths.push_back(note.lengthMs());
    std::sort(lengths.begin(), lengths.end());
    const double usual = lengths[lengths.size() / 2];
    for (std::size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(notes[i].lengthMs(), usual, 20);
        if (i > 0)
            EXPECT_NEAR(SinkRecording::msOfSamples(notes[i].first - notes[i - 1].first),
                        NoteAtMs[i] - NoteAtMs[i - 1], 20);
    }
}

} // namespace

TEST(ProgramSound, ASongGivenOnTheCommandLineIsHeardFromItsFirstNote)
{
    ASSERT_TRUE(QFile::exists(PlayerOnSynth::SoundFont)) << "scripts/install-deps.sh installs it";
    PulseAudioServer server;
    if (!server.running())
        GTEST_SKIP() << "no private PulseAudio server could start: "
                     << server.error().toStdString();
    SinkRecording recording(server);
    ASSERT_TRUE(recording.start(true)) << recording.error().toStdString();
    ProgramOnSink rig;
    const QString song = rig.home.writeFile("songs/five notes.mid", fiveOrganNotes());
    const qint64 from = recording.poll();
    rig.start({song});
    expectEveryNoteHeardWholeAtItsTime(recording, from);
}

TEST(ProgramSound, ABookingStartedAfterAQuietMomentIsHeardFromItsFirstNote)
{
    ASSERT_TRUE(QFile::exists(PlayerOnSynth::SoundFont)) << "scripts/install-deps.sh installs it";
    PulseAudioServer server;
    if (!server.running())
        GTEST_SKIP() << "no private PulseAudio server could start: "
                     << server.error().toStdString();
    SinkRecording recording(server);
    ASSERT_TRUE(recording.start(true)) << recording.error().toStdString();
    ProgramOnSink rig;
    rig.start({rig.home.writeFile("songs/five notes.mid", fiveOrganNotes()),
               rig.home.writeFile("songs/after.mid", fiveOrganNotes())});
    // Quiet: the synthesizer's stream closes after two seconds of it.
    runFor(6000, recording);
    const qint64 from = recording.poll();
    rig.program->core().ExecuteShortcut('N');
    expectEveryNoteHeardWholeAtItsTime(recording, from);
}
