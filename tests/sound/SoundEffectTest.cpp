// The sound-effects pad on the real sound-effect player, heard through the null sink of a
// private PulseAudio server. Qt Multimedia connects to the server once per process, so these
// tests have their executable and their server to themselves.

#include "mixer/MixerFixture.h"

#include "core/MessageNumbers.h"
#include "mixer/soundpad/SoundEffectPlayer.h"
#include "mixer/soundpad/frmWaveSound.h"
#include "support/PulseAudioServer.h"
#include "support/SinkRecording.h"
#include "support/WavWriter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Peak sample value below which a stretch of recording counts as silence.
constexpr int Silent = 150; // about -47 dBFS

class SoundEffects : public ::testing::Test {
protected:
    // One server is made before the suite's first test, shared by every test and removed after the
    // last.
    static void SetUpTestSuite() { server = std::make_unique<PulseAudioServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running without a server.
        if (!server->running())
            GTEST_SKIP() << "no private PulseAudio server could start: "
                         << server->error().toStdString();
        InitLanguages();
        useLanguageCatalogue(0);
        // Status-bar messages land in the fixture's FakeFrame; TearDown clears the pointer before
        // the frame is destroyed with the fixture.
        neighbours().frame = &frame;
    }
    void TearDown() override { neighbours().frame = nullptr; }

    // Opens the pad, presses Enter on `name` and returns once the pad has closed.
    void playFromPad(const QString &name)
    {
        frmWaveSound pad;
        // A zero-delay timer fires only once exec has started the pad's modal loop, so the key
        // press reaches a shown pad.
        QTimer::singleShot(0, [&] {
            const auto found = pad.filWave()->findItems(name, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            pad.filWave()->setCurrentItem(found.first());
            QTest::keyClick(pad.filWave(), Qt::Key_Return);
        });
        // Blocks until Enter has closed the pad.
        pad.exec();
        EXPECT_FALSE(pad.isVisible());
    }

    static std::unique_ptr<PulseAudioServer> server;
    TempAppHome home;
    FakeFrame frame;
};

std::unique_ptr<PulseAudioServer> SoundEffects::server;

} // namespace

TEST_F(SoundEffects, AToneChosenOnThePadIsHeardAfterThePadHasClosed)
{
    home.writeFile("WAV/tone.wav", WavWriter::tone(440, 1000));
    SinkRecording recording(*server);
    ASSERT_TRUE(recording.start()) << recording.error().toStdString();
    // The sample count so far, so the pad's sound is looked for only after this point.
    const qint64 before = recording.poll();

    playFromPad("tone.wav");
    const QDeadlineTimer deadline(10000);
    // Polls until a peak of at least Silent appears or ten seconds pass.
    while (!deadline.hasExpired() && recording.peak(before, recording.poll()) < Silent)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    recording.stop();
    EXPECT_GE(recording.peak(before, qint64(recording.samples().size())), Silent)
        << "the tone was never heard";
    // Status panel 2 stays empty when the tone plays.
    EXPECT_TRUE(frame.panels.value(2).isEmpty());
}

TEST_F(SoundEffects, AFileThatCannotBePlayedIsNamedInTheStatusBar)
{
    // Text in place of wave data, which the player cannot play.
    home.writeFile("WAV/bad.wav", "This is text, not a sound.\n");
    playFromPad("bad.wav");
    const QDeadlineTimer deadline(10000);
    // The failure notice comes after the pad has closed, so the event loop runs until panel 2
    // shows something.
    while (!deadline.hasExpired() && frame.panels.value(2).isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(frame.panels.value(2),
              GetMessageText(MessageNumber::SoundEffectNotPlayed).arg("bad.wav"));
}
