/*
 * Tests VidCap against RecordingBackend, a fake that logs each driver call as a string and keeps
 * every CaptureSetup sent to it. Capture configures the fake before VidCap is built, so the
 * drivers and caps are in place from the start. It keeps a raw pointer to the fake after ownership
 * moves into VidCap. The tests cover default values, the driver list, the calls Create makes and
 * their order, reconnecting and failures, overlay, autosize, teardown on destruction, and writing
 * info chunks.
 */
#include "recording/VidCap.h"
#include "support/RecordingBackend.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct Capture {
    // Owned by cap after construction, so this pointer is valid only while cap lives.
    RecordingBackend *backend;
    std::unique_ptr<VidCap> cap;

    explicit Capture(std::function<void(RecordingBackend &)> configure = {})
    {
        auto owned = std::make_unique<RecordingBackend>();
        // The pointer is taken before the move, because owned is empty afterwards.
        backend = owned.get();
        if (configure)
            configure(*backend);
        cap = std::make_unique<VidCap>(std::move(owned), "/tmp/CAPTURE.AVI");
    }
};

} // namespace

TEST(VidCapDefaults, NewObjectHasTheDocumentedValues)
{
    Capture c;
    VidCap &cap = *c.cap;
    EXPECT_EQ(cap.DriverIndex(), -1);
    EXPECT_EQ(cap.Width(), 160);
    EXPECT_EQ(cap.Height(), 120);
    EXPECT_EQ(cap.PreviewRate(), 1);
    EXPECT_EQ(cap.FrameRate, 15);
    EXPECT_EQ(cap.IndexSize, 27000);
    EXPECT_EQ(cap.PercentDropForError, 100);
    EXPECT_TRUE(cap.CaptureAudio);
    EXPECT_TRUE(cap.Scale());
    EXPECT_FALSE(cap.AutoSize());
    EXPECT_EQ(cap.Caption(), "Zelvio Video Capture");

    // AutoSize and Scale exclude each other: setting one clears the other.
    cap.setAutoSize(true);
    EXPECT_FALSE(cap.Scale());
    cap.setScale(true);
    EXPECT_FALSE(cap.AutoSize());
}

TEST(VidCapDrivers, FailingIndexesAreSkippedAndTheListStaysDense)
{
    Capture c([](RecordingBackend &b) {
        b.drivers = {"Zero", "One", "Two", "Three"};
        // Index 1 fails, so the list closes up: dense index 1 is the backend's third driver, and
        // index 2 is its fourth.
        b.unlisted = {1};
    });
    EXPECT_EQ(c.cap->DriverCount(), 3);
    EXPECT_EQ(c.cap->DriverName(1), "Two");
    EXPECT_EQ(c.cap->DriverVersion(2), "v3");
}

TEST(VidCapDrivers, WithoutDriversCreateDoesNothing)
{
    Capture c([](RecordingBackend &b) { b.drivers.clear(); });
    EXPECT_EQ(c.cap->DriverCount(), 0);
    // Clearing the log discards calls made at construction. Create on an empty list must then make
    // no driver call at all.
    c.backend->log.clear();
    c.cap->Create(0);
    EXPECT_EQ(c.cap->DriverIndex(), -1);
    EXPECT_TRUE(c.backend->log.isEmpty());
    EXPECT_EQ(c.cap->hWnd(), nullptr);
}

TEST(VidCapCreate, ConnectsAndSendsTheSetup)
{
    Capture c;
    c.cap->setPreviewRate(3);
    // Preview rate 3 becomes an interval of 1000 / 3 = 333 ms in the log.
    c.cap->Create(0);
    EXPECT_EQ(c.backend->log,
              QStringList({"connect 0", "caps", "status", "video format", "preview interval 333",
                           "preview 0", "scale 1", "get setup", "set setup"}));
    ASSERT_EQ(c.backend->setups.size(), 1u);
    const CaptureSetup &s = c.backend->setups[0];
    // FrameRate 15 gives 1,000,000 / 15 = 66666.7, rounded to 66667 µs.
    EXPECT_EQ(s.microSecPerFrame, 66667u);
    EXPECT_EQ(s.numVideoRequested, 75u);
    EXPECT_EQ(s.numAudioRequested, 10u);
    EXPECT_EQ(s.indexSize, 27000u);
    EXPECT_EQ(s.audioBufferSize, 0u);
    // VidCap reads the setup before writing it, so fields it does not touch keep the fake's
    // values.
    EXPECT_EQ(s.keyAbort, 0x1bu) << "fields not set keep the driver's values";
    EXPECT_TRUE(s.captureAudio);
    EXPECT_TRUE(s.disableWriteCache);
    EXPECT_EQ(c.cap->DriverIndex(), 0);
    ASSERT_NE(c.cap->hWnd(), nullptr);
    EXPECT_EQ(c.cap->hWnd()->size(), QSize(160, 120));
    EXPECT_TRUE(c.cap->HasAudioHardware());

    c.backend->log.clear();
    // Once connected, a new rate sends only the interval: 1000 / 9 = 111 ms.
    c.cap->setPreviewRate(9);
    EXPECT_EQ(c.backend->log, QStringList({"preview interval 111"}));

    // AudioBufferSize is a plain field, so it reaches the driver only with the next setup write,
    // which setAbortLeftMouse triggers. The value 4 arrives as 4 × 1024 = 4096.
    c.cap->AudioBufferSize = 4;
    c.cap->setAbortLeftMouse(true);
    EXPECT_EQ(c.backend->setups.back().audioBufferSize, 4096u);
    EXPECT_TRUE(c.backend->setups.back().abortLeftMouse);
}

