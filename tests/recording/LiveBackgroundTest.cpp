#include "recording/LiveBackground.h"
#include "core/neighbours/SharedState.h"
#include "lyrics/PixelCounts.h"
#include "lyrics/window/frmLyric.h"
#include "recording/RecorderRig.h"
#include "support/SmallFileSystem.h"
#include "support/TempAppHome.h"

#include <QPainter>

#include <memory>

#include <gtest/gtest.h>

namespace {

// Eight vertical colour bars of 20 px on a 160 x 120 frame.
QImage colourBars(int shift = 0)
{
    static const QList<QRgb> bars{0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                  0xFF00FF, 0xFF0000, 0x0000FF, 0x101010};
    QImage image(160, 120, QImage::Format_RGB32);
    QPainter p(&image);
    for (int i = 0; i < 8; ++i)
        p.fillRect(i * 20, 0, 20, 120, QColor::fromRgb(bars[(i + shift) % 8]));
    return image;
}

QRgb at(const QImage &image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000u;
}

struct LiveRig : RecorderRig {
    explicit LiveRig(bool stretched, Lyrics lyrics = Lyrics::FakeWindow) : RecorderRig(lyrics)
    {
        settings.display.KaraokeStretched = stretched;
        settings.display.KaraokeBackPicture = "back.jpg";
        settings.capture.PreviewRate = 3;
        settings.display.KaraokeForeColor = 0x000080;
        settings.display.KaraokePlayColor = 0x008000;
        LyricRenderer &painted = this->painted();
        const std::function<void()> idleScreen = painted.ShowSongScreen;
        painted.ShowSongScreen = [this, idleScreen] {
            ++idleScreens;
            if (idleScreen)
                idleScreen();
        };
        if (lyrics == Lyrics::FakeWindow) {
            painted.SetupLyricFonts();
            karaoke.lyr.setHeight(3000);
        }
        recorder->setTicked(Recorder::Control::chkVideo, true);
        recorder->setTicked(Recorder::Control::chkKarView, true);
        timers.runUntil(20);
        idleScreens = 0;
    }
    LyricRenderer &painted() { return lyricsWindow ? lyricsWindow->renderer() : *renderer; }
    KaraokeWindow &form() { return *painted().KaraokeForm(); }
    void singRow()
    {
        painted().SetLyricRow(1, "Live and loud");
        painted().PaintLyricSung(1, 1, 4);
        idleScreens = 0;
    }
    // A frame every 100 ms for 1 s; the times at which one was drawn.
    QList<int> feedFrames()
    {
        QList<int> drawn;
        const ClockMicros start = clock.now();
        for (int ms = 0; ms < 1000; ms += 100) {
            clock.advanceTo(start + ms * 1000);
            const QImage before = recorder->picWork.image();
            backend->onVideoStream(colourBars(ms / 100), 40, ms);
            if (recorder->picWork.image() != before)
                drawn << ms;
        }
        return drawn;
    }
    int idleScreens = 0;
};

} // namespace

TEST(LiveBackground, FramesAreDrawnAtThePreviewRateAndTiledBehindTheRows)
{
    LiveRig rig(false);
    rig.singRow();
    EXPECT_TRUE(rig.captureLog.contains("capture no file"));
    EXPECT_EQ(rig.settings.display.KaraokeBackPicture, "FrameCap");
    EXPECT_TRUE(rig.renderer->CaptureBackground);
    EXPECT_TRUE(rig.recorder->CaptureBackground());
    EXPECT_EQ(rig.feedFrames(), (QList<int>{0, 400, 800}));

    const QImage &back = rig.karaoke.backWork.image();
    ASSERT_GT(back.width(), 320);
    for (int x : {10, 30, 150})
        EXPECT_EQ(at(back, x, 5), at(back, x + 160, 5)) << x;
    EXPECT_EQ(at(back, 10, 5), at(rig.recorder->picWork.image(), 10, 5));
    // The rows lie over the frame in both colours.
    EXPECT_GT(countColour(rig.karaoke.lyr.image(), rig.settings.display.KaraokeForeColor), 0);
    EXPECT_GT(countColour(rig.karaoke.lyr.image(), rig.settings.display.KaraokePlayColor), 0);
    EXPECT_EQ(rig.idleScreens, 0);
    EXPECT_FALSE(rig.renderer->FrameRepaint);

    rig.recorder->setTicked(Recorder::Control::chkKarView, false);
    EXPECT_EQ(rig.settings.display.KaraokeBackPicture, "back.jpg");
    EXPECT_EQ(rig.reinits, 1);
    EXPECT_FALSE(rig.renderer->CaptureBackground);
}

