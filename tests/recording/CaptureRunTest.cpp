/*
 * Runs whole captures on the rig and checks what reaches the work file and the callbacks: streams,
 * frame counts, statuses, errors, and whether the file is valid after each way a capture can end.
 * The test pattern gives 15 frames per second of virtual time, at 0, 66.7 ms, 133.3 ms and on, and
 * the sound adds 88.2 bytes per millisecond. Most tests keep the same order: start, advance the
 * clock, end, deliver the posted callbacks, then read the file. The later tests cover photos,
 * copies, info chunks, the preview window, the compression dialog and the choice of backend.
 */
#include "recording/CaptureBackendFactory.h"
#include "recording/CaptureRig.h"
#include "support/ToneAnalysis.h"

#include <QDeadlineTimer>
#include <QDir>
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
        // The middle of bar i lies at width × (2i + 1) / (2n). With eight bars on 160 pixels, that
        // is x = 10 for the first bar and x = 150 for the last.
        const int x = image.width() * (2 * i + 1) / (2 * int(colours.size()));
        const QRgb got = image.pixel(x, image.height() / 4);
        const QRgb want = colours[i];
        // A tolerance of 8 per channel allows for the loss from JPEG and scaling.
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
    // The file is grown to exactly the requested size before any capture.
    EXPECT_EQ(QFileInfo(rig.workFile()).size(), 10'000'000);
    rig.cap->setCaptureFile(rig.path("missing/Work.AVI"));
    // In a folder that does not exist, allocation fails.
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
    // 2000 ms at 15 frames per second gives 30 frames.
    ASSERT_EQ(video->chunks.size(), 30u);
    for (const QByteArray &jpeg : video->chunks)
        expectBars(QImage::fromData(jpeg, "JPG"));
    const AviStream *sound = avi.stream("auds");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->formatTag, 1);
    EXPECT_EQ(sound->rate, 22050);
    EXPECT_EQ(sound->bits, 16);
    EXPECT_EQ(sound->channels, 2);
    // 22050 samples × 2 channels × 2 bytes × 2 s = 176,400 bytes.
    EXPECT_EQ(sound->dataBytes, 176'400);
    // Every chunk of the movie list has an index entry.
    EXPECT_EQ(avi.indexEntries, avi.moviChunks);

    ASSERT_GE(rig.statuses.size(), 4u);
    EXPECT_EQ(rig.statuses.front(), 300);
    EXPECT_EQ(std::count(rig.statuses.begin(), rig.statuses.end(), 510), 2);
    EXPECT_EQ(rig.statuses[rig.statuses.size() - 2], 511);
    EXPECT_EQ(rig.statuses.back(), 301);
    EXPECT_TRUE(rig.errors.empty());
    // One yield for each frame written to the file; the no-file test below sees none.
    EXPECT_EQ(rig.yields, 30);
    ASSERT_EQ(rig.streamed.size(), 30u);
    // The last frame is the 30th, at 29 × 2000 / 30 = 1933 ms, and 40 is the size of its format
    // without a palette.
    EXPECT_EQ(rig.streamed.back(), std::make_pair(40, std::int64_t(1933)));

    QProcess discoverer;
    discoverer.start("gst-discoverer-1.0", {"-v", rig.workFile()});
    // waitForFinished also returns false when the program cannot be started, so a missing tool
    // skips the rest of the test instead of failing it.
    if (!discoverer.waitForFinished(30000))
        GTEST_SKIP() << "gst-discoverer-1.0 is not available";
    const QString report = QString::fromUtf8(discoverer.readAllStandardOutput());
    EXPECT_TRUE(report.contains("image/jpeg")) << report.toStdString();
    EXPECT_TRUE(report.contains("Width: 160")) << report.toStdString();
    EXPECT_TRUE(report.contains("Height: 120")) << report.toStdString();
    EXPECT_TRUE(report.contains("audio/x-raw")) << report.toStdString();
    // A prefix match, so any duration from 2.0 s up to just under 2.1 s passes.
    EXPECT_TRUE(report.contains("Duration: 0:00:02.0")) << report.toStdString();
}

