// The built-in synthesizer plays a held A4 into the private server's null sink; a capture
// records the sink's monitor, the default source, through the desktop's sound input.
#include "capturesound/CaptureSoundServer.h"
#include "capturesound/HeldNote.h"
#include "platform/capture/MicrophoneSource.h"
#include "platform/capture/QtCameraBackend.h"
#include "platform/capture/TestPatternBackend.h"
#include "platform/capture/WaveFormatAudio.h"
#include "platform/engine/MidiOutApi.h"
#include "recording/CaptureBackendFactory.h"
#include "recording/VidCap.h"
#include "support/KaraokeSong.h"
#include "support/PlayerOnSynth.h"
#include "support/RiffReader.h"
#include "support/TempAppHome.h"
#include "support/ToneAnalysis.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

TEST(MicrophoneCapture, TheDefaultSourceIsRecordedIntoTheCaptureFile)
{
    PulseAudioServer *server = captureSoundServer();
    if (!server || !server->running())
        GTEST_SKIP() << "no private PulseAudio server could start: "
                     << (server ? server->error().toStdString() : std::string());
    ASSERT_TRUE(QFile::exists(PlayerOnSynth::SoundFont)) << "scripts/install-deps.sh installs it";
    ASSERT_TRUE(HasSoundInput());
    ASSERT_NE(dynamic_cast<MicrophoneSource *>(CaptureSoundSource({}, true).get()), nullptr);

    TempAppHome home;
    const QString song = home.writeFile("held A4.kar", heldA4().toBytes());
    PlayerOnSynth synth;
    playUntilHeard(synth, song);
    if (HasFatalFailure())
        return;

    SteadyClock clock;
    VidCap cap(std::make_unique<TestPatternBackend>(clock,
                                                    [](const CaptureSetup &setup) {
                                                        return CaptureSoundSource(setup,
                                                                                  HasSoundInput());
                                                    }),
               home.root() + "/CAPTURE.AVI");
    cap.Create(0);
    ASSERT_TRUE(cap.SetAudioFormat(WaveFormat::pcm(22050, 16, 2)));
    std::vector<int> errors;
    cap.OnError([&](int id, const QString &) { errors.push_back(id); });
    ASSERT_TRUE(cap.CaptureSequence(QString()));
    runEventsFor(1500);
    // A loaded machine's sound input may take longer to deliver its first second.
    const QDeadlineTimer delivered(15000);
    CaptureStatus status;
    while (cap.GetStatus(status) && status.currentWaveSamples < 22050 && !delivered.hasExpired())
        runEventsFor(100);
    cap.CaptureStop();
    runEventsFor(50);
    EXPECT_TRUE(errors.empty());

    const AviContents avi = readAvi(RiffFile::read(cap.CaptureFile()));
    const AviStream *sound = avi.stream("auds");
    ASSERT_NE(sound, nullptr);
    const AviStream *video = avi.stream("vids");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(sound->dataBytes,
              std::llround(double(video->chunks.size()) * 66667 * 22050 / 1e6) * 4)
        << "the sound lasts as long as the pictures";
    std::vector<float> left;
    for (const QByteArray &chunk : sound->chunks)
        for (int at = 0; at + 4 <= chunk.size(); at += 4)
            left.push_back(qFromLittleEndian<std::int16_t>(chunk.constData() + at) / 32768.0f);
    ASSERT_GT(left.size(), 22050u);
    // All of it: silence (a loaded machine's gaps, the padding of a late input at the end)
    // adds nothing to any frequency.
    const std::vector<float> &heard = left;
    EXPECT_GT(*std::max_element(heard.begin(), heard.end()), 0.01f) << "the note is heard";
    // The song holds only this note; a loaded machine's dropped blocks move the peak by a few
    // per cent.
    EXPECT_NEAR(strongestFrequency(heard, 22050, 300, 600), 440, 22);
}

// Here because listing the cameras also starts Qt's sound device watch, which must meet the
// private server.
TEST(QtCameraCapture, ListsAtMostNineCamerasAndConnectsNoneThatIsMissing)
{
    SteadyClock clock;
    VidCap cap(std::make_unique<QtCameraBackend>(clock, nullptr), "/nonexistent/CAPTURE.AVI");
    EXPECT_LE(cap.DriverCount(), 9);
    cap.Create(cap.DriverCount());
    EXPECT_EQ(cap.DriverIndex(), -1);
    EXPECT_EQ(cap.hWnd(), nullptr);
    if (cap.DriverCount() == 0) {
        cap.Create(0);
        EXPECT_EQ(cap.DriverIndex(), -1);
        EXPECT_FALSE(cap.CaptureSequence(QString()));
        EXPECT_FALSE(cap.SaveFrame("/nonexistent/x.bmp"));
    }
}
