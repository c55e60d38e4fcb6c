#include "HostLanguages.h"
#include "ProgramRig.h"
#include "ScreenRun.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/mainwindow/CapsLockIndicator.h"
#include "core/mainwindow/frmMain.h"
#include "core/neighbours/SongRequest.h"
#include "library/LibraryWindowServices.h"
#include "platform/sound/SystemOutputDevices.h"
#include "playback/player/SongPlayer.h"
#include "playback/player/frmPlay.h"
#include "support/DrawnTexts.h"
#include "support/SilentSynthHarness.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

namespace {

// What the status bar tells the host on the assembled program, after each change.
class StatusBar : public ::testing::Test {
protected:
    QString panel(int n) { return rig.program->core().panelText(n); }
    bool namesASong() { return panel(1).startsWith(GetMessageText(711)); }
    void play(const QString &file)
    {
        rig.program->player().PlaySong(SongRequest::ofFile(file, SongRequest::Origin::Library));
        rig.runFor(500);
    }

    ProgramRig rig;
};

} // namespace

TEST_F(StatusBar, NamesTheSongOnlyWhileOnePlays)
{
    rig.writeSettings();
    const QString song = rig.writeSong("one.kar", 60, 20);
    rig.start({});
    play(song);
    ASSERT_TRUE(namesASong()) << panel(1).toStdString();

    rig.program->playerWindow()->findChild<QPushButton *>("cmdStop")->click();
    rig.runFor(100);
    EXPECT_FALSE(namesASong()) << "after Stop: " << panel(1).toStdString();

    play(song);
    ASSERT_TRUE(namesASong());
    play(rig.home.writeFile("songs/damaged.kar", "MThd this is no song"));
    EXPECT_FALSE(namesASong()) << "after a refused song: " << panel(1).toStdString();
    EXPECT_FALSE(panel(2).isEmpty()) << "the refusal is named";
}

TEST_F(StatusBar, NamesNoDatabaseAfterItIsClosed)
{
    const QString db = rig.writeDatabase({{"One", rig.writeSong("one.kar", 60)}});
    rig.writeDatabaseSettings(db);
    rig.start({});
    ASSERT_TRUE(panel(3).contains("songs.zdb")) << panel(3).toStdString();
    rig.program->library().DB_Close();
    EXPECT_FALSE(panel(3).contains("songs.zdb")) << panel(3).toStdString();
}

// Panel 4 shows its caption while Caps Lock is on, as the key state reads at each Caps Lock
// key the program receives and when it becomes active; an unknown state shows nothing.
TEST_F(StatusBar, ShowsCapsOnlyWhileCapsLockIsOn)
{
    rig.writeSettings();
    rig.start({});
    frmMain &frame = *rig.program->mainWindow();
    std::optional<bool> locked = false;
    frame.capsLock().setSource([&] { return locked; });
    EXPECT_EQ(panel(4), QString());

    const struct {
        std::optional<bool> state;
        QString shown;
    } cases[] = {{true, GetMessageText(320)}, {false, QString()}, {std::nullopt, QString()}};
    for (const auto &c : cases) {
        locked = c.state;
        QTest::keyClick(&frame, Qt::Key_CapsLock);
        EXPECT_EQ(panel(4), c.shown) << "after the key, " << c.state.value_or(-1);
    }
    locked = true;
    QEvent active(QEvent::ApplicationStateChange);
    QCoreApplication::sendEvent(qApp, &active);
    EXPECT_EQ(panel(4), GetMessageText(320)) << "read again when the program becomes active";
}

namespace {

// The built-in synthesizer with no sound device to open, on the rig's clock, in place of its
// capture output: the program plays on without sound, as on a machine that has none.
struct NoSoundDevice {
    explicit NoSoundDevice(VirtualClock &clock) : engine(clock, devices)
    {
        installMidiEngine(&engine);
    }
    ~NoSoundDevice()
    {
        engine.finalize();
        installMidiEngine(nullptr);
    }

