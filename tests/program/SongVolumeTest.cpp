#include "ProgramRig.h"

#include "core/ZelvioMod.h"
#include "core/mainwindow/frmMain.h"
#include "library/LibraryWindowServices.h"
#include "library/frmDataGrid.h"
#include "mixer/ChannelMixer.h"
#include "mixer/MixerWindow.h"
#include "mixer/frmIndic.h"
#include "playback/player/frmPlay.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A song database in the library of the program as main() assembles it, its rows played by
// a double click.
struct VolumeRun {
    struct Row {
        QString name;
        QString file; // relative to the program folder
        int volume = 0;
    };

    // The rows in a database shown in the library; the host's master level is 100 unless
    // `storedMaster` holds the text of the settings file's [SETUP] C7.
    void startWith(const QList<Row> &rows)
    {
        rig.media.lengthMs = 60000;
        QList<QStringList> cells;
        for (const Row &row : rows)
            cells << QStringList{row.name, songFile(row.file)};
        const QString db = rig.writeDatabase(cells);
        DbError error;
        auto songs = openSongDatabase(db, error);
        for (const Row &row : rows)
            songs->exec("UPDATE [All Songs] SET IVolume = ? WHERE Name = ?",
                        {row.volume, row.name});
        rig.writeDatabaseSettings(db);
        if (!storedMaster.isEmpty())
            IniFile(AppFolder::settingsFile()).writeString("SETUP", "C7", storedMaster);
        rig.start({});
        rig.runFor(500);
    }
    QString songFile(const QString &relative)
    {
        if (relative.endsWith(".kar"))
            return rig.writeSongAt(relative, 60, 30);
        return rig.home.writeFile(relative, QByteArray(1000, '\0'));
    }

    void doubleClickRow(int row)
    {
        QTableView *grid = rig.program->library().window()->grdDataGrid;
        grid->setCurrentIndex(grid->model()->index(row, 1));
        rig.program->library().grdDataGrid_DblClick();
        rig.runFor(1500);
    }

    int master() const { return rig.program->channels().masterLevel(); }
    // The volume the media device plays at: the mixer's master over a full base.
    static int mediaVolumeAt(int master) { return master * 1000 / 127; }
    // The last channel volume (CC 7) the MIDI output received.
    int lastChannelVolume()
    {
        rig.engine.clock.settle();
        int value = -1;
        for (const auto &m : rig.engine.capture().messages())
            if (m.bytes.size() == 3 && (m.bytes[0] & 0xF0) == 0xB0 && m.bytes[1] == 7)
                value = m.bytes[2];
        return value;
    }

    ProgramRig rig;
    QString storedMaster;
};

} // namespace

