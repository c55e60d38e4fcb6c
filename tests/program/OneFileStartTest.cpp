// A song opened from the desktop ("zelvio song.kar") on a real screen size: the offscreen
// platform takes the screen from a configuration, fixed when the process starts, so each screen
// runs this binary once more with that configuration.

#include "ProgramRig.h"

#include "core/mainwindow/frmMain.h"
#include "core/neighbours/Neighbours.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QProcess>
#include <QRectF>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const char *const ScreenVariable = "ZELVIO_TEST_SCREEN"; // "1280x1024" in the run on a screen

struct Named {
    const char *name;
    ChildWindow *window;
};

QRectF twipsRect(const ChildWindow &w)
{
    return QRectF(w.left(), w.top(), w.width(), w.height());
}

} // namespace

TEST(OneFileStart, OnEachScreenTheFrameFitsAndNoWindowCoversAnother)
{
    for (const QString screen : {"1280x1024", "1920x1080"}) {
        SCOPED_TRACE(screen.toStdString());
        TempAppHome home;
        const QStringList size = screen.split('x');
        const QString config = TempAppHome::writeFileAt(
            home.root() + "/screen.json",
            QStringLiteral(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": %1,)"
                           R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                .arg(size[0], size[1])
                .toUtf8());
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
        env.insert(ScreenVariable, screen);
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_filter=OneFileStartOnThisScreen.*"});
        ASSERT_TRUE(run.waitForFinished(120000));
        const QString output = QString::fromLocal8Bit(run.readAll());
        EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    }
}

TEST(OneFileStartOnThisScreen, TheSongPlaysInAFrameThatFitsWithTheLyricsEnlarged)
{
    const QString screenSize = qEnvironmentVariable(ScreenVariable);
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
    QList<Named> shown;
    for (const Named &n : {Named{"player", w.frmPlay}, Named{"library", w.frmDataGrid},
                           Named{"lyrics", w.frmLyric}, Named{"mixer", w.frmIndic},
                           Named{"chords", w.frmChords}, Named{"recording", w.frmRecord}}) {
        if (n.window && n.window->isVisible())
            shown << n;
    }
    ASSERT_EQ(shown.size(), 4);
    const QSize area = frame.mdiArea()->size();
    const QRectF client(0, 0, area.width() * TwipsPerPixel, area.height() * TwipsPerPixel);
    for (int i = 0; i < shown.size(); ++i) {
        const QRectF r = twipsRect(*shown[i].window);
        EXPECT_TRUE(client.contains(r)) << shown[i].name << " lies inside the frame";
        for (int j = i + 1; j < shown.size(); ++j) {
            const QRectF overlap = r.intersected(twipsRect(*shown[j].window));
            EXPECT_TRUE(overlap.width() < 1 || overlap.height() < 1)
                << shown[i].name << " and " << shown[j].name << " overlap";
        }
    }

    EXPECT_TRUE(Settings::instance().display.KaraokeEnlarged);
    EXPECT_NEAR(w.frmLyric->width(), frame.frameWidth() - 180, TwipsPerPixel)
        << "the lyrics span the frame";
    EXPECT_NEAR(w.frmDataGrid->width(), w.frmLyric->width(), TwipsPerPixel);
    EXPECT_FALSE(rig.heardOf(60).isEmpty()) << "the song plays";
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
