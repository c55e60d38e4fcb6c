// The song player with no window at all. This program runs on a QCoreApplication, where
// making any widget aborts, so every step below proves the player needs none.
#include "support/PlayerHarness.h"

#include "playback/player/SongPlayer.h"
#include "support/SmfWriter.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int NoteCount = 4;
constexpr qint32 NoteMs = 500; // a quarter at 120 beats a minute

// Four quarter notes on channel 1, one after the other.
QByteArray fourNotes()
{
    SmfWriter w(1, 480);
    w.addTrack().tempo(0, 500000).timeSignature(0, 4, 4);
    SmfTrack &notes = w.addTrack();
    for (int k = 0; k < NoteCount; ++k)
        notes.noteOn(0, 0, 60 + k, 100).noteOff(480, 0, 60 + k);
    return w.toBytes();
}

struct BarePlayer : PlayerTestBed {
    BarePlayer()
    {
        InitLanguages();
        useLanguageCatalogue(0);
        fakes.channels.setMasterControllers({{7, 10, 93, 91}, {127, 127, 0, 0}, {0, 0, 0, 0}});
        PlayerOnEngine::open(player, settings);
        engine.capture().clear();
        QObject::connect(&player, &SongPlayer::playing, [this] { heard << "playing"; });
        QObject::connect(&player, &SongPlayer::paused, [this] { heard << "paused"; });
        QObject::connect(&player, &SongPlayer::stopped, [this] { heard << "stopped"; });
        QObject::connect(&player, &SongPlayer::positionChanged,
                         [this](qint32 ms) { positions << ms; });
    }
    void play()
    {
        const QString path = home.writeFile("songs/four.mid", fourNotes());
        player.PlaySong(SongRequest::ofFile(path, SongRequest::Origin::Library));
    }
    void runUntil(qint64 ms) { PlayerOnEngine::runUntil(timers, ms); }
    // Runs until the player reports the song stopped (at most `limitMs` of song time).
    void runToStop(qint64 limitMs)
    {
        while (!heard.contains("stopped") && timers.nowMs() < limitMs)
            runUntil(timers.nowMs() + 10);
    }
    QList<int> keysOut()
    {
        engine.clock.settle();
        QList<int> keys;
        for (const auto &m : engine.capture().messages())
            if (m.bytes.size() == 3 && (m.bytes[0] & 0xF0) == 0x90 && m.bytes[2] > 0)
                keys << m.bytes[1];
        return keys;
    }

    FakeLyricLineBuilder lines{&song.Table};
    SongPlayer player{{timers, engine.clock, core, song, settings, lines, fakes.mixer}};
    QStringList heard;
    QList<qint32> positions;
};

} // namespace

TEST(SongPlayer, PlaysASongToItsEndWithoutAWindowAndSaysSo)
{
    BarePlayer p;
    p.play();
    p.runUntil(p.timers.nowMs() + NoteMs);
    EXPECT_EQ(p.heard, QStringList{"playing"});
    EXPECT_TRUE(sharedState().player.Playing);

    p.runToStop(p.timers.nowMs() + 10 * NoteMs);
    EXPECT_EQ(p.heard, (QStringList{"playing", "stopped"}));
    EXPECT_FALSE(sharedState().player.Playing);
    EXPECT_EQ(p.keysOut(), (QList<int>{60, 61, 62, 63}));
    // The position moved forward through the song while it played.
    ASSERT_GE(p.positions.size(), 2);
    EXPECT_TRUE(std::is_sorted(p.positions.begin(), p.positions.end()));
    EXPECT_GE(p.positions.last(), (NoteCount - 1) * NoteMs);
    EXPECT_LE(p.positions.last(), NoteCount * NoteMs + 200);
    // The plain controls show a stopped player: play on, pause off.
    EXPECT_TRUE(p.player.isEnabled(PlayerServices::cmdPlay));
    EXPECT_FALSE(p.player.isEnabled(PlayerServices::cmdPause));
}

TEST(SongPlayer, PauseAndResumeAreSignalledAndThePositionGoesOnFromThePause)
{
    BarePlayer p;
    p.play();
    p.runUntil(p.timers.nowMs() + NoteMs + NoteMs / 2);
    p.player.cmdPause_Click();
    EXPECT_EQ(p.heard, (QStringList{"playing", "paused"}));
    ASSERT_FALSE(p.positions.isEmpty());
    const qint32 pausedAt = p.positions.last();
    const qsizetype before = p.positions.size();
    p.runUntil(p.timers.nowMs() + 3 * NoteMs);

    p.player.cmdPlay_Click();
    p.runToStop(p.timers.nowMs() + 10 * NoteMs);
    EXPECT_EQ(p.heard, (QStringList{"playing", "paused", "playing", "stopped"}));
    ASSERT_GT(p.positions.size(), before);
    EXPECT_GE(p.positions[before], pausedAt);
    EXPECT_LT(p.positions[before], pausedAt + NoteMs);
    EXPECT_EQ(p.keysOut(), (QList<int>{60, 61, 62, 63}));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