TEST(SongVolume, AStoredVolumeHoldsForItsSongAndTheNextSongPlaysAtTheHostsLevel)
{
    struct Case {
        const char *what;
        int firstVolume;
        QString first;
        QList<QString> next; // played one after another, each with no stored volume
    };
    const QList<Case> cases = {
        {"a WAV after a WAV", -50, "songs/a.wav", {"songs/b.wav"}},
        {"an MP3 after a silenced WAV", -32768, "songs/a.wav", {"songs/b.mp3"}},
        {"a KAR after a WAV", -50, "songs/a.wav", {"songs/c.kar"}},
        {"a third media song after a WAV", -50, "songs/a.wav", {"songs/b.wav", "songs/d.mp3"}},
        {"a WAV after a KAR", -50, "songs/a.kar", {"songs/b.wav"}},
        {"a KAR after a KAR", -50, "songs/a.kar", {"songs/c.kar"}},
        {"a louder WAV, then a KAR", 20, "songs/a.mp3", {"songs/c.kar"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        VolumeRun run;
        ProgramRig &rig = run.rig;
        QList<VolumeRun::Row> rows = {{"First", c.first, c.firstVolume}};
        for (const QString &file : c.next)
            rows << VolumeRun::Row{QFileInfo(file).baseName(), file, 0};
        run.startWith(rows);
        const int host = run.master();
        ASSERT_EQ(host, 100);

        run.doubleClickRow(0);
        const int own = std::clamp(host + host * c.firstVolume / 100, 0, 127);
        EXPECT_EQ(run.master(), own) << "the first song's own level while it plays";
        if (!c.first.endsWith(".kar"))
            EXPECT_EQ(rig.media.volumeSet, VolumeRun::mediaVolumeAt(own));

        for (int row = 1; row < rows.size(); ++row) {
            run.doubleClickRow(row);
            SCOPED_TRACE(rows[row].file.toStdString());
            EXPECT_EQ(run.master(), host) << "the next song at the host's level";
            if (rows[row].file.endsWith(".kar")) {
                EXPECT_FALSE(rig.heardOf(60).isEmpty());
                EXPECT_EQ(run.lastChannelVolume(), 100) << "the song's CC 7 of 100 at master 100";
            } else {
                EXPECT_TRUE(rig.media.playing);
                EXPECT_EQ(rig.media.volumeSet, VolumeRun::mediaVolumeAt(host));
            }
        }
        rig.press('H');
        rig.runFor(500);
        EXPECT_EQ(run.master(), host) << "and after a Stop";
    }
}

// The host closes the program while a song plays at its own level: the next start is at the
// host's level, not the song's.
TEST(SongVolume, AProgramClosedDuringASongOfItsOwnLevelStartsAgainAtTheHostsLevel)
{
    for (const QString file : {"songs/a.kar", "songs/a.wav"}) {
        SCOPED_TRACE(file.toStdString());
        VolumeRun run;
        run.startWith({{"First", file, -50}});
        run.doubleClickRow(0);
        ASSERT_EQ(run.master(), 50);
        EXPECT_TRUE(run.rig.program->mainWindow()->close());
        run.rig.program.reset();

        run.rig.start({});
        run.rig.runFor(500);
        EXPECT_EQ(run.master(), 100);
    }
}

// The host double-clicks a row of a WAV stored at Vol -50 and, 5 s on, clicks the position bar
// mid-way. The media framework's sound output stops at the seek, as it can on a busy machine,
// while the song reads as playing: the song sounds on from the click at its own level, and the
// clock moves on with it.
TEST(SongVolume, ASongAtItsOwnLevelSoundsOnAfterAClickOnThePositionBar)
{
    VolumeRun run;
    ProgramRig &rig = run.rig;
    run.startWith({{"First", "songs/a.wav", -50}});
    // The media position runs with the clock while the media sounds.
    rig.eachMs = [&] {
        if (rig.media.sounding())
            ++rig.media.positionMs;
    };
    run.doubleClickRow(0);
    rig.runFor(3500);
    ASSERT_EQ(run.master(), 50);
    rig.media.loseSoundAtSeek = true;

    frmPlay *player = rig.program->playerWindow();
    QSlider *bar = player->sliOut;
    const qint64 before = rig.media.positionMs;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rect().center());
    const qint64 sought = rig.media.positionMs;
    ASSERT_GT(sought, before + 1000) << "the click moved the song on";
    rig.runFor(2000);
    EXPECT_TRUE(rig.media.sounding());
    EXPECT_GT(rig.media.positionMs, sought + 500) << "from the click on";
    EXPECT_EQ(rig.media.volumeSet, VolumeRun::mediaVolumeAt(50));
    EXPECT_EQ(player->picTime[0]->text(),
              FormatTime(float(rig.media.positionMs / 1000)).left(5));
    EXPECT_TRUE(player->cmdPause->isEnabled());
    EXPECT_TRUE(player->cmdStop->isEnabled());
}

// A master level stored beyond what a Long holds starts at the nearest end of the master
// slider, not at what its low 32 bits say, and a song is heard at it.
TEST(SongVolume, AStoredMasterLevelBeyondALongStartsAtTheNearestEndOfTheSlider)
{
    struct Case {
        const char *stored;
        int master;
    };
    for (const Case &c :
         {Case{"4294967295", 127}, Case{"4294967386", 127}, Case{"-4294967291", 0}}) {
        SCOPED_TRACE(c.stored);
        VolumeRun run;
        run.storedMaster = c.stored;
        run.startWith({{"First", "songs/a.kar", 0}});
        EXPECT_EQ(run.master(), c.master);
        EXPECT_EQ(run.rig.program->mixer().window().sliMC(0)->value(), c.master);
        run.doubleClickRow(0);
        EXPECT_EQ(run.lastChannelVolume(), c.master) << "a channel at full volume, scaled";
    }
}
