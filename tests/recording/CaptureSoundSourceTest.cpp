/*
 * Checks which sound a capture records when there is no sound input. With the built-in synthesizer
 * open, CaptureSoundSource gives a synthesizer source, and a two-second capture records a note
 * played half a second in. With an external MIDI port there is no source. The note is checked by
 * its loudness before and after it starts and by its strongest frequency.
 */
#include "platform/capture/SynthesizerSource.h"
#include "platform/capture/TestPatternBackend.h"
#include "platform/engine/MidiOutApi.h"
#include "recording/CaptureBackendFactory.h"
#include "recording/VidCap.h"
#include "support/EngineHarness.h"
#include "support/RiffReader.h"
#include "support/SilentSynthHarness.h"
#include "support/ToneAnalysis.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Each stereo 16-bit frame is 4 bytes. The first 2 are the left sample, which dividing by 32768
// scales into -1 up to just under 1.
std::vector<float> leftChannel(const std::vector<QByteArray> &chunks)
{
    std::vector<float> out;
    for (const QByteArray &chunk : chunks)
        for (int at = 0; at + 4 <= chunk.size(); at += 4)
            out.push_back(qFromLittleEndian<std::int16_t>(chunk.constData() + at) / 32768.0f);
    return out;
}

} // namespace

TEST(CaptureSoundSourceTest, WithoutSoundInputTheSynthesizerIsRecorded)
{
    ASSERT_TRUE(QFile::exists(TimGM6mb)) << "scripts/install-deps.sh installs it";
    SilentSynthHarness synth;
    ASSERT_NE(mMidiOutInit(-1, 0, 0, 0, 1, nullptr), 0);
    ASSERT_NE(mMidiOutOpen(-1), 0);
    // A MIDI program change to 73 at time 0, then note 69, which is A at 440 Hz, switched on at
    // 500 ms.
    EngineHarness::queue(0, 0xC0, 73, 0); // flute
    EngineHarness::queue(500, 0x90, 69, 110);
    ASSERT_NE(dynamic_cast<SynthesizerSource *>(CaptureSoundSource({}, false).get()), nullptr);

    QTemporaryDir dir;
    VidCap cap(std::make_unique<TestPatternBackend>(
                   synth.clock,
                   [](const CaptureSetup &setup) { return CaptureSoundSource(setup, false); }),
               dir.path() + "/CAPTURE.AVI");
    cap.Create(0);
    ASSERT_TRUE(cap.HasAudioHardware());
    ASSERT_TRUE(cap.SetAudioFormat(WaveFormat::pcm(22050, 16, 2)));
    mMidiOutStart(0, 0, 0, 0);
    ASSERT_TRUE(cap.CaptureSequence(QString()));
    // The clock moves in 10 ms steps up to 2 s.
    for (int ms = 10; ms <= 2000; ms += 10)
        synth.clock.advanceToMs(ms);
    cap.CaptureStop();

    const AviContents avi = readAvi(RiffFile::read(cap.CaptureFile()));
    const AviStream *sound = avi.stream("auds");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->dataBytes, 176'400);
    const std::vector<float> left = leftChannel(sound->chunks);
    // 22050 frames per second × 2 s = 44,100 left samples.
    ASSERT_EQ(left.size(), 44'100u);
    const int noteAt = 22050 / 2;
    float before = 0;
    // The quiet check stops 1024 samples before the note, and the note window below starts 2048
    // samples after it, which leaves room for the onset.
    for (int i = 0; i < noteAt - 1024; ++i)
        before = std::max(before, std::fabs(left[i]));
    EXPECT_LT(before, 1e-4f) << "silent before the note";
    const std::vector<float> note(left.begin() + noteAt + 2048, left.end());
    EXPECT_GT(*std::max_element(note.begin(), note.end()), 0.01f) << "the note is heard";
    // The strongest frequency between 300 and 600 Hz must be 440 Hz, within 9 Hz.
    EXPECT_NEAR(strongestFrequency(note, 22050, 300, 600), 440, 9);
}

TEST(CaptureSoundSourceTest, AnExternalPortHasNoSynthesizerSound)
{
    EngineHarness h(1);
    ASSERT_NE(mMidiOutInit(-1, 0, 0, 0, 1, nullptr), 0);
    ASSERT_NE(mMidiOutOpen(0), 0);
    SynthAudioTap tap;
    EXPECT_EQ(mMidiOutAudioTap(&tap), 0);
    // Here the port opened is 0 instead of the -1 used above, and no source is returned.
    EXPECT_EQ(CaptureSoundSource({}, false), nullptr);
}