    SystemOutputDevices devices{SystemOutputDevices::Options{
        {}, [] { return std::string(TimGM6mb); }, {}, "/nonexistent/seq", true}};
    TimedMidiEngine engine;
};

// What `label` paints.
QString painted(QLabel &label)
{
    DrawnTexts drawn(label.size());
    label.render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
    return drawn.texts.join(QString());
}

// The status bar of `frame`: the first panel paints `named` whole; each panel paints its whole
// text where the bar has room for all of them, else at least its start, the whole text being
// its tool tip.
void expectPanelsRead(frmMain &frame, ProgramRig &rig, const QString &named)
{
    QList<QLabel *> panels;
    int needed = 0;
    for (int n = 1; n <= 4; ++n) {
        panels << frame.findChild<QLabel *>(QStringLiteral("sBarPanel%1").arg(n));
        ASSERT_TRUE(panels.last());
        const QString text = rig.program->core().panelText(n);
        if (!text.isEmpty())
            needed += panels.last()->fontMetrics().horizontalAdvance(text) +
                      panels.last()->width() - panels.last()->contentsRect().width();
    }
    const QString first = painted(*panels[0]);
    EXPECT_TRUE(first.startsWith(named)) << "painted: " << first.toStdString();
    const bool roomForAll = needed < frame.statusBar()->width() - 40;
    for (int n = 1; n <= 4; ++n) {
        const QString text = rig.program->core().panelText(n);
        const QString shown = painted(*panels[n - 1]);
        EXPECT_EQ(shown.isEmpty(), text.isEmpty()) << "panel " << n << " shows its start";
        if (roomForAll)
            EXPECT_EQ(shown.toStdString(), text.toStdString())
                << "panel " << n << " in a bar of " << frame.statusBar()->width() << " px for "
                << needed;
        else if (shown != text)
            EXPECT_EQ(panels[n - 1]->toolTip().toStdString(), text.toStdString()) << "panel " << n;
    }
}

} // namespace

TEST(StatusBarOnScreens, APlayingSongsNameAndTheNoSoundNoticeReadOnCommonScreens)
{
    for (const QString screen : {"640x480", "1280x1024"}) {
        SCOPED_TRACE(screen.toStdString());
        ScreenRun::expectPassing({screen}, "StatusBarOnThisScreen", 1);
    }
}

// A song from the library's database plays, with sound and without a sound device, in each
// language: the first panel names the song, and without sound says so after its name; the
// second gives the song's facts, the third names the database. The song's name shows whole;
// each panel shows its whole text where the bar has room for all of them, else at least its
// start, and the whole text is its tool tip.
TEST(StatusBarOnThisScreen, ThePlayingSongsNameAndTheNoSoundNoticeRead)
{
    if (ScreenRun::screens().isEmpty())
        GTEST_SKIP() << "runs inside StatusBarOnScreens, on a screen of a given size";
    for (const bool sound : {true, false}) {
        for (const HostLanguage &language : Languages) {
            SCOPED_TRACE(language.name);
            SCOPED_TRACE(sound ? "with sound" : "without sound");
            ProgramRig rig;
            std::optional<NoSoundDevice> noSound;
            if (!sound)
                noSound.emplace(rig.engine.clock);
            const auto closeFirst = qScopeGuard([&rig] { rig.program.reset(); });
            rig.language = language.index;
            rig.writeDatabaseSettings(rig.writeDatabase({{"One", rig.writeSong("one.kar", 60)}}));
            rig.start({});
            rig.runFor(100);
            SongRequest song;
            song.file = rig.writeSong("strangers.kar", 60, 20);
            song.title = QStringLiteral("Strangers in the night - Frank Sinatra");
            rig.program->player().PlaySong(song);
            rig.runFor(500);

            const QString named = GetMessageText(711) + song.title;
            ASSERT_EQ(rig.program->core().panelText(1),
                      sound ? named
                            : named + " - " + GetMessageText(MessageNumber::SoundGoneWhilePlaying));
            expectPanelsRead(*rig.program->mainWindow(), rig, named);
        }
    }
}
