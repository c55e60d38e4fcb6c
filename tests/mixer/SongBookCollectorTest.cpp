/*
 * Tests the song book collector, which plays a song offline to gather its lyrics and recognised
 * chords. A LoadingPlayer fakes the load by putting a prepared event table into the song state.
 * The fixture wires the collector's links to that player and to a call log. Each test then checks
 * the order of the stop, play and show calls, the listed entries as text@time, and the melody
 * start. Timers run on a virtual clock where each callback costs 1 ms.
 */
#include "mixer/songbook/SongBookCollector.h"
#include "mixer/chords/ChordEngine.h"

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/neighbours/SharedState.h"
#include "core/startup/StartupTables.h"
#include "playback/SongState.h"

#include "support/FakeTimerHost.h"
#include "support/fakes/FakeChannelMixer.h"
#include "support/fakes/FakeNeighbours.h"
#include "support/fakes/FakePlayer.h"

#include <gtest/gtest.h>

namespace {

// A player whose song "loads" at once (or never): PlaySong fills the event table.
class LoadingPlayer : public FakePlayer {
public:
    using FakePlayer::FakePlayer;
    // Logs the AutoStart setting at the moment of the play request. When `loads` is set, the
    // prepared table becomes the song and the out slider is enabled. Otherwise the song stays as
    // it was.
    void PlaySong(const SongRequest &request) override
    {
        FakePlayer::PlaySong(request);
        log.add(QStringLiteral("AutoStart=%1").arg(Settings::instance().player.AutoStart));
        if (loads) {
            song->Table = loadedTable;
            enabled[PlayerServices::sliOut] = true;
        }
    }
    void StopSong() override
    {
        FakePlayer::StopSong();
        // Disabling the slider on stop undoes what a load enabled.
        enabled[PlayerServices::sliOut] = false;
    }

    CallLog &log;
    SongState *song = nullptr;
    SongTable loadedTable;
    bool loads = true;

    explicit LoadingPlayer(CallLog &l) : FakePlayer(l), log(l) {}
};

SongEvent note(qint32 time, int channel, int key, int velocity, int beat = 1, bool on = true)
{
    SongEvent e;
    e.Time = time;
    e.Beat = qint16(beat);
    // Note-on is 0x90 and note-off 0x80, ORed with the channel; for example, a note-on on channel
    // 3 gives 0x93.
    e.Status = quint8((on ? 0x90 : 0x80) | channel);
    e.Data1 = quint8(key);
    e.Data2 = quint8(velocity);
    return e;
}

SongEvent lyric(qint32 time, const QString &text, int line, int pos)
{
    SongEvent e;
    e.Time = time;
    e.Status = SongEvent::Meta;
    e.Data1 = SongEvent::LyricType;
    e.Text = text;
    e.Line = line;
    e.CharPos = quint16(pos);
    return e;
}

SongTable tableOf(const QList<SongEvent> &events)
{
    SongTable t;
    // Index 0 is left unused and events go in from index 1, so the table holds one entry more than
    // MsgCount.
    t.MsgTable.resize(std::size_t(events.size()) + 1);
    for (int i = 0; i < events.size(); ++i)
        t.MsgTable[std::size_t(i) + 1] = events[i];
    t.MsgCount = qint32(events.size());
    return t;
}

// A major triad on channel 1 at `time`, on `beat`, released 500 ms later.
QList<SongEvent> triad(qint32 time, int root, int beat = 1)
{
    QList<SongEvent> out;
    // The keys are 48 + root + 0, 4 and 7; for example, root 7 gives 55, 59 and 62. The releases
    // are note-offs with velocity 0 at time + 500.
    for (int offset : {0, 4, 7})
        out << note(time, 1, 48 + root + offset, 90, beat);
    for (int offset : {0, 4, 7})
        out << note(time + 500, 1, 48 + root + offset, 0, beat, false);
    return out;
}

class SongBookCollectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The note-name tables and the non-Italian notation make chord names come out as C, G and
        // so on.
        coreState().NoteNamesFlat = NoteNamesFlatTable();
        coreState().NoteNamesSharp = NoteNamesSharpTable();
        Settings::instance().assign(Settings().values());
        Settings::instance().display.ItalianNotation = false;
        neighbours().channels = &channels;
        neighbours().songBook = &collector.state();
        channels.setMelodyChannel(3);
        // Only two shapes are known, major and minor, so a major triad is named by its root alone.
        engine.table().setShapes(
            {ChordTable::makeShape("", {0, 4, 7}), ChordTable::makeShape("m", {0, 3, 7})});
        player.song = &song;
        // Each turn of the event loop takes 1 ms, so waits on the clock come to an end.
        timers.setCallbackCostMs(1);
        SongBookCollector::Links links;
        links.player = [this]() -> PlayerServices * { return &player; };
        links.song = &song;
        links.popupAction = [this](int item) { log.add(QStringLiteral("popup %1").arg(item)); };
        // Logs AutoStart and whether collecting is still on at the moment the book would be shown.
        links.showBook = [this](SongBookCollector &) {
            log.add(QStringLiteral("book AutoStart=%1 printing=%2")
                        .arg(Settings::instance().player.AutoStart)
                        .arg(collector.state().collecting()));
        };
        collector.setLinks(links);
    }
    void TearDown() override
    {
        neighbours().channels = nullptr;
        neighbours().songBook = nullptr;
    }

    void print(const QString &file = "/songs/a.mid")
    {
        SongRequest r;
        r.file = file;
        r.title = "A";
        collector.cmdPrint_Click(r);
    }
    QStringList listed() const
    {
        QStringList out;
        const SongBookEvents &e = const_cast<SongBookCollector &>(collector).events();
        // Entries are numbered from 1 to count().
        for (int i = 1; i <= e.count(); ++i)
            out << QStringLiteral("%1@%2").arg(e.at(i).Text).arg(e.at(i).Time);
        return out;
    }

    VirtualClock clock;
    FakeTimerHost timers{clock};
    CallLog log;
    LoadingPlayer player{log};
    FakeChannelMixer channels{log};
    SongState song;
    Settings &settings = Settings::instance();
    ChordEngine engine{settings.display};
    SongBookCollector collector{engine, settings.player, settings.display, timers, clock};
};

} // namespace

