#include "playback/media/MediaSong.h"
#include "core/MessageNumbers.h"
#include "core/ZelvioMod.h"
#include "core/neighbours/LibraryServices.h"
#include "playback/RecordingLyricsDisplay.h"
#include "playback/lyricprint/LyricPrinter.h"
#include "playback/lyricprint/SongChordSource.h"
#include "playback/media/MediaDevice.h"
#include "playback/player/PlayerTimers.h"
#include "support/FakeMediaBackend.h"
#include "support/KaraokeSong.h"
#include "support/Mp3TagWriter.h"
#include "support/PlayerHarness.h"
#include "support/fakes/FakeEngine.h"

#include <QImage>

#include "playback/NoChords.h"

#include <gtest/gtest.h>

namespace {

// The lyrics display, with what a media song adds: pictures, refreshes and the credits.
class MediaLyrics : public RecordingLyricsDisplay {
public:
    void ShowSongPicture(const QString &path, const QImage &) override { backgrounds << path; }
    void RefreshLyrics() override { ++refreshes; }
    void ShowCredits() override { ++credits; }
    QStringList backgrounds;
    int refreshes = 0;
    int credits = 0;
};

// The song player and its window on the engine of the test, with the media device over a
// fake backend and the real lyric printer.
struct MediaHarness : PlayerTestBed {
    MediaHarness()
    {
        InitLanguages();
        useLanguageCatalogue(0);
        fakes.channels.setMasterControllers({{7, 10, 93, 91}, {127, -1, 0, 0}, {0, 0, 0, 0}});
        fakes.channels.master = 100;
        PlayerOnEngine::open(player, settings);
        engine.capture().clear();
    }
    QString write(const QString &name, const QByteArray &bytes)
    {
        return home.writeFile("songs/" + name, bytes);
    }
    void play(const QString &path, int volume = 0)
    {
        SongRequest song;
        song.file = path;
        song.title = QStringLiteral("Song");
        song.volume = volume;
        player.PlaySong(song);
    }
    // Plays `path` and lets the backend answer.
    void playOpened(const QString &path)
    {
        play(path);
        backend.answerOpen();
    }
    // Moves on `ms`, the media position following the clock while the media sounds.
    void playFor(qint64 ms)
    {
        const qint64 until = timers.nowMs() + ms;
        while (timers.nowMs() < until) {
            PlayerOnEngine::runUntil(timers, timers.nowMs() + 10);
            backend.pass(10);
        }
    }
    int keyOf(int position) const
    {
        return neighbours().library->ShortcutKey(position).at(0).unicode();
    }
    QString picTime(int i) const { return window.picTime[size_t(i - 1)]->text(); }

    FakeLyricLineBuilder lines{&song.Table};
    MediaLyrics lyrics;
    NoChords chords;
    LyricPrinter printer{lyrics, song, settings, chords, engine.clock};
    RecordingSongEvents handler;
    FakeMediaBackend backend;
    MediaDevice media{backend, settings.display};
    SongPlayer player{{timers, engine.clock, core, song, settings, lines, fakes.mixer, &lyrics,
                       &handler, &media, &printer}};
    frmPlay window{player};
};

QByteArray taggedWithLyrics(const QByteArray &lrc)
{
    Mp3TagWriter w;
    w.title = "Song";
    w.fields = {Mp3TagWriter::field("IND", "11"), Mp3TagWriter::field("LYR", lrc)};
    return w.bytes();
}

} // namespace

TEST(MediaSongLoading, LyricsComeFromTheTagThenSongExtLrcThenSongLrcElseTheCredits)
{
    struct Case {
        bool tag, extLrc, lrc;
        QString firstLine;
    };
    const Case cases[] = {
        {true, true, true, "from the tag"},
        {false, true, true, "from song.mp3.LRC"},
        {false, false, true, "from song.LRC"},
        {false, false, false, ""},
    };
    for (const Case &c : cases) {
        MediaHarness h;
        const QString song =
            h.write("song.mp3", c.tag ? taggedWithLyrics("[00:01.00]from the tag") : "mp3");
        if (c.extLrc)
            h.write("song.mp3.LRC", "[00:01.00]from song.mp3.LRC");
        if (c.lrc)
            h.write("song.LRC", "[00:01.00]from song.LRC");
        h.playOpened(song);
        EXPECT_EQ(h.lines.placed.value(0), c.firstLine);
        EXPECT_EQ(h.lyrics.credits, c.firstLine.isEmpty() ? 1 : 0);
        EXPECT_EQ(h.song.Mp3HasLyrics, !c.firstLine.isEmpty());
    }
}

