// The recorder records the private server's default source, where the built-in
// synthesizer plays a held A4, and saves it at once into the personal folder.
#include "capturesound/CaptureSoundServer.h"
#include "capturesound/HeldNote.h"
#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/SharedState.h"
#include "library/FakeLibraryDialogs.h"
#include "platform/capture/MicrophoneSource.h"
#include "platform/capture/WaveFormatAudio.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/media/WaveAudioDevice.h"
#include "playback/timers/QtTimerHost.h"
#include "recording/CaptureBackendFactory.h"
#include "recording/Recorder.h"
#include "support/FakeBeeper.h"
#include "support/FakeCoreServices.h"
#include "support/FakeMessageBoxes.h"
#include "support/KaraokeSong.h"
#include "support/PlayerOnSynth.h"
#include "support/TempAppHome.h"
#include "support/ToneAnalysis.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

TEST(RecorderSound, TheSoundInputIsSavedAsAWavOfTheSungNote)
{
    PulseAudioServer *server = captureSoundServer();
    if (!server || !server->running())
        GTEST_SKIP() << "no private PulseAudio server could start";
    ASSERT_TRUE(QFile::exists(PlayerOnSynth::SoundFont));
    ASSERT_TRUE(HasSoundInput());

    TempAppHome home;
    const QString song = home.writeFile("held A4.kar", heldA4().toBytes());
    PlayerOnSynth synth;
    playUntilHeard(synth, song);
    if (HasFatalFailure())
        return;

    FakeMessageBoxes boxes;
    FakeBeeper beeper;
    FakeLibraryDialogs dialogs;
    FakeCoreServices core;
    QtTimerHost timers;
    SteadyClock clock;
    Settings settings;
    settings.capture.CapSave = 3;
    RecordingState state;
    const QString personal = home.appFolder() + "Audio-Video/";
    sharedState().library.PersonalFolder = personal;
    WaveAudioDevice audio([] { return CaptureSoundSource({}, HasSoundInput()); },
                          home.appFolder() + "Service");
    Recorder recorder({timers,
                       clock,
                       settings.capture,
                       settings.display,
                       state,
                       audio,
                       dialogs,
                       core,
                       {},
                       nullptr,
                       {},
                       [] { return QDateTime(QDate(2004, 5, 19), QTime(14, 30, 5)); }});
    recorder.Form_Load();
    recorder.setTicked(Recorder::Control::chkAudio, true);
    // Records 1.5 s of events from the private server's default source, where the held note plays,
    // then stops.
    recorder.cmdRec_Click();
    ASSERT_TRUE(state.Recording) << recorder.statusText().toStdString();
    runEventsFor(1500);
    recorder.cmdStop_Click();

    // The clock lambda given to the recorder fixes this name, so the path can be built before the
    // file exists.
    const QString file = personal + "KV_2004_05_19_143005.WAV";
    // The status line is catalogue message 1339 followed by the saved file's path.
    EXPECT_EQ(recorder.statusText(), GetMessageText(1339) + file);
    // Save stays disabled because the recording was already saved when it stopped.
    EXPECT_FALSE(recorder.isEnabled(Recorder::Control::cmdSave));
    QFile wav(file);
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    const QByteArray bytes = wav.readAll();
    ASSERT_TRUE(bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE");
    // Searches for the "fmt " chunk instead of assuming offset 12, so any chunk placed before it
    // is tolerated.
    const int fmt = bytes.indexOf("fmt ");
    ASSERT_GT(fmt, 0);
    // Field offsets past the chunk id and size: +8 format (1 is PCM), +10 channels, +12 sample
    // rate, +22 bits per sample; these must match the 22050 Hz, 16-bit stereo capture.
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + fmt + 8), 1);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + fmt + 10), 2);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + fmt + 12), 22050u);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + fmt + 22), 16);
    const int data = bytes.indexOf("data");
    ASSERT_GT(data, 0);
    // The data chunk's size field follows its id; the samples start 8 bytes past the id.
    const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + data + 4);
    EXPECT_GT(size, 0u);
    // Each stereo frame is two 16-bit samples, 4 bytes, so a partial frame would break this.
    EXPECT_EQ(size % 4, 0u);
    std::vector<float> left;
    // Takes the left sample of each frame; the second bound stops at the file's end if the size
    // field claims more than was written.
    for (quint32 at = 0; at + 4 <= size && data + 8 + at + 4 <= quint32(bytes.size()); at += 4)
        left.push_back(qFromLittleEndian<qint16>(bytes.constData() + data + 8 + at) / 32768.0f);
    // Key 69 is A4 at 440 Hz; the 300–600 Hz search band excludes harmonics and low hum.
    EXPECT_NEAR(strongestFrequency(left, 22050, 300, 600), 440, 9);
}
