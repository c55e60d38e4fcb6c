#include "support/PlayerHarness.h"

#include "core/MessageNumbers.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/guarded/ReadTimeLimit.h"
#include "platform/midifile/MidiFileApi.h"
#include "platform/queue/MidiCodes.h"
#include "playback/player/PlayerTimers.h"
#include "support/KaraokeSong.h"
#include "support/MountTableFile.h"
#include "support/SmfWriter.h"
#include "support/fakes/FakeLibrary.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray shortSong(int key = 60, int lengthMs = 2000)
{
    SmfWriter w(0, 500); // a tick is a millisecond
    SmfTrack &t = w.addTrack();
    for (int ms = 0; ms + 100 <= lengthMs; ms += 100)
        t.noteOn(ms == 0 ? 0 : 50, 0, key, 100).noteOff(50, 0, key);
    return w.toBytes();
}

// The keys of the notes that went out after the first `before` notes.
QList<int> keysAfter(PlayerHarness &h, qsizetype before)
{
    QList<int> keys;
    const auto notes = h.notesOut();
    for (qsizetype i = before; i < notes.size(); ++i)
        keys << notes[i].key;
    return keys;
}

// A mixer whose song parameters change the key, as the song's stored key does.
class KeyChangingMixer : public FakeMixer {
public:
    using FakeMixer::FakeMixer;
    void ApplySongParams(const SongRequest &song, bool vocalist) override
    {
        FakeMixer::ApplySongParams(song, vocalist);
        neighbours().channels->setTranspose(3);
    }
};

// True when no file is open in the engine's reader.
bool readerClosed()
{
    MidiFileMessage m;
    m.number = 1;
    return mMidiFileGetMessage(&m) == 0;
}
} // namespace

TEST(SongLoading, AnArchiveGoesToItsProgramAndTheSongPlaysOn)
{
    PlayerHarness h;
    h.play(h.writeSong("a.mid", shortSong(60, 4000)));
    h.runFor(1000);
    const QString zip = h.writeSong("songs.zip", "PK\x03\x04");
    const qsizetype notesBefore = h.notesOut().size();
    h.play(zip);
    EXPECT_EQ(h.core.opened, QStringList{zip});
    h.runFor(1000);
    EXPECT_TRUE(sharedState().player.Playing);
    EXPECT_GT(h.notesOut().size(), notesBefore);
}

TEST(SongLoading, AnUnknownTypeIsRefusedWithAStatusText)
{
    PlayerHarness h;
    h.play(h.writeSong("a.mid", shortSong(60, 4000)));
    h.runFor(1000);
    h.play(h.writeSong("notes.xyz", "text"));
    EXPECT_TRUE(h.core.opened.isEmpty());
    EXPECT_EQ(h.core.panels.value(2),
              GetMessageText(MessageNumber::UnsupportedFileType) + "notes.xyz");
    h.runFor(1000);
    EXPECT_TRUE(sharedState().player.Playing);
    EXPECT_EQ(h.player.currentSong().file, h.home.appFolder() + "songs/notes.xyz");
}

TEST(SongLoading, ASecondRequestWhileLoadingPlaysTheSecondSong)
{
    // The second request comes before the event loop turns (the first song waits for its
    // build), 5 ms after it (it is being built), 11 ms after it (its start is due while the
    // rest of it is built) or 2 s after it (it plays).
    for (int gap : {0, 5, 11, 2000}) {
        SCOPED_TRACE(gap);
        PlayerHarness h;
        h.timers.setCallbackCostMs(1);
        KaraokeSong first;
        first.keys = {40, 41, 42};
        KaraokeSong second;
        second.keys = {80, 81, 82};
        h.play(h.writeSong("first.kar", first.toBytes()), "First");
        h.runFor(gap);
        // While the first song is built the request waits: it comes back 5 ms later. A song
        // whose start is due, or that plays, is stopped and the second one loads at once.
        const bool building = gap == 5 || gap == 11;
        const bool waits = gap == 5;
        EXPECT_EQ(h.song.LoadingControls, building);
        const qsizetype request = h.notesOut().size();
        h.play(h.writeSong("second.kar", second.toBytes()), "Second");
        EXPECT_EQ(h.player.timers().timerStartPlay->isActive(), waits);
        EXPECT_EQ(h.core.panels.value(1) == GetMessageText(711) + "Second", !waits);
        h.runFor(PlayerTimers::StartPlayInterval + 1);
        EXPECT_EQ(h.core.panels.value(1), GetMessageText(711) + "Second");
        h.runFor(3000);
        const QList<int> keys = keysAfter(h, request);
        ASSERT_FALSE(keys.isEmpty());
        for (int key : keys)
            EXPECT_GE(key, 80) << "a note of the first song after the second request";
        EXPECT_TRUE(sharedState().player.Playing);
    }
}