TEST(LiveBackground, AStretchedBackgroundSpreadsTheFrameOverTheRowWidth)
{
    LiveRig rig(true);
    rig.singRow();
    rig.backend->onVideoStream(colourBars(), 40, 0);
    const QImage &lyr = rig.karaoke.lyr.image();
    const int w = lyr.width();
    ASSERT_GT(w, 320);
    // Each of the eight bars covers an eighth of the width; the top line holds no text.
    for (int bar = 0; bar < 8; ++bar)
        EXPECT_EQ(at(lyr, w * (2 * bar + 1) / 16, 0), at(colourBars(), bar * 20 + 10, 0)) << bar;
}

TEST(LiveBackground, APaletteFrameKeepsTheLastPictureAndRepaintsTheRows)
{
    LiveRig rig(false);
    rig.singRow();
    rig.backend->onVideoStream(colourBars(), 40, 0);
    const QImage before = rig.recorder->picWork.image();
    rig.karaoke.lyr.Cls();
    rig.clock.advanceByMs(500);
    rig.backend->onVideoStream(colourBars(3), 40 + 4 * 256, 500);
    EXPECT_EQ(rig.recorder->picWork.image(), before);
    EXPECT_GT(countColour(rig.karaoke.lyr.image(), rig.settings.display.KaraokeForeColor), 0);
}

TEST(LiveBackground, ARecordingDuringTheLiveBackgroundIsSavedAndTheBackgroundResumes)
{
    LiveRig rig(false);
    rig.settings.capture.CapSave = 3;
    rig.recorder->cmdRec_Click();
    rig.timers.runUntil(rig.timers.nowMs() + 20);
    EXPECT_TRUE(rig.state.CaptureActive);
    EXPECT_FALSE(rig.captureLog.contains("on yield set"));
    rig.recorder->cmdStop_Click();
    rig.captureLog.clear();
    const CaptureStatusCallback status = rig.backend->onStatus;
    status(301, QString());
    EXPECT_TRUE(rig.captureLog.contains("save as " + rig.personal() + "KV_2004_05_19_143005.AVI"));
    EXPECT_TRUE(rig.ticked(Recorder::Control::chkKarView));
    rig.timers.runUntil(rig.timers.nowMs() + 20);
    EXPECT_EQ(rig.captureLog.last(), "capture no file");
    EXPECT_EQ(rig.settings.display.KaraokeBackPicture, "FrameCap");
}

TEST(LiveBackground, APhotoOfTheLiveBackgroundIsPicWork)
{
    LiveRig rig(false);
    rig.backend->onVideoStream(colourBars(), 40, 0);
    EXPECT_TRUE(rig.enabled(Recorder::Control::cmdPhoto));
    rig.recorder->cmdPhoto_Click();
    const QImage saved(rig.personal() + "KV_2004_05_19_143005.BMP");
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
              rig.recorder->picWork.image().convertToFormat(QImage::Format_RGB32));

    // A folder that cannot be written: the red text, no file.
    sharedState().library.PersonalFolder = "/proc/no-such-folder/";
    rig.recorder->cmdPhoto_Click();
    EXPECT_EQ(rig.status(), "Error: Cannot write Photo !!");
    EXPECT_EQ(rig.recorder->statusColour(), 12);
}

