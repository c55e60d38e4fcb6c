#include "ProgramOnStreams.h"
#include "ProgramRig.h"

#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/SongRequest.h"
#include "library/LibraryWindowServices.h"
#include "library/frmDataGrid.h"
#include "mixer/ChannelMixer.h"
#include "playback/player/SongPlayer.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace {

// A fade-out on the assembled program and what the host does while it runs.
class FadeOut : public ::testing::Test {
protected:
    int master() const { return rig.program->channels().masterLevel(); }
    bool fading() const { return rig.program->channels().fadingOut(); }
    void tick(PlayerServices::CheckBox box) { rig.program->player().setValue(box, 1); }

    // Three songs of 20 s booked from the command line (keys 60, 64, 67), fading over 4 s.
    void bookThree()
    {
        rig.writeSettings("[OPTIONS]\nFadeOutTime=4\n");
        rig.start({rig.writeSong("one.kar", 60, 20), rig.writeSong("two.kar", 64, 20),
                   rig.writeSong("three.kar", 67, 20)});
    }
    // A database of three songs of 20 s in its view (keys 60, 64, 67); the first one has a
    // stored volume of +20 %.
    void databaseOfThree()
    {
        const QString db = rig.writeDatabase({{"One", rig.writeSong("one.kar", 60, 20)},
                                              {"Two", rig.writeSong("two.kar", 64, 20)},
                                              {"Three", rig.writeSong("three.kar", 67, 20)}});
        DbError error;
        openSongDatabase(db, error)->exec("UPDATE [All Songs] SET IVolume = 20 WHERE Name = 'One'");
        rig.home.writeFile("ZELVIO.INI", "[SETUP]\nLanguage=0\nRegistryUpdate=0\n[OPTIONS]\n"
                                         "FadeOutTime=4\n[DATABASE]\nCurDB=" +
                                             db.toUtf8() + "\nDBorFiles=1\n");
        rig.start({});
    }
    void doubleClickRow(int row)
    {
        QTableView *grid = rig.program->library().window()->grdDataGrid;
        grid->setCurrentIndex(grid->model()->index(row, 1));
        rig.program->library().grdDataGrid_DblClick();
    }
    // `play` starts the first song; FadeOut ("O") comes 1 s later and runs for 1 s. Returns
    // the master level from before the song.
    int fadeOneSecondInto(const std::function<void()> &play)
    {
        const int level = master();
        play();
        rig.runFor(1000);
        rig.press('O');
        rig.runFor(1000);
        EXPECT_TRUE(fading());
        EXPECT_LT(master(), level);
        return level;
    }
    void chooseDuringTheFade(const std::function<void()> &play,
                             const std::function<void()> &choose);
    void stopDuringTheFade();
    // Notes of `key` heard from `fromMs` on.
    qsizetype heardSince(int key, qint64 fromMs)
    {
        qsizetype count = 0;
        for (const ProgramRig::Note &n : rig.heardOf(key))
            count += n.ms >= fromMs ? 1 : 0;
        return count;
    }

    ProgramRig rig;
    qint64 stopped = -1; // when the host stopped the song
};

} // namespace

// The second song (key 64), chosen by `choose` during the fade of the first, plays on at the
// level from before the first. The fade would have stopped it when its 4 s ran out.
void FadeOut::chooseDuringTheFade(const std::function<void()> &play,
                                  const std::function<void()> &choose)
{
    const int level = fadeOneSecondInto(play);
    choose();
    const qint64 chosen = rig.now();
    EXPECT_FALSE(fading());
    EXPECT_EQ(master(), level);
    rig.runFor(6000);

    EXPECT_EQ(rig.songsHeard(), QList<int>({60, 64}));
    EXPECT_GT(heardSince(64, chosen + 5000), 0) << "still sounding 6 s later";
    EXPECT_TRUE(sharedState().player.Playing);
    EXPECT_EQ(master(), level);
}

TEST_F(FadeOut, TheNextBookingChosenDuringAFadePlaysOn)
{
    bookThree();
    chooseDuringTheFade([this] { rig.press('N'); }, [this] { rig.press('n'); });
}

// The next-song key first puts back the level the faded song had raised; the load then cancels
// the fade, and that level stands.
TEST_F(FadeOut, TheNextRowByItsKeyDuringAFadePlaysOn)
{
    databaseOfThree();
    chooseDuringTheFade(
        [this] {
            doubleClickRow(0);
            EXPECT_EQ(master(), 120) << "the song's own +20 %";
        },
        [this] { rig.press('n'); });
}

// The host's own road: the FadeOut button hands the keyboard to the song list, and "n" typed
// there goes to the dispatcher as typed, not as the upper-case letter a fade holds back.
TEST_F(FadeOut, TheNextRowTypedInTheSongListAfterTheFadeOutButtonPlaysOn)
{
    databaseOfThree();
    const int level = master();
    doubleClickRow(0);
    rig.runFor(1000);
    rig.program->playerWindow()->findChild<QPushButton *>("cmdFadeOut")->click();
    rig.runFor(1000);
    ASSERT_TRUE(fading());
    QTest::keyClick(rig.program->library().window()->grdDataGrid, Qt::Key_N);
    const qint64 chosen = rig.now();
    rig.runFor(6000);

    EXPECT_EQ(rig.songsHeard(), QList<int>({60, 64}));
    EXPECT_GT(heardSince(64, chosen + 5000), 0) << "still sounding 6 s later";
    EXPECT_EQ(master(), level);
}