TEST(SongLoading, WithAutoStartTheSongWaitsForPlay)
{
    PlayerHarness h;
    h.settings.player.AutoStart = true;
    h.play(h.writeSong("a.mid", shortSong()));
    h.runFor(500);
    EXPECT_TRUE(h.window.cmdPlay->isEnabled());
    EXPECT_FALSE(h.window.cmdPause->isEnabled());
    EXPECT_TRUE(h.window.cmdStop->isEnabled());
    EXPECT_FALSE(sharedState().player.Playing);
    EXPECT_NE(h.player.MidiOutput1().State(), 2);
    EXPECT_TRUE(h.notesOut().isEmpty());
}

TEST(SongLoading, AWarningOfTheReaderMarksTheSongAndItPlays)
{
    PlayerHarness h;
    SmfWriter w(0, 500);
    w.addTrack().noteOn(0, 0, 60, 100).noteOff(300, 0, 60).withoutEndOfTrack();
    h.play(h.writeSong("noend.mid", w.toBytes()));
    EXPECT_EQ(h.song.Mp3TagInfo, GetMessageText(716) + "5)\r\n");
    EXPECT_EQ(h.player.lblErroreText(), "!");
    h.runFor(500);
    EXPECT_EQ(h.notesOut().size(), 1);
}

TEST(SongLoading, AnUnreadableFileIsReportedAndClosed)
{
    PlayerHarness h;
    h.play(h.writeSong("a.mid", shortSong()));
    h.runFor(100);
    h.play(h.writeSong("broken.mid", "this is not a MIDI file"));
    EXPECT_EQ(h.core.panels.value(2), GetMessageText(MessageNumber::SongNotASongFile).arg(1085));
    EXPECT_EQ(h.player.lblErroreText(), "!");
    EXPECT_TRUE(readerClosed());
    EXPECT_EQ(h.beeper.count, 1);
}

TEST(SongLoading, AMissingFileIsReportedAndForgotten)
{
    PlayerHarness h;
    h.play(h.home.appFolder() + "songs/gone.kar");
    EXPECT_EQ(h.core.panels.value(2), GetMessageText(714) + "1003)");
    EXPECT_EQ(h.player.lblErroreText(), "!");
    EXPECT_TRUE(h.player.currentSong().file.isEmpty());
    EXPECT_EQ(h.core.focusMoves, 1);
    EXPECT_FALSE(h.player.playState().SongLoading);
}

TEST(SongLoading, AVocalistPartLabelsItsChannel)
{
    PlayerHarness h;
    h.settings.player.VocalistChannel = 14;
    SmfWriter w(0, 500);
    w.addTrack().noteOn(0, 14, 60, 3).noteOn(0, 0, 62, 100).noteOff(200, 0, 62);
    h.play(h.writeSong("guide.mid", w.toBytes()));
    EXPECT_EQ(h.fakes.mixer.lblProgram[14], GetMessageText(708));
    EXPECT_TRUE(h.fakes.mixer.imgVoc);
}

TEST(SongLoading, PreparationShowsTheSongsLengthTempoAndFacts)
{
    PlayerHarness h;
    h.fakes.channels.setSoloChannel(3); // only channel 3 would sound
    h.fakes.channels.songBankSelect(2, Midi::BankSelectMsb, 1);
    h.fakes.channels.songBankSelect(2, Midi::BankSelectLsb, 2);
    h.fakes.channels.songProgramChange(2, 30);
    SmfWriter w(1, 500); // no tempo event: 120 beats a minute, a tick is a millisecond
    w.addTrack().text(0, "header");
    w.addTrack().noteOn(0, 0, 60, 100).noteOff(187500, 0, 60);
    h.play(h.writeSong("long.mid", w.toBytes()));

    EXPECT_EQ(h.fakes.mixer.lblTempo, "120");
    EXPECT_EQ(h.fakes.mixer.lblKey, "C+");
    EXPECT_EQ(h.window.picTime[1]->text(), "03:07");
    EXPECT_EQ(h.lyrics.picTime.value(2), "03:07");
    EXPECT_EQ(h.core.panels.value(2), "F:1" + GetMessageText(723) + "2 ");
    EXPECT_EQ(h.core.panels.value(1), GetMessageText(711) + "Song");
    EXPECT_EQ(h.fakes.channels.soloChannel(), -1);
    for (int ch = 0; ch < 16; ++ch) {
        const ChannelPatch &p = h.fakes.channels.channelPatch(ch);
        EXPECT_EQ(p.BankMsb, 0);
        EXPECT_EQ(p.BankLsb, 0);
        EXPECT_EQ(p.Program, ch == 9 ? 0 : -1);
    }
    h.runFor(500);
    EXPECT_EQ(h.notesOut().size(), 1); // channel 0 sounds: the solo is off
    EXPECT_GE(h.lines.resets, 1);
    EXPECT_EQ(h.handler.resets, 1);
}