// A disk that fills part way through the photo (a 56 KiB picture): no picture cut short is
// left behind and the photo is not reported as saved, whether the disk is full from the start
// or only its last bytes find no room.
TEST(LiveBackground, APhotoOnADiskThatFillsLeavesNoFileAndSaysSo)
{
    for (const int freeKib : {8, 56}) {
        SCOPED_TRACE(freeKib);
        LiveRig rig(false);
        rig.backend->onVideoStream(colourBars(), 40, 0);
        SmallFileSystem disk(64 * 1024);
        if (!disk.mounted())
            GTEST_SKIP() << "mounting a tmpfs needs root";
        TempAppHome::writeFileAt(disk.path() + "/filler", QByteArray((64 - freeKib) * 1024, 'x'));
        sharedState().library.PersonalFolder = disk.path() + "/";
        rig.recorder->cmdPhoto_Click();
        EXPECT_EQ(rig.status(), "Error: Cannot write Photo !!");
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"filler"});
    }
}

// A look saved in the options while the camera is the background comes back when it ends.
TEST(LiveBackground, APictureSavedMeanwhileComesBackWhenTheBackgroundEnds)
{
    LiveRig rig(false);
    RecorderServices &services = *rig.recorder;
    EXPECT_EQ(services.SavedBackPicture(), "back.jpg");
    services.setSavedBackPicture("new.jpg");
    EXPECT_EQ(rig.settings.display.KaraokeBackPicture, "FrameCap");
    rig.recorder->setTicked(Recorder::Control::chkKarView, false);
    EXPECT_EQ(rig.settings.display.KaraokeBackPicture, "new.jpg");
}

// On the program's own lyrics window, full screen with no song loaded: each drawn frame
// shows behind the empty rows, tiled or stretched, and the idle song screen (which paints
// over an empty lyrics area) does not cover it; sung rows then show in both colours.
TEST(LiveBackground, OnTheLyricsWindowTheFrameShowsBehindTheRowsWithoutTheIdleScreen)
{
    for (bool stretched : {false, true}) {
        SCOPED_TRACE(stretched ? "stretched" : "tiled");
        LiveRig rig(stretched, RecorderRig::Lyrics::LyricWindow);
        sharedState().lyrics.LyricFullScreen = true;
        const std::shared_ptr<void> restore(
            nullptr, [](void *) { sharedState().lyrics.LyricFullScreen = false; });
        rig.lyricsWindow->window()->show();
        const QImage &back = rig.form().picBackWork().image();
        const QImage &lyr = rig.form().picLyr().image();
        const long fore = rig.settings.display.KaraokeForeColor,
                   play = rig.settings.display.KaraokePlayColor;
        rig.painted().ClearLyrics(); // no song: empty rows, and the idle screen over them
        EXPECT_GT(countColour(lyr, fore), 0);
        rig.idleScreens = 0;

        EXPECT_EQ(rig.feedFrames(), (QList<int>{0, 400, 800}));
        ASSERT_GT(lyr.width(), 320);
        // The last frame drawn was the one at 800 ms: the bars shifted by 8, as at 0.
        const QImage bars = colourBars();
        if (stretched) {
            EXPECT_EQ(back.size(), QSize(160, 120));
            for (int bar = 0; bar < 8; ++bar)
                EXPECT_EQ(at(lyr, lyr.width() * (2 * bar + 1) / 16, 2), at(bars, bar * 20 + 10, 0))
                    << bar;
        } else {
            for (int x : {10, 30, 150})
                EXPECT_EQ(at(back, x, 5), at(back, x + 160, 5)) << x;
            for (int x : {10, 170, 330})
                EXPECT_EQ(at(lyr, x, 2), at(bars, x % 160, 0)) << x;
        }
        EXPECT_EQ(countColour(lyr, fore) + countColour(lyr, play), 0)
            << "the idle screen covered the frame";
        EXPECT_EQ(rig.idleScreens, 0);
        // Without the frame the same refresh shows the idle screen: the check above can fail.
        rig.painted().RefreshLyrics();
        EXPECT_GT(countColour(lyr, fore), 0);

        rig.singRow();
        rig.clock.advanceByMs(400);
        rig.backend->onVideoStream(colourBars(), 40, 1200);
        EXPECT_GT(countColour(lyr, fore), 0);
        EXPECT_GT(countColour(lyr, play), 0);
        EXPECT_EQ(rig.idleScreens, 0);
    }
}
