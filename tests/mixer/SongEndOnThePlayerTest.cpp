// The song's early ends on the real player: the fade-out key, scan mode and the
// drums-and-bass solo, with the real mixer, the real event dispatch and the real shortcut
// commands around the player on the test engine.

#include "PlayerWithMixer.h"

#include "core/shortcuts/ShortcutCommands.h"
#include "mixer/ChannelStrip.h"
#include "mixer/frmIndic.h"
#include "support/KaraokeSong.h"
#include "support/SmfWriter.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

QString label(PlayerWithMixer &p, int channel)
{
    return p.mixer.window().picMidi(channel)->lblProgram()->text();
}

QByteArray tenSeconds()
{
    KaraokeSong song;
    song.lengthMs = 10000;
    return song.toBytes();
}

} // namespace

TEST(SongEndOnThePlayer, TheFadeOutKeyFadesOverWhatIsLeftOfTheSongAtMostFadeOutTime)
{
    struct Case {
        int fadeOutSeconds;
        qint64 fadeMs; // the key comes at 4 s, the song's last record at 9.95 s
    };
    // What is left of the song, 5950 ms, fades over its whole seconds.
    for (const Case c : {Case{3, 3000}, Case{30, 5000}}) {
        SCOPED_TRACE(c.fadeOutSeconds);
        PlayerWithMixer p;
        Settings::instance().mixer.FadeOutTime = c.fadeOutSeconds;
        p.play(tenSeconds());
        p.h.runUntil(4000);
        ASSERT_TRUE(p.playing());
        const int before = p.master();
        ASSERT_GE(before, 50);
        const qint64 start = p.h.now();

        FadeOutSong();
        p.h.runUntil(start + c.fadeMs / 2);
        EXPECT_TRUE(p.playing());
        EXPECT_NEAR(p.master(), before / 2, before / 10);

        p.h.runUntil(start + c.fadeMs - 200);
        EXPECT_TRUE(p.playing());
        p.h.runUntil(start + c.fadeMs + 200);
        EXPECT_FALSE(p.playing());
        EXPECT_EQ(p.master(), before);
    }
}

TEST(SongEndOnThePlayer, ScanModeFadesEachSongOutAfterScanTimeThenAsksForTheNextOneOnceFaded)
{
    PlayerWithMixer p;
    p.h.settings.player.ScanTime = 2;
    Settings::instance().player.ScanTime = 2;
    p.h.player.setValue(PlayerServices::chkScan, 1);
    ASSERT_TRUE(sharedState().player.ScanMode && sharedState().player.KAllMode);
    p.play(tenSeconds());
    const qint64 start = p.h.now();

    p.h.runUntil(start + 1900);
    EXPECT_FALSE(p.channels.fadingOut());
    p.h.runUntil(start + 2300);
    EXPECT_TRUE(p.channels.fadingOut());
    // The next song comes only once the fade has ended and the song has stopped.
    EXPECT_FALSE(p.h.fakes.log.calls.contains("ListView1_DblClick @2"));
    p.h.runUntil(start + 2300 + 3000);
    EXPECT_FALSE(p.channels.fadingOut());
    EXPECT_TRUE(p.h.fakes.log.calls.contains("ListView1_DblClick @2"));
}

TEST(SongEndOnThePlayer, APausedSongWithAFadeRequestedEndsOnceItHasPlayedFadeOutTime)
{
    PlayerWithMixer p;
    p.h.settings.player.ScanTime = 30;
    Settings::instance().player.ScanTime = 30;
    Settings::instance().mixer.FadeOutTime = 6;
    p.h.player.setValue(PlayerServices::chkScan, 1);
    p.play(tenSeconds());
    const qint64 start = p.h.now();
    p.h.runUntil(start + 3000);
    p.h.player.cmdPause_Click();
    p.h.runFor(500);
    ASSERT_TRUE(sharedState().player.Paused);

    FadeOutSong(); // paused: no fade now, the song ends at 6 s of play
    p.h.runFor(1000);
    EXPECT_TRUE(p.playing());
    p.h.player.cmdPlay_Click();
    p.h.runFor(2800); // about 5.8 s of play
    EXPECT_FALSE(p.channels.fadingOut());
    p.h.runFor(600);
    EXPECT_TRUE(p.channels.fadingOut());
}

TEST(SongEndOnThePlayer, DrumsAndBassSoloMutesExactlyTheOtherChannelsThatPlayed)
{
    PlayerWithMixer p;
    SmfWriter w(1, 500); // a tick is a millisecond
    w.addTrack().tempo(0, 500000);
    SmfTrack &t = w.addTrack();
    for (int i = 0; i < 20; ++i)
        for (int ch : {0, 1, 4, 9}) {
            t.noteOn(ch == 0 ? 250 : 0, ch, 48 + ch, 90);
            t.noteOff(0, ch, 48 + ch);
        }
    p.play(w.toBytes());
    p.h.runUntil(p.h.now() + 1500);
    ASSERT_TRUE(p.playing());

    ToggleDrumsBassSolo();
    for (int ch = 0; ch < 16; ++ch)
        EXPECT_EQ(p.channels.channelMuted(ch), ch != 1 && ch != 9) << ch;

    // Ending the solo brings back every channel that played; the others stay as they were.
    ToggleDrumsBassSolo();
    for (int ch = 0; ch < 16; ++ch) {
        const bool played = ch == 0 || ch == 1 || ch == 4 || ch == 9;
        EXPECT_EQ(p.channels.channelMuted(ch), !played) << ch;
    }
}

TEST(SongEndOnThePlayer, AProgramChangeAfterABankSelectShowsTheBankInTheLabel)
{
    PlayerWithMixer p;
    SmfWriter w(1, 500);
    w.addTrack().tempo(0, 500000);
    SmfTrack &t = w.addTrack();
    t.controlChange(0, 2, 0, 8).controlChange(0, 2, 32, 1).programChange(10, 2, 30);
    t.programChange(0, 3, 30);
    for (int i = 0; i < 8; ++i) {
        t.noteOn(100, 2, 60, 90).noteOn(0, 3, 62, 90);
        t.noteOff(100, 2, 60).noteOff(0, 3, 62);
    }
    p.play(w.toBytes());
    p.h.runUntil(p.h.now() + 1000);

    EXPECT_TRUE(p.h.player.ChannelHasBank(2));
    EXPECT_FALSE(p.h.player.ChannelHasBank(3));
    EXPECT_TRUE(label(p, 2).startsWith("B:8.1.30-")) << label(p, 2).toStdString();
    EXPECT_FALSE(label(p, 3).startsWith("B:")) << label(p, 3).toStdString();
}