TEST(SongLoading, ResetsComeInTheirOrderBeforeTheFileOpens)
{
    PlayerHarness h;
    h.play(h.writeSong("a.mid", shortSong()));
    const QStringList order = h.fakes.log.calls;
    const auto at = [&](const QString &call) { return order.indexOf(call); };
    ASSERT_GE(at("SyncRecordStart"), 0);
    EXPECT_EQ(order.count("SyncRecordStart"), 1);
    EXPECT_LT(at("SyncRecordStart"), at("ResetMixerControls"));
    EXPECT_LT(at("ResetMixerControls"), at("SetChannelLabels"));
    EXPECT_LT(at("SetChannelLabels"), at("resetControllerValues"));
    EXPECT_LT(at("resetControllerValues"), at("ApplySongParams"));
    EXPECT_LT(at("ApplySongParams"), at("ResetChannelIndicators"));
}

TEST(SongLoading, AFlagLeftBusyHoldsARequestForOneSecondAtMost)
{
    PlayerHarness h;
    h.player.playState().PumpBusy = true; // stuck: no tick will ever clear it
    h.play(h.writeSong("a.mid", shortSong()), "Held");
    h.runFor(990);
    EXPECT_NE(h.core.panels.value(1), GetMessageText(711) + "Held");
    EXPECT_TRUE(h.player.timers().timerStartPlay->isActive());
    h.runFor(20);
    EXPECT_EQ(h.core.panels.value(1), GetMessageText(711) + "Held");
    EXPECT_FALSE(h.player.playState().PumpBusy);
    h.runFor(500);
    EXPECT_FALSE(h.notesOut().isEmpty());
}

TEST(SongLoading, TheSongStartsInTheKeyItsParametersSet)
{
    CallLog log;
    KeyChangingMixer mixer(log); // outlives the player, which calls it when it closes
    PlayerHarness h;
    neighbours().mixer = &mixer;
    h.play(h.writeSong("a.mid", shortSong(60, 300)));
    h.runFor(500);
    EXPECT_EQ(keysAfter(h, 0), (QList<int>{63, 63, 63}));
}

TEST(SongLoading, EachRefusedSongNamesItsCause)
{
    PlayerHarness h;
    const QString big = h.writeSong("big.mid", "MThd");
    QFile(big).resize(65 * 1024 * 1024); // sparse: nothing is written
    const QString locked = h.writeSong("locked.mid", shortSong());
    QFile::setPermissions(locked, QFile::WriteOwner);
    const bool lockedReadable = QFile(locked).open(QIODevice::ReadOnly); // root reads anyway
    struct Case {
        QString path;
        QString status;
    };
    const Case cases[] = {
        {h.writeSong("text.mid", "words, not notes"),
         GetMessageText(MessageNumber::SongNotASongFile).arg(1085)},
        {big, GetMessageText(MessageNumber::SongTooLarge).arg(1085)},
        {locked, GetMessageText(MessageNumber::SongCannotOpen)
                     .arg(QString::fromLocal8Bit(std::strerror(EACCES)))
                     .arg(1003)},
    };
    for (const Case &c : cases) {
        if (c.path == locked && lockedReadable)
            continue;
        h.play(c.path);
        EXPECT_EQ(h.core.panels.value(2), c.status) << c.path.toStdString();
    }
}

TEST(SongLoading, APipeAsTheSongIsRefusedAtOnceAndTheNextSongPlays)
{
    PlayerHarness h;
    const QString pipe = h.home.appFolder() + "songs/pipe.mid";
    QDir().mkpath(h.home.appFolder() + "songs");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    h.play(pipe); // nobody ever writes to it: a blocking open would never return
    EXPECT_EQ(h.core.panels.value(2), GetMessageText(MessageNumber::SongNotASongFile).arg(1085));
    h.play(h.writeSong("a.mid", shortSong()));
    h.runFor(500);
    EXPECT_FALSE(h.notesOut().isEmpty());
}

// The reader gives up on a file it cannot read within its time limit (10 s; a stalled network
// folder may block for minutes). A 60 MB file read against a limit of 1 ms, with a server's
// folder mounted, stands for it.
TEST(SongLoading, ASongReadPastTheTimeLimitIsRefusedAndTheNextSongPlays)
{
    MountTableFile mounts(MountTableFile::withNetworkFolder());
    struct LimitGuard {
        ~LimitGuard() { setGuardedReadTimeLimit(10000); }
    } guard;
    PlayerHarness h;
    const QString slow = h.writeSong("slow.mid", "MThd");
    QFile(slow).resize(60 * 1024 * 1024); // sparse, and below the size cap
    const QString tooSlow = GetMessageText(MessageNumber::SongReadTooSlow).arg(1085);

    h.play(slow); // read whole within the default limit: refused for its content only
    EXPECT_NE(h.core.panels.value(2), tooSlow);
    setGuardedReadTimeLimit(1);
    h.play(slow);
    EXPECT_EQ(h.core.panels.value(2), tooSlow);
    setGuardedReadTimeLimit(10000);
    h.play(h.writeSong("a.mid", shortSong()));
    h.runFor(500);
    EXPECT_FALSE(h.notesOut().isEmpty());
}