TEST_F(SongBookCollectorTest, StartRefusals)
{
    // A player that is still loading its controls makes print do nothing. An empty file name
    // raises popup 93. A .zip file is refused with no popup and without starting to collect.
    player.loadingControls = true;
    print();
    timers.runUntilIdle();
    EXPECT_TRUE(log.calls.isEmpty());

    player.loadingControls = false;
    print("");
    timers.runUntilIdle();
    EXPECT_EQ(log.calls, QStringList{"popup 93"});

    log.calls.clear();
    print("/songs/a.zip");
    timers.runUntilIdle();
    EXPECT_TRUE(log.calls.isEmpty());
    EXPECT_FALSE(collector.state().collecting());
}

TEST_F(SongBookCollectorTest, OfflinePassStopsLoadsReadsAndShowsTheBook)
{
    // In the result only the lyrics and the chords of the two triads remain: C at 1000 and G (root
    // 7) at 3000. The "%C" lyric and the held E and G with a velocity-0 C are not listed.
    QList<SongEvent> events{lyric(0, "%C", 1, 1),  lyric(100, "Hel", 1, 1),
                            note(200, 3, 60, 15),  note(210, 3, 60, 0),  // too soft
                            note(250, 2, 60, 100), note(260, 2, 60, 0),  // another channel
                            note(400, 3, 62, 16),  note(410, 3, 62, 0)}; // the melody starts
    events << triad(1000, 0) << lyric(2000, "lo", 1, 4)
           << triad(3000, 7)
           // E and G held, then C with velocity 0: a note-off, no recognition
           << note(5000, 1, 52, 90) << note(5000, 1, 55, 90) << note(5100, 1, 48, 0);
    player.loadedTable = tableOf(events);

    print();
    timers.runUntilIdle();
    // The run stops what is playing, starts the song with AutoStart on, and stops again after
    // reading. It then shows the book with AutoStart back off and collecting already ended.
    EXPECT_EQ(log.calls, (QStringList{"InterrompiTutto", "cmdStop_Click", "StopSong",
                                      "PlaySong /songs/a.mid|A", "AutoStart=1", "InterrompiTutto",
                                      "cmdStop_Click", "StopSong", "book AutoStart=0 printing=0"}));
    EXPECT_EQ(listed(), (QStringList{"Hel@100", "C@1000", "lo@2000", "G@3000"}));
    EXPECT_EQ(collector.state().melodyStart(), 100);
    EXPECT_FALSE(collector.running());
}