TEST(CaptureRunTest, TheTimeLimitEndsTheCaptureWithItsSummary)
{
    CaptureRig rig;
    rig.cap->LimitEnabled = true;
    // A one-second limit: the clock runs 1500 ms, but only 15 frames and 88,200 sound bytes are
    // kept.
    rig.cap->TimeLimit = 1;
    rig.captureFor(1500);
    rig.deliver();
    EXPECT_FALSE(rig.cap->CapturingNow());
    ASSERT_GE(rig.statuses.size(), 2u);
    EXPECT_EQ(rig.statuses[rig.statuses.size() - 2], 511);
    EXPECT_EQ(rig.statuses.back(), 301);
    const AviContents avi = rig.readWorkFile();
    ASSERT_NE(avi.stream("vids"), nullptr);
    EXPECT_EQ(avi.stream("vids")->chunks.size(), 15u);
    ASSERT_NE(avi.stream("auds"), nullptr);
    EXPECT_EQ(avi.stream("auds")->dataBytes, 88'200);
}

TEST(CaptureRunTest, EndsLeaveAValidFile)
{
    struct Case {
        const char *name;
        bool sound;
        std::function<void(CaptureRig &)> end;
        std::vector<int> lastStatuses; // the statuses after the last 510
        // Whether exactly one 511 or 512 appears. A stop without sound gives 512, and an abort
        // gives neither.
        bool summary;
        // 500 ms holds the frames at 0 to 466.7 ms, which makes 8.
        size_t frames;
        bool soundStream;
    };
    const std::vector<Case> cases = {
        {"abort at 0.5 s",
         true,
         [](CaptureRig &r) { r.cap->CaptureAbort(); },
         {301},
         false,
         8,
         true},
        {"stop without sound",
         false,
         [](CaptureRig &r) { r.cap->CaptureStop(); },
         {512, 301},
         true,
         8,
         false},
        {"release while capturing", true, [](CaptureRig &r) { r.cap.reset(); }, {}, false, 8, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestPatternBackend::Config config;
        CaptureRig rig(config, c.sound);
        // Follows the rig's sound setting, so the capture without a source asks for no sound
        // stream.
        rig.cap->CaptureAudio = c.sound;
        const QString file = rig.workFile();
        rig.captureFor(500);
        c.end(rig);
        rig.deliver();
        // Once cap has been released no status is checked, but the file must still be complete.
        if (rig.cap) {
            // The last statuses, as many as the case lists; an empty list compares as empty.
            const std::vector<int> tail(rig.statuses.end() - std::ptrdiff_t(c.lastStatuses.size()),
                                        rig.statuses.end());
            EXPECT_EQ(tail, c.lastStatuses);
            EXPECT_EQ(std::count(rig.statuses.begin(), rig.statuses.end(), 511) +
                          std::count(rig.statuses.begin(), rig.statuses.end(), 512),
                      c.summary ? 1 : 0);
        }
        RiffFile riff = RiffFile::read(file);
        ASSERT_TRUE(riff.ok) << riff.error.toStdString();
        EXPECT_EQ(riff.fileSize, std::int64_t(riff.riffSize) + 8);
        const AviContents avi = readAvi(riff);
        ASSERT_NE(avi.stream("vids"), nullptr);
        EXPECT_EQ(avi.stream("vids")->chunks.size(), c.frames);
        EXPECT_EQ(avi.stream("auds") != nullptr, c.soundStream);
        EXPECT_EQ(avi.indexEntries, avi.moviChunks);
    }
}

TEST(CaptureRunTest, ErrorsEndTheCaptureWithTheirNumber)
{
    {
        SCOPED_TRACE("camera lost");
        CaptureRig rig;
        rig.captureFor(500);
        rig.backend->loseCamera();
        rig.clock.advanceByMs(200);
        rig.deliver();
        // Exactly one error, and it ends the capture.
        EXPECT_EQ(rig.errors, std::vector<int>{2562});
        EXPECT_EQ(rig.statuses.back(), 301);
        EXPECT_FALSE(rig.cap->CapturingNow());
        // No frame is added after the loss: the 8 frames are those of the first 500 ms.
        EXPECT_EQ(rig.readWorkFile().stream("vids")->chunks.size(), 8u);
    }
    {
        SCOPED_TRACE("file in a missing folder");
        CaptureRig rig;
        const QString file = rig.path("missing/Work.AVI");
        // The name is given here. A folder that does not exist fails with 2563 and leaves no file.
        rig.cap->CaptureSequence(file);
        rig.clock.advanceByMs(500);
        rig.deliver();
        EXPECT_EQ(rig.errors, std::vector<int>{2563});
        EXPECT_FALSE(rig.cap->CapturingNow());
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    {
        SCOPED_TRACE("disk full");
        CaptureRig rig;
        // Writes to /dev/full fail for lack of room, so the capture must end on its own with 2563.
        rig.cap->CaptureSequence("/dev/full");
        rig.clock.advanceByMs(2000);
        // Up to 100 more steps of 100 ms, stopping as soon as the capture ends, so a slow failure
        // is still found without an endless loop.
        for (int i = 0; i < 100 && rig.cap->CapturingNow(); ++i)
            rig.clock.advanceByMs(100);
        rig.deliver();
        EXPECT_EQ(rig.errors, std::vector<int>{2563});
        EXPECT_FALSE(rig.cap->CapturingNow());
        EXPECT_EQ(rig.statuses.back(), 301);
    }
    {
        SCOPED_TRACE("sound source fails");
        VirtualClock clock;
        QTemporaryDir dir;
        // The local clock is captured by reference. It is declared before the backend and cap, so
        // it outlives them.
        auto backend = std::make_unique<TestPatternBackend>(clock, [&](const CaptureSetup &) {
            auto tone = std::make_unique<ToneSource>(clock);
            tone->failStart = true;
            return tone;
        });
        VidCap cap(std::move(backend), dir.path() + "/Work.AVI");
        cap.Create(0);
        std::vector<int> errors;
        cap.OnError([&](int id, const QString &) { errors.push_back(id); });
        // A sound source that fails to start makes the start itself fail, and its error arrives
        // once events are processed.
        EXPECT_FALSE(cap.CaptureSequence(QString()));
        QCoreApplication::processEvents();
        EXPECT_EQ(errors, std::vector<int>{2564});
    }
}

TEST(CaptureRunTest, WithoutAFileEveryFrameStillReachesTheStreamCallback)
{
    TestPatternBackend::Config config;
    config.palette = true;
    CaptureRig rig(config);
    // 1064 = 40 + 4 × 256: the 40 of the plain format plus a palette of 256 four-byte entries.
    EXPECT_EQ(rig.cap->videoFormat().formatSize, 1064);
    EXPECT_TRUE(rig.cap->CaptureSequenceNoFile());
    rig.clock.advanceByMs(1000);
    rig.cap->CaptureStop();
    rig.deliver();
    ASSERT_EQ(rig.streamed.size(), 15u);
    EXPECT_EQ(rig.streamed.front().first, 1064);
    // No file is written, so no yield is reported.
    EXPECT_EQ(rig.yields, 0);
    EXPECT_FALSE(QFileInfo::exists(rig.workFile()));
}

TEST(CaptureRunTest, CallbacksStillQueuedWhenTheNextCaptureStartsAreDropped)
{
    CaptureRig rig;
    // 300 ms gives 5 frames, at 0, 66.7, 133.3, 200 and 266.7 ms.
    rig.captureFor(300);
    rig.cap->CaptureStop();
    rig.captureFor(300); // nothing delivered in between
    rig.cap->CaptureStop();
    rig.deliver();
    // The first run's callbacks were still queued when the second run started, and they were
    // dropped. So only one 300 arrives, along with the second run's 5 yields.
    EXPECT_EQ(std::count(rig.statuses.begin(), rig.statuses.end(), 300), 1);
    EXPECT_EQ(rig.yields, 5);
}

TEST(CaptureFilesTest, PhotosAndCopiesAreCompleteOrAbsent)
{
    CaptureRig rig;
    rig.clock.advanceByMs(100);
    const QString photo = rig.path("x.bmp");
    ASSERT_TRUE(rig.cap->SaveFrame(photo));
    const QImage read(photo, "BMP");
    EXPECT_EQ(read.size(), QSize(160, 120));
    QFile bmp(photo);
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    // In a BMP file, offset 28 is the bits-per-pixel field of the info header, which follows the
    // 14-byte file header.
    EXPECT_EQ(qFromLittleEndian<std::uint16_t>(bmp.readAll().constData() + 28), 24) << "bits";
    {
        SCOPED_TRACE("photo");
        expectBars(read);
    }

    rig.captureFor(500);
    rig.cap->CaptureStop();
    const QString copy = rig.path("copy.avi");
    // The copy must match the work file byte for byte.
    ASSERT_TRUE(rig.cap->SaveCaptureAs(copy));
    QFile a(rig.workFile()), b(copy);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());

    EXPECT_FALSE(rig.cap->SaveFrame(rig.path("missing/x.bmp")));
    EXPECT_FALSE(rig.cap->SaveCaptureAs(rig.path("missing/copy.avi")));
    EXPECT_FALSE(QFileInfo::exists(rig.path("missing")));
    // The only files are the photo, the work file and the copy. A failed save leaves neither its
    // file nor a hidden temporary file, which QDir::Hidden would list.
    EXPECT_EQ(QDir(rig.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3)
        << "no temporary file is left";
}

TEST(CaptureFilesTest, InfoChunksGoIntoTheNextCaptureFile)
{
    CaptureRig rig;
    EXPECT_TRUE(rig.cap->SetInfoChunks());
    rig.captureFor(200);
    rig.cap->CaptureStop();
    RiffFile riff;
    rig.readWorkFile(&riff);
    const RiffChunk *info = riff.find("INFO");
    ASSERT_NE(info, nullptr);
    const RiffChunk *icop = info->find("ICOP");
    const RiffChunk *iart = info->find("IART");
    ASSERT_TRUE(icop && iart);
    // The given lengths count a terminating zero byte, so each stored string ends with one.
    EXPECT_EQ(icop->data, QByteArray("Zelvio AV", 10));
    EXPECT_EQ(iart->data, QByteArray("Guest", 6));

    rig.captureFor(200); // the chunks were for that file only
    rig.cap->CaptureStop();
    rig.readWorkFile(&riff);
    EXPECT_EQ(riff.find("ICOP"), nullptr);
}

TEST(CapturePreviewTest, TheWindowShowsTheNewestFrameInsideItsParent)
{
    CaptureRig rig;
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    rig.cap->setParent(&parent);
    rig.cap->setLeft(20);
    rig.cap->setTop(10);
    rig.cap->setPreviewRate(10);
    rig.cap->setPreview(true);
    // Create runs after the parent, position and preview are set, and the window's geometry below
    // reflects them.
    rig.cap->Create(0);
    QWidget *window = rig.cap->hWnd();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &parent);
    EXPECT_EQ(window->geometry(), QRect(20, 10, 160, 120));
    const QDeadlineTimer until(400);
    // Events run for 400 ms so the preview can draw frames before the window is grabbed.
    while (!until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    expectBars(window->grab().toImage());
}

TEST(CaptureFilesTest, TheCompressionDialogSetsTheJpegQuality)
{
    CaptureRig rig;
    std::vector<std::size_t> sizes;
    for (int quality : {85, 5}) {
        // Each round answers the dialog with its own quality. The dialog opens on 85 both times:
        // the first time as the starting value, the second time as the value just set.
        rig.backend->setQualityChooser([&](int current) {
            EXPECT_EQ(current, 85) << "the dialog opens on the quality in use";
            return std::optional<int>(quality);
        });
        rig.cap->DlgVideoCompression();
        EXPECT_EQ(rig.backend->jpegQuality(), quality);
        rig.captureFor(200);
        rig.cap->CaptureStop();
        sizes.push_back(rig.readWorkFile().stream("vids")->chunks.front().size());
    }
    // A lower quality gives a smaller first JPEG.
    EXPECT_LT(sizes[1], sizes[0]);
    // Returning no value stands for cancel.
    rig.backend->setQualityChooser([](int) { return std::nullopt; });
    rig.cap->DlgVideoCompression();
    EXPECT_EQ(rig.backend->jpegQuality(), 5) << "cancel keeps the quality";
}

TEST(CaptureBackendFactoryTest, TheEnvironmentSelectsTheTestPattern)
{
    // The variable is removed right after the backend is made, so it affects only this test.
    qputenv("ZELVIO_CAPTURE", "testpattern");
    VirtualClock clock;
    VidCap cap(MakeCaptureBackend(clock), "/nonexistent/CAPTURE.AVI");
    qunsetenv("ZELVIO_CAPTURE");
    ASSERT_EQ(cap.DriverCount(), 1);
    EXPECT_EQ(cap.DriverName(0), "Zelvio Test Pattern");
    cap.Create(0);
    EXPECT_EQ(cap.DriverIndex(), 0);
    EXPECT_EQ(cap.videoFormat().width, 160);
}

TEST(CaptureRunTest, InjectedErrorsAndStatusesReachTheCallbacksInOrder)
{
    CaptureRig rig;
    std::vector<QString> texts;
    // Replaces the rig's status callback so that the texts are logged as well, while the rig's
    // list is still filled.
    rig.cap->OnStatus([&](int id, const QString &text) {
        rig.statuses.push_back(id);
        texts.push_back(text);
    });
    // Statuses and errors keep their injection order, including a 0 status with an empty text.
    rig.backend->injectStatus(510, "one");
    rig.backend->injectError(2562, "gone");
    rig.backend->injectStatus(0, QString());
    EXPECT_TRUE(rig.statuses.empty()) << "callbacks run later, on the GUI thread";
    rig.deliver();
    EXPECT_EQ(rig.statuses, (std::vector<int>{510, 0}));
    EXPECT_EQ(texts, (std::vector<QString>{"one", QString()}));
    EXPECT_EQ(rig.errors, std::vector<int>{2562});
}