TEST(MediaSongLoading, TheSongVolumeRaisesTheMasterWithinItsRangeAndStopPutsItBack)
{
    for (auto [master, expected] : {std::pair{100, 120}, std::pair{110, 127}}) {
        MediaHarness h;
        h.fakes.channels.master = master;
        h.play(h.write("a.mp3", "mp3"), 20);
        EXPECT_EQ(h.fakes.channels.master, expected);
        EXPECT_EQ(h.fakes.channels.savedMasterLevel(), master);
        h.backend.answerOpen();
        h.player.StopSong();
        EXPECT_TRUE(h.fakes.log.calls.contains("RestoreMasterVolume"));
    }
}

TEST(MediaSongLoading, AFailedOrSilentOpenBeepsShowsTheErrorAndPlaysNothing)
{
    MediaHarness refused;
    refused.backend.refusals = {"no video", "Could not demultiplex stream."};
    refused.play(refused.write("bad.mp3", "junk"));
    refused.backend.answerOpen();
    refused.backend.answerOpen();
    EXPECT_EQ(refused.beeper.count, 1);
    EXPECT_EQ(refused.core.panels[2],
              "Error: The media file cannot be played. (Could not demultiplex stream.)");
    EXPECT_EQ(refused.backend.calls.last(), "close");
    EXPECT_FALSE(refused.player.playState().SongLoading);
    EXPECT_FALSE(refused.player.timers().Timer2->isActive());

    MediaHarness missing;
    missing.play(missing.home.appFolder() + "songs/none.mp3");
    EXPECT_EQ(missing.core.panels[2], "Error: " + GetMessageText(MediaDevice::MsgFileNotFound));
    EXPECT_FALSE(missing.player.playState().SongLoading);

    MediaHarness silent;
    silent.play(silent.write("a.mp3", "mp3"));
    silent.playFor(9900);
    EXPECT_TRUE(silent.player.playState().SongLoading);
    silent.playFor(200);
    EXPECT_EQ(silent.core.panels[2], "Error: " + GetMessageText(MessageNumber::MediaOpenTimedOut));
    EXPECT_FALSE(silent.player.playState().SongLoading);
    EXPECT_EQ(silent.beeper.count, 1);
}

TEST(MediaSongLoading, ASecondSongAskedForWhileTheFirstOpensIsTheOneThatPlays)
{
    MediaHarness h;
    h.play(h.write("first.mp3", "mp3"));
    const MediaBackend::Answer late = h.backend.pending;
    const QString second = h.write("second.mp3", "mp3");
    h.play(second);
    h.playFor(10); // the retry timer
    late(true, QString());
    EXPECT_EQ(h.backend.openedUrl.toLocalFile(), second);
    EXPECT_TRUE(h.player.playState().SongLoading);
    h.backend.answerOpen();
    EXPECT_FALSE(h.player.playState().SongLoading);
    EXPECT_EQ(h.backend.calls.count("play"), 1);
    EXPECT_EQ(h.player.currentSong().file, second);
}

TEST(MediaSongLoading, TheLengthShowsAsMinutesAndSecondsAndTheTickRunsEveryQuarterSecond)
{
    MediaHarness h;
    h.backend.lengthMs = 185000;
    h.playOpened(h.write("a.mp3", "mp3"));
    EXPECT_EQ(h.picTime(2), "03:05");
    EXPECT_TRUE(h.player.timers().Timer2->isActive());
    EXPECT_EQ(h.player.timers().Timer2->interval(), MediaSong::UpdateInterval);
    EXPECT_EQ(sharedState().player.CurrentFileType, 2);
    EXPECT_TRUE(h.player.isEnabled(PlayerControls::sliOut));
    h.playFor(2300);
    EXPECT_EQ(h.picTime(1), "00:02");
    EXPECT_EQ(h.player.sliOutValue(), 1); // 2 s of 185 s
}