TEST_F(SongBookCollectorTest, StopRoadYieldsFifteenTurnsEach)
{
    print();
    std::vector<std::pair<QString, qint64>> seen;
    // Steps the clock one moment at a time and records the callback count whenever a new call is
    // logged, stopping after three calls.
    while (timers.activeCount() > 0 && log.calls.size() < 3) {
        const auto before = log.calls.size();
        timers.runUntil(timers.nowMs());
        if (log.calls.size() > before)
            seen.emplace_back(log.calls.last(), timers.callbackCount());
    }
    ASSERT_EQ(seen.size(), 3u);
    // Between consecutive steps of the stop sequence (InterrompiTutto, cmdStop_Click, StopSong)
    // exactly 15 timer callbacks pass.
    EXPECT_EQ(seen[1].second - seen[0].second, 15);
    EXPECT_EQ(seen[2].second - seen[1].second, 15);
}

TEST_F(SongBookCollectorTest, MelodyStartAndScanModes)
{
    struct Case {
        int scanMode;
        QStringList expected;
    };
    QList<SongEvent> events;
    events << triad(1000, 0, 1) << triad(2000, 5, 2) << triad(3000, 7, 3) << note(4000, 3, 64, 40);
    player.loadedTable = tableOf(events);
    // The triads fall on beats 1, 2 and 3. Scan mode -1 lists all three chords, 0 only the first,
    // and 1 lists C and G but not F. The melody start is 3700 in every mode.
    for (const Case &c : {Case{-1, {"C@1000", "F@2000", "G@3000"}}, Case{0, {"C@1000"}},
                          Case{1, {"C@1000", "G@3000"}}}) {
        // The same fixture prints three times in a row, so each print has to start from an empty
        // list for the exact comparisons to hold.
        engine.state().setScanMode(c.scanMode);
        print();
        timers.runUntilIdle();
        EXPECT_EQ(listed(), c.expected) << c.scanMode;
        EXPECT_EQ(collector.state().melodyStart(), 3700) << c.scanMode;
    }
}

TEST_F(SongBookCollectorTest, SongThatNeverLoadsGivesAnEmptyBookAfterTenSeconds)
{
    // With no load the collector waits out LoadWaitMs and still shows exactly one book, with no
    // events. The upper bound allows at most 200 ms more than that wait.
    player.loads = false;
    timers.setCallbackCostMs(1);
    print();
    const qint64 start = timers.nowMs();
    timers.runUntilIdle();
    EXPECT_GE(timers.nowMs() - start, SongBookCollector::LoadWaitMs);
    EXPECT_LT(timers.nowMs() - start, SongBookCollector::LoadWaitMs + 200);
    EXPECT_EQ(log.starting("book").size(), 1);
    EXPECT_EQ(collector.events().count(), 0);
}

TEST_F(SongBookCollectorTest, SecondPrintIgnoredAndEscEndsWithoutBook)
{
    player.loads = false;
    print();
    // One step is enough for the collector to be running. The second print during the run must not
    // cause another PlaySong.
    timers.runUntil(timers.nowMs());
    ASSERT_TRUE(collector.running());
    print("/songs/b.mid");
    for (int i = 0; i < 50; ++i)
        timers.runUntil(timers.nowMs());
    EXPECT_EQ(log.starting("PlaySong"), QStringList{"PlaySong /songs/a.mid|A"});
    log.calls.clear();
    // Cancelling logs only the stop sequence: no book is shown, collecting ends and AutoStart
    // stays off.
    collector.cancel();
    // The 20 s deadline lies well beyond the load wait, so anything left pending would have shown
    // up in the log.
    timers.runUntilIdle(timers.nowMs() + 20'000);
    EXPECT_EQ(log.calls, (QStringList{"InterrompiTutto", "cmdStop_Click", "StopSong"}));
    EXPECT_FALSE(collector.running());
    EXPECT_FALSE(collector.state().collecting());
    EXPECT_FALSE(Settings::instance().player.AutoStart);
}
