#include "ProgramRig.h"

#include "core/neighbours/PlayerServices.h"
#include "library/BookingQueuePanel.h"
#include "library/LibraryWindowServices.h"
#include "library/frmDataGrid.h"
#include "mixer/ChannelMixer.h"
#include "mixer/MixerWindow.h"
#include "playback/player/SongPlayer.h"
#include "playback/player/frmPlay.h"
#include "support/SmfWriter.h"

#include <QFileInfo>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A host's evening on the assembled program: bookings, All, the next-song and fade keys.
class Evening : public ::testing::Test {
protected:
    BookingQueue &queue() { return rig.program->library().window()->bookingQueue().queue(); }
    SongPlayer &player() { return rig.program->player(); }
    void tick(PlayerServices::CheckBox box) { player().setValue(box, 1); }
    void click(const char *button)
    {
        rig.program->playerWindow()->findChild<QPushButton *>(button)->click();
    }
    int master() const { return rig.program->channels().masterControllers().scale.value(0); }
    // Starts the program with three songs of `seconds` booked from the command line: keys 60,
    // 64 and 67, so what is heard tells them apart.
    void bookThree(int seconds, const QString &settings = QString())
    {
        rig.writeSettings(settings);
        rig.start({rig.writeSong("one.kar", 60, seconds), rig.writeSong("two.kar", 64, seconds),
                   rig.writeSong("three.kar", 67, seconds)});
    }

    ProgramRig rig;
};

} // namespace

TEST_F(Evening, ThreeBookingsWithAllOnPlayOneAfterAnotherToTheirEnds)
{
    bookThree(2);
    ASSERT_EQ(queue().QueueCount(), 3);
    tick(PlayerServices::chKAll);
    rig.press('N');
    rig.runFor(9000);

    EXPECT_EQ(rig.songsHeard(), QList<int>({60, 64, 67}));
    for (int key : {60, 64, 67})
        EXPECT_EQ(rig.heardOf(key).size(), 8) << key; // every note of each song
    EXPECT_EQ(queue().QueueCount(), 0);
    EXPECT_FALSE(sharedState().player.Playing);
}

// Many published songs end with a credit line at the tick of their last note off.
TEST_F(Evening, ASongEndingWithACreditLinePlaysToItsEndAndTheNextBookingFollows)
{
    SmfWriter smf(0, 96); // no tempo event: a beat is 500 ms
    SmfTrack &track = smf.addTrack();
    track.programChange(0, 0, 79);
    for (int n = 0; n < 8; ++n)
        track.noteOn(0, 0, 72, 100).noteOff(96, 0, 72);
    track.text(0, "Thank you!");
    rig.writeSettings();
    rig.start({rig.home.writeFile("songs/credits.mid", smf.toBytes()),
               rig.writeSong("two.kar", 64)});
    tick(PlayerServices::chKAll);
    rig.press('N');
    rig.runFor(8000);

    const QList<ProgramRig::Note> first = rig.heardOf(72);
    const QList<ProgramRig::Note> second = rig.heardOf(64);
    ASSERT_EQ(first.size(), 8);
    ASSERT_EQ(second.size(), 8);
    EXPECT_EQ(rig.songsHeard(), QList<int>({72, 64}));
    // The next booking starts once the first song has played its 4 seconds, not before.
    EXPECT_GE(second.first().ms - first.first().ms, 4000);
    EXPECT_LE(second.first().ms - first.first().ms, 5000);
    EXPECT_EQ(queue().QueueCount(), 0);
}