TEST(VidCapCreate, DisconnectOtherIndexesAndFailures)
{
    Capture c;
    c.cap->Create(1);
    QPointer<QWidget> window = c.cap->hWnd();
    c.backend->log.clear();
    // Create(-1) only disconnects, and the window is deleted, as the null QPointer shows.
    c.cap->Create(-1);
    EXPECT_EQ(c.backend->log, QStringList({"disconnect"}));
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(c.cap->DriverIndex(), -1);

    c.backend->log.clear();
    // An index past the driver list, with nothing connected, makes no call.
    c.cap->Create(5);
    EXPECT_TRUE(c.backend->log.isEmpty());

    c.backend->connectSucceeds = false;
    // A failed connect leaves no driver index and no window.
    c.cap->Create(0);
    EXPECT_EQ(c.cap->DriverIndex(), -1);
    EXPECT_EQ(c.cap->hWnd(), nullptr);
}

TEST(VidCapCreate, OverlayGoesOnlyToADriverWithOne)
{
    for (bool hasOverlay : {false, true}) {
        Capture c([&](RecordingBackend &b) { b.caps.hasOverlay = hasOverlay; });
        // Overlay is requested on every pass but sent only when the fake's caps report one.
        c.cap->setOverlay(true);
        c.cap->Create(0);
        EXPECT_EQ(c.backend->log.contains("overlay 1"), hasOverlay);
        EXPECT_EQ(c.cap->HasOverlay(), hasOverlay);
    }
}

TEST(VidCapCreate, AutoSizeTakesTheImageSize)
{
    Capture c;
    c.cap->Create(0);
    c.cap->setAutoSize(true);
    // Turning autosize on after connecting resizes the window from the 160×120 default to the
    // fake's image size.
    EXPECT_EQ(c.cap->hWnd()->size(), QSize(320, 240));
}

TEST(VidCapRelease, StopsARunningCaptureAndDisconnects)
{
    QStringList log;
    // The fake's own log dies with cap, so the calls made during destruction are copied into a log
    // that outlives it.
    Capture c([&](RecordingBackend &b) { b.mirror = &log; });
    c.cap->Create(0);
    ASSERT_TRUE(c.cap->CaptureSequence(""));
    EXPECT_TRUE(log.contains("capture file /tmp/CAPTURE.AVI"));
    QPointer<QWidget> window = c.cap->hWnd();
    log.clear();
    c.cap.reset();
    // Destruction checks the status, stops the running capture, disconnects and deletes the
    // window, in that order.
    EXPECT_EQ(log, QStringList({"status", "stop", "disconnect"}));
    EXPECT_TRUE(window.isNull());
}

TEST(VidCapInfoChunks, SendsBothChunksAndReportsARefusal)
{
    Capture c;
    EXPECT_TRUE(c.cap->SetInfoChunks());
    EXPECT_EQ(c.backend->log, QStringList({"info chunk ICOP 5a 65 6c 76 69 6f 20 41 56 00",
                                           "info chunk IART 47 75 65 73 74 00"}));
    c.backend->refusedChunks = {"ICOP"};
    // The log is not cleared, so its 4 entries are two sends from each call. Refusing the first
    // chunk still lets the second through, while the result becomes false.
    EXPECT_FALSE(c.cap->SetInfoChunks());
    EXPECT_EQ(c.backend->log.size(), 4) << "the second chunk is still set";
}
