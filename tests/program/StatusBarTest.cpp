#include "ProgramRig.h"

#include "core/ZelLocalize.h"
#include "core/mainwindow/CapsLockIndicator.h"
#include "core/mainwindow/frmMain.h"
#include "core/neighbours/SongRequest.h"
#include "library/LibraryWindowServices.h"
#include "playback/player/SongPlayer.h"
#include "playback/player/frmPlay.h"

#include <QPushButton>
#include <QTest>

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