TEST_F(Evening, NextButtonPlaysTheNextBookingAndFadeOutFadesBeforeIt)
{
    bookThree(10, "[OPTIONS]\nFadeOutTime=2\n");
    tick(PlayerServices::chKAll);
    rig.press('N');
    rig.runFor(1000);
    const int level = master();
    click("cmdNext");
    rig.runFor(1000);
    EXPECT_EQ(rig.songsHeard(), QList<int>({60, 64}));

    // FadeOut: the master falls over FadeOutTime while the song goes on, and only then does
    // the next booking start, at the master's own level.
    const qint64 fadeStart = rig.now();
    click("cmdFadeOut");
    rig.runFor(1000);
    EXPECT_LT(master(), level);
    EXPECT_TRUE(rig.heardOf(67).isEmpty());
    rig.runFor(1500);
    ASSERT_FALSE(rig.heardOf(67).isEmpty());
    EXPECT_GE(rig.heardOf(67).first().ms, fadeStart + 2000);
    EXPECT_EQ(master(), level);
    EXPECT_EQ(rig.songsHeard(), QList<int>({60, 64, 67}));
}

TEST_F(Evening, WithoutBookingsTheNextRowOfTheDatabaseViewPlays)
{
    const QString db = rig.writeDatabase({{"One", rig.writeSong("one.kar", 60)},
                                          {"Two", rig.writeSong("two.kar", 64)},
                                          {"Three", rig.writeSong("three.kar", 67)}});
    rig.writeDatabaseSettings(db);
    rig.start({});
    ASSERT_EQ(rig.program->library().optDBFile(), 1);
    tick(PlayerServices::chKAll);
    QTableView *grid = rig.program->library().window()->grdDataGrid;
    grid->setCurrentIndex(grid->model()->index(0, 1));
    rig.program->library().grdDataGrid_DblClick(); // the first row
    rig.runFor(7000);
    EXPECT_EQ(rig.songsHeard().mid(0, 3), QList<int>({60, 64, 67}));

    // Random: the songs go on, each a row of the view (the same row may come twice in a row).
    tick(PlayerServices::chkRandom);
    const qsizetype before = rig.heard().size();
    rig.runFor(8000);
    EXPECT_GE(rig.heard().size() - before, 3 * 8) << "at least three more songs of 8 notes";
    for (int key : rig.songsHeard())
        EXPECT_TRUE(QSet<int>({60, 64, 67}).contains(key)) << key;
}

TEST_F(Evening, ScanModePlaysEachSongItsScanTimeThenFadesIntoTheNext)
{
    bookThree(20, "[OPTIONS]\nScanTime=3\nFadeOutTime=2\n");
    tick(PlayerServices::chkScan);
    rig.press('N');
    rig.runFor(12000);

    ASSERT_EQ(rig.songsHeard(), QList<int>({60, 64, 67}));
    const qint64 firstStart = rig.heardOf(60).first().ms;
    const qint64 secondStart = rig.heardOf(64).first().ms;
    const qint64 thirdStart = rig.heardOf(67).first().ms;
    // 3 s of song, then 2 s of fade, and the next song only after the fade.
    for (auto [from, to] : {std::pair{firstStart, secondStart}, {secondStart, thirdStart}}) {
        EXPECT_GE(to - from, 5000);
        EXPECT_LE(to - from, 5400);
    }
    EXPECT_GT(rig.heardOf(60).last().ms, firstStart + 4000); // heard, softer, while it fades
}

TEST_F(Evening, ADamagedBookingIsSkippedWithItsMessageAndTheNextOnePlays)
{
    rig.writeSettings();
    const QString damaged = rig.home.writeFile("songs/damaged.kar", "MThd this is no song");
    rig.start({rig.writeSong("one.kar", 60), damaged, rig.writeSong("three.kar", 67)});
    ASSERT_EQ(queue().QueueCount(), 3);
    tick(PlayerServices::chKAll);
    // The status bar each time the window takes its events.
    QStringList status;
    rig.timers.afterEachCallback = [&] {
        const QString text = rig.program->core().panelText(2);
        if (status.isEmpty() || status.last() != text)
            status << text;
    };
    rig.press('N');
    rig.runFor(6000);
    rig.timers.afterEachCallback = nullptr;
    EXPECT_TRUE(status.contains("This is not a song file (code 1085)"))
        << status.join(" | ").toStdString();
    EXPECT_EQ(rig.songsHeard(), QList<int>({60, 67}));
    EXPECT_EQ(queue().QueueCount(), 0);
}

