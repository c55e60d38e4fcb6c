#include "recording/CaptureRig.h"
#include "support/ToneAnalysis.h"

#include <QFileInfo>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// The bar colours at the middle of each bar, a quarter down the picture.
void expectBars(const QImage &image)
{
    const auto &colours = TestPatternBackend::barColours();
    for (int i = 0; i < colours.size(); ++i) {
        const int x = image.width() * (2 * i + 1) / (2 * int(colours.size()));
        const QRgb got = image.pixel(x, image.height() / 4);
        const QRgb want = colours[i];
        EXPECT_NEAR(qRed(got), qRed(want), 8) << "bar " << i;
        EXPECT_NEAR(qGreen(got), qGreen(want), 8) << "bar " << i;
        EXPECT_NEAR(qBlue(got), qBlue(want), 8) << "bar " << i;
    }
}

} // namespace

TEST(CaptureRunTest, FileAllocReservesTheWorkFile)
{
    CaptureRig rig;
    EXPECT_TRUE(rig.cap->FileAlloc(10'000'000));
    EXPECT_EQ(QFileInfo(rig.workFile()).size(), 10'000'000);
    rig.cap->setCaptureFile(rig.path("missing/Work.AVI"));
    EXPECT_FALSE(rig.cap->FileAlloc(1000));
}

TEST(CaptureRunTest, TwoSecondsMakeAnMjpegAndPcmAviInStep)
{
    CaptureRig rig;
    ASSERT_TRUE(rig.cap->FileAlloc(10'000'000));
    rig.captureFor(2000);
    EXPECT_TRUE(rig.cap->CapturingNow());
    EXPECT_TRUE(rig.cap->CaptureStop());
    EXPECT_FALSE(rig.cap->CapturingNow());
    rig.deliver();

    const AviContents avi = rig.readWorkFile();
    ASSERT_EQ(avi.streams.size(), 2u);
    const AviStream *video = avi.stream("vids");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->handler, "MJPG");
    EXPECT_EQ(video->width, 160);
    EXPECT_EQ(video->height, 120);
    ASSERT_EQ(video->chunks.size(), 30u);
    for (const QByteArray &jpeg : video->chunks)
        expectBars(QImage::fromData(jpeg, "JPG"));
    const AviStream *sound = avi.stream("auds");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->formatTag, 1);
    EXPECT_EQ(sound->rate, 22050);
    EXPECT_EQ(sound->bits, 16);
    EXPECT_EQ(sound->channels, 2);
    EXPECT_EQ(sound->dataBytes, 176'400);
    EXPECT_EQ(avi.indexEntries, avi.moviChunks);

    ASSERT_GE(rig.statuses.size(), 4u);
    EXPECT_EQ(rig.statuses.front(), 300);
    EXPECT_EQ(std::count(rig.statuses.begin(), rig.statuses.end(), 510), 2);
    EXPECT_EQ(rig.statuses[rig.statuses.size() - 2], 511);
    EXPECT_EQ(rig.statuses.back(), 301);
    EXPECT_TRUE(rig.errors.empty());
    EXPECT_EQ(rig.yields, 30);
    ASSERT_EQ(rig.streamed.size(), 30u);
    EXPECT_EQ(rig.streamed.back(), std::make_pair(40, std::int64_t(1933)));

    QProcess discoverer;
    discoverer.start("gst-discoverer-1.0", {"-v", rig.workFile()});
    if (!discoverer.waitForFinished(30000))
        GTEST_SKIP() << "gst-discoverer-1.0 is not available";
    const QString report = QString::fromUtf8(discoverer.readAllStandardOutput());
    EXPECT_TRUE(report.contains("image/jpeg")) << report.toStdString();
    EXPECT_TRUE(report.contains("Width: 160")) << report.toStdString();
    EXPECT_TRUE(report.contains("Height: 120")) << report.toStdString();
    EXPECT_TRUE(report.contains("audio/x-raw")) << report.toStdString();
    EXPECT_TRUE(report.contains("Duration: 0:00:02.0")) << report.toStdString();
}