TEST_F(FadeOut, ARowDoubleClickedDuringAFadePlaysOn)
{
    databaseOfThree();
    chooseDuringTheFade([this] { doubleClickRow(0); }, [this] { doubleClickRow(1); });
}

// With All on, a fade that ends by itself goes on to the next booking; a stop during it ends
// the fade with the master back, and nothing follows.
void FadeOut::stopDuringTheFade()
{
    const int level = fadeOneSecondInto([this] {
        tick(PlayerServices::chKAll);
        rig.press('N');
    });
    rig.press('H');
    stopped = rig.now();
    rig.runFor(6000);

    EXPECT_FALSE(sharedState().player.Playing);
    EXPECT_FALSE(rig.media.playing);
    EXPECT_FALSE(fading());
    EXPECT_EQ(master(), level);
}

TEST_F(FadeOut, StopDuringTheFadeOfAMidiSongStopsItAndNothingFollows)
{
    bookThree();
    stopDuringTheFade();
    EXPECT_EQ(heardSince(60, stopped + 100), 0);
    EXPECT_EQ(rig.songsHeard(), QList<int>({60}));
}

TEST_F(FadeOut, StopDuringTheFadeOfAMediaSongStopsItAndNothingFollows)
{
    rig.writeSettings("[OPTIONS]\nFadeOutTime=4\n");
    rig.media.lengthMs = 20000;
    rig.start({rig.home.writeFile("songs/one.wav", QByteArray(1000, '\0')),
               rig.writeSong("two.kar", 64, 20)});
    stopDuringTheFade();
    EXPECT_TRUE(rig.media.calls.contains("play"));
    EXPECT_EQ(rig.songsHeard(), QList<int>());
}

namespace {

// The loudest frame of `frames` in [from, from + count), nothing past their end.
float peakOf(const std::vector<float> &frames, std::int64_t from, std::int64_t count)
{
    float peak = 0;
    const auto end = std::min<std::int64_t>(from + count, std::int64_t(frames.size()));
    for (std::int64_t i = std::max<std::int64_t>(from, 0); i < end; ++i)
        peak = std::max(peak, std::fabs(frames[std::size_t(i)]));
    return peak;
}

} // namespace

// FadeOut pressed while the sound is held (the sound server's stream stalls 2.5 s): the fade
// waits with the sound, then the host hears it whole, falling from the song's level over its
// 2 s, and the song stops.
TEST(FadeOutWhileTheSoundHolds, TheFadeIsHeardOnceTheSoundGoesOn)
{
    constexpr ClockMicros StallAt = 3'000'000;
    constexpr ClockMicros StallFor = 2'500'000;
    ScriptedAudioStreams::Script script;
    script.stallAt = StallAt;
    script.stallUs = StallFor;
    ProgramOnStreams rig(script);
    rig.start("FadeOutTime=2");
    KaraokeSong song; // organ notes 0.6 s apart, each 0.55 s long
    song.lengthMs = 20000;
    song.noteEveryMs = 600;
    song.noteLengthMs = 550;
    song.program = 19;
    song.keys = {60};
    const QString path = rig.home.writeFile("songs/organ.kar", song.toBytes());
    rig.runFor(500);
    rig.program->player().PlaySong(SongRequest::ofFile(path, SongRequest::Origin::Library));
    rig.runFor(StallAt / 1000 + 200 - rig.nowMs());
    ASSERT_GT(mMidiOutSoundDelay(), 150'000) << "the sound holds";
    rig.program->core().ExecuteShortcut('O');
    rig.runFor(StallFor / 1000 + 4000);

    const std::vector<float> frames = rig.synth.streams.heard();
    std::int64_t resumed = -1; // the first frame after the stall
    for (const ScriptedAudioStreams::Block &b : rig.synth.streams.blocks())
        if (resumed < 0 && b.askedAt >= StallAt + StallFor)
            resumed = b.firstFrame;
    ASSERT_GE(resumed, 0);
    const std::int64_t window = 44100 / 10; // 100 ms: each holds a note's sound or its tail
    std::int64_t lastSound = resumed;
    for (std::int64_t at = resumed; at < std::int64_t(frames.size()); at += window)
        if (peakOf(frames, at, window) > 1e-3f)
            lastSound = at + window;
    const double heardMs = double(lastSound - resumed) * 1000 / 44100;
    EXPECT_GE(heardMs, 1700) << "the fade is heard from the song's level";
    EXPECT_LE(heardMs, 2600) << "and ends the song when it has run";
    const float start = peakOf(frames, resumed, 6 * window);
    const float later = peakOf(frames, resumed + 12 * window, 6 * window);
    EXPECT_LT(later, 0.7f * start) << "falling";
    EXPECT_FALSE(sharedState().player.Playing);
}