TEST_F(Evening, PresentationModeOfAFirstStartGoesOnToTheNextDemoSong)
{
    rig.home.writeFile("ZELVIO.INI", "[SETUP]\nRegistryUpdate=0\n");
    rig.make();
    // A song starts where the position falls back to its beginning.
    int songs = 0;
    qint32 last = -1;
    QObject::connect(&player(), &SongPlayer::positionChanged, [&](qint32 ms) {
        if (last < 0 || ms < last - 1000)
            ++songs;
        last = ms;
    });
    rig.start({});
    ASSERT_TRUE(coreState().PresentationMode);
    rig.runFor(2000);
    ASSERT_EQ(songs, 1) << "the first demo song starts with the show";
    // The show picks its songs at random; the longest demo song lasts under five minutes.
    for (int s = 0; s < 300 && songs < 2; ++s)
        rig.runFor(1000);
    EXPECT_GE(songs, 2);
    EXPECT_TRUE(coreState().PresentationMode);
}

TEST_F(Evening, AMediaBookingBetweenTwoMidiBookingsKeepsTheChainGoing)
{
    rig.writeSettings();
    const QString wav = rig.home.writeFile("songs/two.wav", QByteArray(1000, '\0'));
    rig.start({rig.writeSong("one.kar", 60), wav, rig.writeSong("three.kar", 67)});
    tick(PlayerServices::chKAll);
    // The media song lasts 3 s and its position runs with the clock while it plays.
    rig.media.lengthMs = 3000;
    rig.eachMs = [&] { rig.media.pass(1); };
    rig.press('N');
    rig.runFor(3000);
    EXPECT_EQ(rig.media.openedUrl, QUrl::fromLocalFile(wav));
    EXPECT_TRUE(rig.media.calls.contains("play")) << rig.media.calls.join(", ").toStdString();
    EXPECT_EQ(rig.songsHeard(), QList<int>({60}));
    rig.runFor(5000);
    EXPECT_EQ(rig.songsHeard(), QList<int>({60, 67}));
    EXPECT_EQ(queue().QueueCount(), 0);
}

TEST_F(Evening, DuringAFadeOutOnlyTheKeysThatStartNoSecondTransportActionAct)
{
    bookThree(10, "[OPTIONS]\nFadeOutTime=3\n");
    tick(PlayerServices::chKAll);
    rig.press('N');
    rig.runFor(500);
    rig.press('O');
    rig.runFor(200);
    ASSERT_TRUE(rig.program->channels().fadingOut());

    const ChannelMixer &channels = rig.program->channels();
    rig.press('K');
    EXPECT_EQ(channels.transpose(), 0);
    rig.press(1); // fade out and restart
    rig.runFor(200);
    EXPECT_EQ(rig.songsHeard(), QList<int>({60}));
    rig.press('k');
    EXPECT_EQ(channels.transpose(), -1);

    rig.press(2); // the next song, whatever runs
    rig.runFor(500);
    EXPECT_EQ(rig.songsHeard().last(), 64);
}

TEST_F(Evening, ASongWithAVocalistPartHasItsVocalistChannelMutedWhileTheChorusIsOff)
{
    rig.writeSettings("[CHORUS]\nOn=0\nVocalistChannel=15\n");
    SmfWriter song(0, 500);
    song.addTrack()
        .noteOn(0, 14, 50, 3) // a soft first note marks the vocalist part
        .noteOn(10, 0, 60, 100)
        .noteOn(10, 14, 62, 100)
        .noteOn(500, 0, 64, 100)
        .noteOn(0, 14, 65, 100);
    rig.start(
        {rig.home.writeFile("songs/vocalist.kar", song.toBytes()), rig.writeSong("other.kar", 70)});
    rig.press('N');
    rig.runFor(1500);
    int melody = 0, vocalist = 0;
    for (const ProgramRig::Note &n : rig.heard())
        ++(n.channel == 14 ? vocalist : melody);
    EXPECT_EQ(melody, 2);
    EXPECT_EQ(vocalist, 0);
}