TEST(MediaSongPump, EachSyllableIsPrintedOnceInOrderWhenItsTimeComes)
{
    MediaHarness h;
    h.playOpened(
        h.write("a.mp3", taggedWithLyrics("[00:01.00]One <00:01.40>two <00:03.00>three\r\n")));
    // The media ticks come every 250 ms.
    h.playFor(1000);
    EXPECT_TRUE(h.lyrics.sung.isEmpty());
    h.playFor(300); // "One"; "two" follows in 400 ms, so no countdown
    ASSERT_EQ(h.lyrics.sung.size(), 1);
    EXPECT_EQ(h.song.SongTime, 0);
    h.playFor(250); // "two", 1.6 s before "three"
    ASSERT_EQ(h.lyrics.sung.size(), 2);
    EXPECT_GT(h.song.SongTime, h.timers.nowMs());
    h.playFor(2000);
    ASSERT_EQ(h.lyrics.sung.size(), 3);
    EXPECT_EQ(h.lyrics.sung[0], (RecordingLyricsDisplay::Sung{h.lyrics.sung[0].row, 1, 4}));
    EXPECT_EQ(h.lyrics.sung[1].first, 5);
    EXPECT_EQ(h.lyrics.sung[2].first, 9);
    EXPECT_EQ(h.song.SongTime, 0); // the last syllable
}

TEST(MediaSongPump, AnUntimedLyricFileShowsItsLinesAndFiresNothing)
{
    MediaHarness h;
    const QString song = h.write("a.mp3", "mp3");
    h.write("a.mp3.LRC", "First line\r\nSecond line\r\n");
    h.playOpened(song);
    EXPECT_EQ(h.lines.placed, (QStringList{"First line", "Second line"}));
    EXPECT_FALSE(h.song.Mp3TimedLyrics);
    h.playFor(3000);
    EXPECT_TRUE(h.lyrics.sung.isEmpty());
}

TEST(MediaSongPump, TheSongEndsAtItsLengthOrWhenThePositionIsLost)
{
    struct Case {
        const char *name;
        qint64 length;
        bool lost; // the backend reports the end at 2 s
        bool kAll;
        qint64 endsBy;
    };
    const Case cases[] = {
        {"at the framework's end", 3000, false, false, 3300},
        {"next song", 3000, false, true, 3300},
        {"position lost", 180000, true, false, 2300},
        {"a 0.8 s song", 800, false, false, 1100},
        {"no length known", 0, true, false, 2300},
    };
    for (const Case &c : cases) {
        MediaHarness h;
        h.backend.lengthMs = c.length;
        sharedState().player.KAllMode = c.kAll;
        h.playOpened(h.write("a.mp3", "mp3"));
        h.playFor(c.endsBy - 400);
        EXPECT_EQ(sharedState().player.CurrentFileType, 2) << c.name;
        if (c.lost)
            h.backend.ended_ = true;
        h.playFor(400);
        if (c.kAll) {
            EXPECT_EQ(h.core.shortcuts.value(0), h.keyOf(MediaSong::NextSongShortcut)) << c.name;
        } else {
            EXPECT_EQ(sharedState().player.CurrentFileType, 0) << c.name;
            EXPECT_EQ(h.backend.calls.last(), "close") << c.name;
        }
    }
}

