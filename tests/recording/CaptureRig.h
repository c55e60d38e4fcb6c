/*
 * Builds one ready VidCap for the recording tests over a test-pattern backend and a virtual clock,
 * and logs every status, error, yield and streamed frame it reports. Time moves only when a test
 * advances the clock, and the callbacks are posted, so a test must call deliver before checking
 * the logged vectors. captureFor starts a capture and advances the clock. readWorkFile then parses
 * the result and checks its RIFF size.
 */
#pragma once

#include "platform/capture/TestPatternBackend.h"
#include "platform/queue/VirtualClock.h"
#include "recording/VidCap.h"
#include "support/RiffReader.h"
#include "support/ToneSource.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

// A capture object over the test pattern on a virtual clock, with the test tone as its
// sound, connected to driver 0 and logging every callback.
struct CaptureRig {
    // Declared first, so the clock and the temporary folder outlive cap, whose backend and tone
    // use the clock.
    VirtualClock clock;
    QTemporaryDir dir;
    TestPatternBackend *backend = nullptr;
    std::unique_ptr<VidCap> cap;
    std::vector<int> statuses;
    std::vector<int> errors;
    int yields = 0;
    std::vector<std::pair<int, std::int64_t>> streamed; // format size, time of each frame
    QImage lastStreamed;

    explicit CaptureRig(TestPatternBackend::Config config = {}, bool withSound = true)
    {
        // Left empty when withSound is false, so the backend gets no sound source.
        FrameCaptureBackend::SoundSourceFactory sound;
        if (withSound)
            sound = [this](const CaptureSetup &) { return std::make_unique<ToneSource>(clock); };
        auto owned = std::make_unique<TestPatternBackend>(clock, sound, std::move(config));
        // Kept before ownership moves into cap, so it is valid only while cap lives; a test that
        // resets cap must not use it afterwards.
        backend = owned.get();
        cap = std::make_unique<VidCap>(std::move(owned), path("CAPTURE.AVI"));
        cap->Create(0);
        cap->setCaptureFile(path("Work.AVI"));
        // At 22050 Hz, 16 bit and stereo, a second of sound is 88,200 bytes, which the sound sizes
        // in the tests rely on.
        cap->SetAudioFormat(WaveFormat::pcm(22050, 16, 2));
        cap->OnStatus([this](int id, const QString &) { statuses.push_back(id); });
        cap->OnError([this](int id, const QString &) { errors.push_back(id); });
        cap->OnYield([this] { ++yields; });
        cap->OnVideoStream([this](const QImage &frame, int formatSize, std::int64_t timeMs) {
            streamed.emplace_back(formatSize, timeMs);
            lastStreamed = frame;
        });
    }

    QString path(const QString &name) const { return dir.path() + "/" + name; }
    QString workFile() const { return cap->CaptureFile(); }
    // Lets the posted callbacks run.
    void deliver()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    void captureFor(int ms)
    {
        EXPECT_TRUE(cap->CaptureSequence(QString()));
        clock.advanceByMs(ms);
    }
    AviContents readWorkFile(RiffFile *riffOut = nullptr) const
    {
        RiffFile riff = RiffFile::read(workFile());
        EXPECT_TRUE(riff.ok) << riff.error.toStdString();
        // The RIFF size field leaves out the 8-byte chunk header, so a complete file is exactly 8
        // bytes longer.
        EXPECT_EQ(riff.fileSize, std::int64_t(riff.riffSize) + 8);
        AviContents avi = readAvi(riff);
        if (riffOut)
            *riffOut = riff;
        return avi;
    }
};
