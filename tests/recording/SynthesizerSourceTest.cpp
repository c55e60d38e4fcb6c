/*
 * Checks that SynthesizerSource turns float stereo sound rendered at 44100 Hz into PCM of the
 * format passed to start. The constructor's hook receives the SynthAudioTap to install, and the
 * test keeps that pointer so it can render tones through it. Converted blocks reach the callback
 * given to start, which collects the bytes and the frame counts. The test renders, pulls, renders
 * again and stops, then checks the frame total, the byte size and that the strongest frequency is
 * still 440 Hz.
 */
#include "platform/capture/SynthesizerSource.h"
#include "support/ToneAnalysis.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Renders `seconds` of a 440 Hz tone at 44100 Hz into the tap, in blocks of 256 frames.
void renderTone(SynthAudioTap &tap, double seconds)
{
    std::vector<float> left(256), right(256);
    // For 0.5 s this is 22050 frames, but the loop writes whole 256-frame blocks: 87 blocks, or
    // 22272 frames. The two renders in the test therefore give the 44544 frames expected later.
    const int total = int(seconds * 44100);
    for (int done = 0; done < total; done += 256) {
        for (int i = 0; i < 256; ++i)
            left[i] = right[i] = 0.5f * float(std::sin(2 * M_PI * 440 * (done + i) / 44100));
        tap.rendered(left.data(), right.data(), 256, 44100);
    }
}

std::vector<float> firstChannel(const QByteArray &pcm, const WaveFormat &f)
{
    std::vector<float> out;
    // The loop steps by a whole frame and reads only its first sample, so a trailing partial frame
    // is dropped.
    for (int at = 0; at + f.blockAlign <= pcm.size(); at += f.blockAlign)
        out.push_back(f.bitsPerSample == 8
                          ? (std::uint8_t(pcm[at]) - 128) / 128.0f
                          : qFromLittleEndian<std::int16_t>(pcm.constData() + at) / 32768.0f);
    return out;
}

} // namespace

TEST(SynthesizerSourceTest, ConvertsTheRenderedSoundToTheChosenFormat)
{
    for (const WaveFormat &format : {WaveFormat::pcm(22050, 16, 2), WaveFormat::pcm(8000, 8, 1),
                                     WaveFormat::pcm(48000, 16, 1)}) {
        SynthAudioTap *installed = nullptr;
        SynthesizerSource source([&](SynthAudioTap *tap) {
            installed = tap;
            return true;
        });
        QByteArray pcm;
        int frames = 0;
        ASSERT_TRUE(source.start(format, [&](const QByteArray &block, int n) {
            pcm += block;
            frames += n;
        }));
        ASSERT_NE(installed, nullptr);
        renderTone(*installed, 0.5);
        source.pull();
        renderTone(*installed, 0.5);
        source.stop();
        EXPECT_EQ(installed, nullptr) << "stop removes the tap";
        EXPECT_EQ(pcm.size(), frames * format.blockAlign);
        // This is 44544 source frames resampled to the target rate, with a tolerance of 2. For
        // example, at 8000 Hz: 8000 × 44544 / 44100 = 8080.
        EXPECT_NEAR(frames, int(std::int64_t(format.samplesPerSec) * 44544 / 44100), 2)
            << format.samplesPerSec;
        const auto samples = firstChannel(pcm, format);
        // The peak is searched for only between 300 and 600 Hz.
        EXPECT_NEAR(strongestFrequency(samples, int(format.samplesPerSec), 300, 600), 440, 9);
    }
}

TEST(SynthesizerSourceTest, RefusesWithoutTheSynthesizerOrWithAnUnusableFormat)
{
    // A hook that returns false stands for the synthesizer being absent, so start must fail.
    SynthesizerSource notSynth([](SynthAudioTap *) { return false; });
    EXPECT_FALSE(notSynth.start(WaveFormat::pcm(22050, 16, 2), {}));
    SynthesizerSource synth([](SynthAudioTap *) { return true; });
    // The hook succeeds here; 24 bits per sample is the format start refuses.
    EXPECT_FALSE(synth.start(WaveFormat::pcm(22050, 24, 2), {}));
}