// The framework corrects a media's length as it reads on (an MP3 without a VBR header): first
// too short or too long, then right. The song plays to the media's real end, never to a length
// read earlier, and the time strip and the slider follow the length as it is corrected, also
// after a seek made before the correction.
TEST(MediaSongPump, TheSongEndsWhereTheMediaEndsWhateverLengthTheFrameworkFirstTold)
{
    struct Case {
        const char *what;
        qint64 firstLength, correctedAtMs, realLength;
        int forwardAtMs; // Forward pressed then; 0: never
    };
    const Case cases[] = {
        {"an estimate too short", 23000, 5000, 40000, 0},
        {"too short, Forward before the correction", 23000, 5000, 40000, 3000},
        {"an estimate too long", 80000, 5000, 40000, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MediaHarness h;
        h.backend.lengthMs = c.firstLength;
        h.backend.endMs = c.realLength;
        h.playOpened(h.write("vbr.mp3", "mp3"));
        EXPECT_EQ(h.picTime(2), FormatTime(float(c.firstLength / 1000)).left(5));
        if (c.forwardAtMs > 0) {
            h.playFor(c.forwardAtMs);
            h.window.cmdForward->click();
        }
        h.playFor(c.correctedAtMs - c.forwardAtMs);
        h.backend.lengthMs = c.realLength;
        h.playFor(500);
        EXPECT_EQ(h.picTime(2), "00:40") << "the strip shows the corrected length";
        h.playFor(c.realLength - h.backend.positionMs - 1000);
        EXPECT_EQ(sharedState().player.CurrentFileType, 2) << "still plays a second before its end";
        EXPECT_GT(h.window.sliOut->value(), 90);
        EXPECT_LE(h.window.sliOut->value(), 100);
        h.playFor(1500);
        EXPECT_EQ(sharedState().player.CurrentFileType, 0) << "ended at the media's end";
        EXPECT_EQ(h.core.panels[2].toStdString(), "") << "an end like any other";
    }
}

// The desktop's sound server goes away under a media song and comes back: the song plays on
// unheard meanwhile, the status bar's notice says so as it does for a MIDI song, and it goes once
// the sound is back; the song is never given up.
TEST(MediaSongRoads, ASongWhoseSoundServerGoesPlaysOnWithTheNoSoundNotice)
{
    MediaHarness h;
    h.playOpened(h.write("a.wav", "wav"));
    h.playFor(3000);
    const std::string notice = GetMessageText(MessageNumber::SoundGoneWhilePlaying).toStdString();
    ASSERT_EQ(h.core.panels[1].toStdString().find(notice), std::string::npos);

    h.backend.serverGone = true;
    h.playFor(2000);
    EXPECT_NE(h.core.panels[1].toStdString().find(notice), std::string::npos)
        << h.core.panels[1].toStdString();
    EXPECT_EQ(sharedState().player.CurrentFileType, 2);
    EXPECT_GT(h.backend.positionMs, 4500) << "the song plays on";
    EXPECT_FALSE(h.backend.calls.contains("renew output")) << "nothing to renew without a server";

    h.backend.serverGone = false;
    h.playFor(500);
    EXPECT_EQ(h.core.panels[1].toStdString().find(notice), std::string::npos);
    EXPECT_EQ(h.core.panels[2].toStdString(), "");
    EXPECT_EQ(h.beeper.count, 0);
}

// A song the framework opens but never plays (its position stands at the start while it reads
// as playing) says it cannot be played within a few seconds and goes the way of a song at its
// end; one that starts late, or that the host pauses at once, plays on.
TEST(MediaSongPump, ASongThatNeverStartsSaysSoAndTheQueueGoesOn)
{
    struct Case {
        const char *what;
        qint64 standsMs;  // before the position first moves; -1: for good
        bool pausedFirst; // the host pauses at once for 10 s, then plays
        bool kAll;
    };
    const Case cases[] = {
        {"never starts", -1, false, false},
        {"never starts, with All", -1, false, true},
        {"starts after 3 s", 3000, false, false},
        {"paused at once for 10 s", 0, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MediaHarness h; // speaks English from here
        sharedState().player.KAllMode = c.kAll;
        h.playOpened(h.write("film.avi", "avi"));
        h.backend.soundStopped = c.standsMs != 0; // the position stands while set
        if (c.pausedFirst) {
            h.window.cmdPause->click();
            h.playFor(10000);
            h.window.cmdPlay->click();
        }
        if (c.standsMs > 0) {
            h.playFor(c.standsMs);
            h.backend.soundStopped = false;
        }
        h.playFor(4500 - std::max<qint64>(c.standsMs, 0));
        ASSERT_EQ(h.core.panels[2].toStdString(), "") << "too soon";
        h.playFor(1000);
        if (c.standsMs >= 0) {
            EXPECT_EQ(h.core.panels[2].toStdString(), "");
            EXPECT_EQ(sharedState().player.CurrentFileType, 2);
            EXPECT_GT(h.backend.positionMs, 1000);
            continue;
        }
        EXPECT_EQ(h.core.panels[2].toStdString(),
                  "Error: " + GetMessageText(MessageNumber::MediaNotPlayable).toStdString());
        EXPECT_EQ(h.beeper.count, 1);
        if (c.kAll) {
            EXPECT_EQ(h.core.shortcuts.value(0), h.keyOf(MediaSong::NextSongShortcut));
        } else {
            EXPECT_EQ(sharedState().player.CurrentFileType, 0);
            EXPECT_EQ(h.backend.calls.last(), "close");
        }
    }
}

TEST(MediaSongPump, ScanModeFadesOutAtTheFirstTickAtOrAfterTheScanTime)
{
    MediaHarness h;
    h.settings.player.ScanTime = 10;
    sharedState().player.ScanMode = true;
    h.playOpened(h.write("a.mp3", "mp3"));
    h.playFor(10100); // the tick at 10 s still sees 9.99 s
    EXPECT_TRUE(h.core.shortcuts.isEmpty());
    h.playFor(200);
    EXPECT_EQ(h.core.shortcuts, QList<int>{h.keyOf(MediaSong::FadeOutShortcut)});
}

TEST(MediaSongPump, ReadablePicturesBecomeTheBackgroundAtTheirTimes)
{
    MediaHarness h;
    const QString folder = h.home.appFolder() + "songs/";
    QImage(8, 8, QImage::Format_RGB32).save(h.home.writeFile("songs/b.png", ""), "PNG");
    QImage(8, 8, QImage::Format_RGB32).save(h.home.writeFile("songs/a.png", ""), "PNG");
    h.write("fake.png", "not a picture");
    Mp3TagWriter w;
    w.title = "Song";
    w.fields = {
        Mp3TagWriter::field("IND", "11"), Mp3TagWriter::field("LYR", "[00:01.00]x\r\n[00:05.00]y"),
        Mp3TagWriter::field("IMG", "b.png||later||00:03.00\r\nmissing.png||gone||00:01.50\r\n"
                                   "fake.png||||00:01.60\r\na.png||earlier||00:02.00")};
    h.playOpened(h.write("a.mp3", w.bytes()));
    h.playFor(2500);
    EXPECT_EQ(h.lyrics.backgrounds, QStringList{folder + "a.png"});
    h.playFor(1000);
    EXPECT_EQ(h.lyrics.backgrounds, (QStringList{folder + "a.png", folder + "b.png"}));
    EXPECT_EQ(h.lyrics.refreshes, 2);
}

TEST(MediaSongRoads, TheTransportSliderStopAndUnloadDriveTheMediaDevice)
{
    MediaHarness h;
    KaraokeSong kar;
    h.play(h.write("road.kar", kar.toBytes()));
    h.playFor(1500);
    ASSERT_TRUE(sharedState().player.Playing);

    h.backend.lengthMs = 180000;
    h.playOpened(h.write("a.mp3", "mp3"));
    EXPECT_FALSE(sharedState().player.Playing);
    EXPECT_EQ(sharedState().player.CurrentFileType, 2);
    h.playFor(2000);

    h.backend.calls.clear();
    h.player.cmdPause_Click();
    h.player.cmdPlay_Click();
    EXPECT_EQ(h.backend.calls, (QStringList{"pause", "position 2000", "play"}));

    h.backend.calls.clear();
    h.window.sliOut->setValue(50);
    EXPECT_EQ(h.backend.calls.value(0), "position 90000");

    h.engine.capture().clear();
    h.player.MPEGSetVolume(64, -1);
    EXPECT_EQ(h.backend.volumeSet, 503);
    EXPECT_TRUE(h.engine.capture().messages().empty());

    h.player.StopSong();
    EXPECT_EQ(h.backend.calls.last(), "close");
    EXPECT_EQ(sharedState().player.CurrentFileType, 0);

    h.playOpened(h.write("b.mp3", "mp3"));
    h.backend.calls.clear();
    h.player.frmPlay_Unload(h.fakes.engine);
    EXPECT_TRUE(h.backend.calls.contains("close"));
}

// Every road that moves a media song, on a media framework whose sound output stops at each
// position change, as it can on a busy machine, while the song reads as playing: the song
// sounds on at its own stored level from where the road took it.
TEST(MediaSongRoads, EveryRoadThatMovesASongKeepsItSoundingAtItsLevel)
{
    // A percentage of the song's 180 s, as the slider gives it.
    const auto at = [](int percent) { return qint64(percent) * 1800; };
    struct Road {
        const char *what;
        std::function<void(MediaHarness &)> take;
        // ms the road goes to, from the slider's value and the position before it
        std::function<qint64(int slider, qint64 was)> to;
    };
    const QList<Road> roads = {
        {"the position bar clicked half-way",
         [](MediaHarness &h) { h.window.sliOut->setValue(50); },
         [&](int, qint64) { return at(50); }},
        {"Forward", [](MediaHarness &h) { h.window.cmdForward->click(); },
         [&](int slider, qint64) { return at(slider + 10); }},
        {"Rewind", [](MediaHarness &h) { h.window.cmdRewind->click(); },
         [&](int slider, qint64) { return at(slider - 10); }},
        {"back to the start", [](MediaHarness &h) { h.window.cmdInizio->click(); },
         [](int, qint64) { return qint64(0); }},
        {"Pause, then Play",
         [](MediaHarness &h) {
             h.window.cmdPause->click();
             h.playFor(500);
             h.window.cmdPlay->click();
         },
         [](int, qint64 was) { return was; }},
        {"the bar moved while paused, then Play",
         [](MediaHarness &h) {
             h.window.cmdPause->click();
             h.window.sliOut->setValue(50);
             h.window.cmdPlay->click();
         },
         [&](int, qint64) { return at(50); }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.what);
        MediaHarness h;
        h.play(h.write("a.wav", "wav"), -50);
        h.backend.answerOpen();
        h.playFor(20000);
        const int songLevel = 50 * MediaDevice::FullVolume / 127;
        ASSERT_EQ(h.backend.volumeSet, songLevel);
        h.backend.loseSoundAtSeek = true;

        const qint64 to = road.to(h.window.sliOut->value(), h.backend.positionMs);
        road.take(h);
        ASSERT_EQ(h.backend.positionMs, to);
        h.playFor(2000);
        EXPECT_TRUE(h.backend.sounding());
        EXPECT_GT(h.backend.positionMs, to + 500) << "the song goes on from there";
        EXPECT_EQ(h.backend.volumeSet, songLevel);
        EXPECT_TRUE(h.window.cmdPause->isEnabled());
    }
}

// A click on the position bar stops the framework's sound output while the song reads as
// playing, on a sound server that takes a while to start each new stream: the song is given new
// outputs until one sounds, each waited for longer than the one before, and once it has played
// on, the next stop is met with a new output within a second again.
TEST(MediaSongRoads, ASoundServerSlowToStartAStreamGetsTheSongSoundingAgain)
{
    const struct {
        qint64 outputStartMs;
        qint64 soundingWithinMs;
    } servers[] = {{0, 1500}, {1500, 4000}, {5000, 13000}};
    for (const auto &server : servers) {
        SCOPED_TRACE(server.outputStartMs);
        MediaHarness h;
        h.playOpened(h.write("a.wav", "wav"));
        h.playFor(20000);
        h.backend.loseSoundAtSeek = true;
        h.backend.outputStartMs = server.outputStartMs;
        h.window.sliOut->setValue(50);
        const qint64 sought = h.backend.positionMs;
        h.playFor(server.soundingWithinMs);
        EXPECT_TRUE(h.backend.sounding());
        h.playFor(1500);
        EXPECT_GT(h.backend.positionMs, sought + 1000) << "the song goes on from there";

        h.backend.outputStartMs = 0;
        h.window.sliOut->setValue(70);
        h.playFor(1500);
        EXPECT_TRUE(h.backend.sounding()) << "a new output a second after the next stop";
    }
}

TEST(MediaSongInfo, TheSongListInfoShowsTheTags)
{
    MediaHarness h;
    EXPECT_EQ(h.player.ShowMP3Info(h.write("a.mp3", taggedWithLyrics("[00:01.00]x"))),
              "Title: Song\r\n\r\nLYRICS!: 11 Char (Time Stamp)\r\n");
    EXPECT_EQ(h.player.ShowMP3Info(h.write("b.mp3", "no tag")), "No Info");
}
