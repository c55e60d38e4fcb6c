// A song opened from the desktop ("zelvio song.kar") on real screen sizes, each in a run of
// its own (ScreenRun), and the ordinary start's layouts there.

#include "ProgramRig.h"
#include "ScreenRun.h"

#include "core/ZelLocalize.h"
#include "core/mainwindow/frmMain.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/OptionsServices.h"
#include "core/neighbours/RecorderServices.h"
#include "library/frmDataGrid.h"
#include "lyrics/LyricsWindowServices.h"
#include "lyrics/window/frmLyric.h"
#include "mixer/ChannelStrip.h"
#include "mixer/MixerWindow.h"
#include "platform/ui/Twips.h"
#include "recording/RecordingState.h"
#include "recording/frmRecord.h"
#include "support/OptionsApply.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QList<QMdiSubWindow *> shownWindows(frmMain &frame)
{
    QList<QMdiSubWindow *> shown;
    for (QMdiSubWindow *w : frame.mdiArea()->subWindowList())
        if (w->isVisible())
            shown << w;
    return shown;
}

QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// Every shown child window lies inside the frame's client area and on no other; the
// controls the player, the lyrics and the mixer show lie inside their window, and so do
// the library's grid and folder panel: nothing shows cut at a window's foot.
void expectTiledWhole(frmMain &frame)
{
    const QList<QMdiSubWindow *> shown = shownWindows(frame);
    const QRect client = frame.mdiArea()->viewport()->rect();
    for (int i = 0; i < shown.size(); ++i) {
        const QString name = shown[i]->windowTitle();
        EXPECT_TRUE(client.contains(shown[i]->geometry()))
            << name.toStdString() << " lies inside the frame";
        for (int j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << name.toStdString() << " and " << shown[j]->windowTitle().toStdString();
        QWidget *contents = shown[i]->widget();
        QList<QWidget *> controls;
        if (auto *library = dynamic_cast<frmDataGrid *>(contents))
            controls << library->picFiles << library->grdDataGrid;
        else
            controls = contents->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        // Top to foot: the mixer's strips keep the arrangement's width, a blank 2 pixels wider
        // than the contents of a child window here.
        for (const QWidget *c : controls)
            if (c->isVisible())
                EXPECT_TRUE(c->y() >= 0 && c->geometry().bottom() < contents->height() &&
                            c->x() >= 0 && c->x() < contents->width())
                    << nameOf(c).toStdString() << " shows whole in " << name.toStdString();
    }
}

QMdiSubWindow *subWindowOf(QWidget *contents)
{
    return qobject_cast<QMdiSubWindow *>(contents->parentWidget());
}

frmLyric &lyricsWindow()
{
    auto *lyrics = dynamic_cast<LyricsWindowServices *>(neighbours().lyrics);
    EXPECT_TRUE(lyrics && lyrics->window());
    return *lyrics->window();
}

// The lyric rows' height, pixels.
int rowHeight(frmLyric &lyrics)
{
    return int(lyrics.picLyr().TextHeight("A") / TwipsPerPixel);
}

// The enlarged lyrics as a singer needs them: at least half the client height, the mixer's
// master section beside the player (its strips hidden), the button leading back.
void expectEnlarged(frmMain &frame, frmLyric &lyrics, MixerWindow &mixer)
{
    expectTiledWhole(frame);
    EXPECT_GE(subWindowOf(&lyrics)->height() * 2, frame.mdiArea()->viewport()->height())
        << "the lyrics take at least half the client height";
    EXPECT_EQ(lyrics.cmdMinMax->text(), GetMessageText(573));
    EXPECT_FALSE(mixer.window().picMidi(0)->isVisible());
    EXPECT_TRUE(mixer.window().cmdPanic()->isVisible());
}

} // namespace

TEST(OneFileStart, OnEachScreenTheFrameFitsAndNoWindowCoversAnother)
{
    for (const QString screen : {"1280x1024", "1920x1080"}) {
        SCOPED_TRACE(screen.toStdString());
        ScreenRun::expectPassing({screen}, "OnThisScreen", 2);
    }
}

// The song plays in a frame that fills the screen, with the lyrics enlarged in large text;
// the lyrics window's button takes them back to the normal layout and enlarges them again.
TEST(OnThisScreen, OneSongPlaysInAFrameThatFitsWithTheLyricsEnlarged)
{
    const QString screenSize = ScreenRun::screens();
    if (screenSize.isEmpty())
        GTEST_SKIP() << "runs inside OneFileStart, on a screen of a given size";
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(QStringLiteral("%1x%2").arg(available.width()).arg(available.height()), screenSize);

    ProgramRig rig;
    rig.writeSettings();
    rig.start({rig.writeSong("one.kar", 60, 4)});
    rig.runFor(1500);

    frmMain &frame = *rig.program->mainWindow();
    EXPECT_EQ(frame.frameState(), WindowState::Normal);
    const QRect outer = frame.frameGeometry();
    EXPECT_TRUE(available.contains(outer)) << "the frame fits the screen";
    EXPECT_GT(outer.width(), available.width() * 3 / 4) << "and takes most of it";
    EXPECT_GT(outer.height(), available.height() * 3 / 4);

    const ChildWindows &w = neighbours().windows;
    ASSERT_TRUE(w.frmRecord);
    EXPECT_FALSE(w.frmRecord->isVisible()) << "the recording window waits until it is opened";
    EXPECT_EQ(shownWindows(frame).size(), 4);
    EXPECT_TRUE(Settings::instance().display.KaraokeEnlarged);
    EXPECT_NEAR(w.frmLyric->width(), frame.frameWidth() - 180, TwipsPerPixel)
        << "the lyrics span the frame";
    EXPECT_NEAR(w.frmDataGrid->width(), w.frmLyric->width(), TwipsPerPixel);

    frmLyric &lyrics = lyricsWindow();
    MixerWindow &mixer = rig.program->mixer();
    expectEnlarged(frame, lyrics, mixer);
    const int enlargedRow = rowHeight(lyrics);

    lyrics.cmdMinMax->click();
    rig.runFor(100);
    expectTiledWhole(frame);
    EXPECT_EQ(lyrics.cmdMinMax->text(), GetMessageText(1031));
    EXPECT_NEAR(w.frmLyric->width(), w.frmPlay->width(), TwipsPerPixel);
    EXPECT_TRUE(mixer.window().picMidi(15)->isVisible()) << "the mixer shows its strips again";
    EXPECT_GE(enlargedRow, 3 * rowHeight(lyrics)) << "enlarged, the text is three times as high";

    lyrics.cmdMinMax->click();
    rig.runFor(100);
    expectEnlarged(frame, lyrics, mixer);
    EXPECT_EQ(rowHeight(lyrics), enlargedRow);
    EXPECT_FALSE(rig.heardOf(60).isEmpty()) << "the song plays";
}

// Without a song the frame is maximized in the normal layout; the host enlarges the lyrics
// and takes them back, and each layout fits.
TEST(OnThisScreen, WithoutASongTheLyricsEnlargeAndComeBackInALayoutThatFits)
{
    if (ScreenRun::screens().isEmpty())
        GTEST_SKIP() << "runs inside OneFileStart, on a screen of a given size";
    ProgramRig rig;
    rig.writeSettings();
    rig.start({});
    rig.runFor(100);
    frmMain &frame = *rig.program->mainWindow();
    frmLyric &lyrics = lyricsWindow();
    MixerWindow &mixer = rig.program->mixer();
    const ChildWindows &w = neighbours().windows;
    const int normalRow = rowHeight(lyrics);
    expectTiledWhole(frame);
    EXPECT_EQ(shownWindows(frame).size(), 5);

    lyrics.cmdMinMax->click();
    rig.runFor(100);
    expectEnlarged(frame, lyrics, mixer);
    EXPECT_GE(rowHeight(lyrics), 3 * normalRow);

    lyrics.cmdMinMax->click();
    rig.runFor(100);
    expectTiledWhole(frame);
    EXPECT_EQ(lyrics.cmdMinMax->text(), GetMessageText(1031));
    EXPECT_EQ(rowHeight(lyrics), normalRow);
    EXPECT_EQ(w.frmRecord->left(), w.frmIndic->left());
    EXPECT_TRUE(mixer.window().picMidi(15)->isVisible());
}

// Without a song on the command line the frame is maximized and the recording window takes its
// place below the mixer, where the host reaches it.
TEST(OrdinaryStart, TheRecordingWindowShowsBelowTheMixer)
{
    ProgramRig rig;
    rig.writeSettings();
    rig.start({});
    const ChildWindows &w = neighbours().windows;
    ASSERT_TRUE(w.frmRecord && w.frmIndic);
    EXPECT_TRUE(w.frmRecord->isVisible());
    EXPECT_EQ(w.frmRecord->left(), w.frmIndic->left());
    EXPECT_GE(w.frmRecord->top(), w.frmIndic->top() + w.frmIndic->height());
}

// The player has the keyboard after start: a letter typed at once is its command.
TEST(OrdinaryStart, AKeyTypedAtOnceReachesThePlayersCommands)
{
    ProgramRig rig;
    rig.writeSettings();
    rig.start({});
    QCoreApplication::processEvents();
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_A, Qt::NoModifier); // All on
    EXPECT_TRUE(sharedState().player.KAllMode);
}

// Looking for capture drivers starts the media framework, which a song opened from the desktop
// does not wait for: the recording window of an ordinary start looks as it shows and offers
// Video; after a one-file start, where it stays hidden, the options' capture page looks.
TEST(OneFileStart, CaptureDriversAreLookedForOnlyWhereTheyAreShown)
{
    qputenv("ZELVIO_CAPTURE", "testpattern");
    const auto ordinaryCamera = qScopeGuard([] { qunsetenv("ZELVIO_CAPTURE"); });
    for (const bool oneFile : {true, false}) {
        SCOPED_TRACE(oneFile ? "one-file start" : "ordinary start");
        ProgramRig rig;
        rig.writeSettings();
        rig.start(oneFile ? QStringList{rig.writeSong("one.kar", 60, 10)} : QStringList{});
        rig.runFor(200);
        auto *window = rig.program->mainWindow()->findChild<frmRecord *>("frmRecord");
        ASSERT_NE(window, nullptr);
        const RecordingState &state = *neighbours().recorder->recordingState();
        EXPECT_EQ(state.CaptureDriverCount, oneFile ? 0 : 1);
        EXPECT_EQ(window->chkVideo->isEnabled(), !oneFile);
        if (!oneFile)
            continue;

        QStringList listed;
        ASSERT_TRUE(pressOptions([] { neighbours().options->frmOptions_Show(); },
                                 [&listed](frmOptions &dialog) {
                                     dialog.tbsOptions->setCurrentIndex(3); // capture
                                     for (int i = 0; i < dialog.cmbVideoDriver->count(); ++i)
                                         listed << dialog.cmbVideoDriver->itemText(i);
                                 },
                                 {"cmdCancel"}));
        EXPECT_EQ(listed.size(), 1) << listed.join(", ").toStdString();
        EXPECT_EQ(state.CaptureDriverCount, 1);
        EXPECT_TRUE(window->chkVideo->isEnabled());
    }
}
