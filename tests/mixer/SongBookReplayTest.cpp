// The song book of a song whose lyric track carries whole lines: the collection replays the
// event table through the real dispatch, lyrics display and chord engine, and the book lists
// the syllables as they are sung, with the chords heard between them.
#include "mixer/chords/ChordEngine.h"
#include "mixer/songbook/SongBookCollector.h"

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "core/startup/StartupTables.h"
#include "lyrics/display/KaraokeDisplay.h"
#include "lyrics/linebuilder/LyricLineState.h"
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/window/frmLyric.h"
#include "playback/SongState.h"
#include "playback/dispatch/PlayerDispatchHost.h"
#include "playback/dispatch/SongEventDispatcher.h"
#include "playback/lyricprint/LyricPrinter.h"
#include "playback/lyricprint/SongChordSource.h"

#include "support/FakeCoreServices.h"
#include "support/FakeTimerHost.h"
#include "support/KaraokePreset.h"
#include "support/TempAppHome.h"
#include "support/fakes/FakeChannelMixer.h"
#include "support/fakes/FakeMixer.h"
#include "support/fakes/FakeNeighbours.h"
#include "support/fakes/FakePlayer.h"

#include <gtest/gtest.h>

namespace {

// Zero-based; the fixture makes it the mixer's melody channel and wholeLineSong puts every melody
// note on it, while the chords go on channel 1.
constexpr int MelodyChannel = 3;
// Each entry becomes one lyric meta event in the table and one line of the display's LyricLines,
// and the book's rows are checked against these strings; the last one has 17 characters, so its
// expected row is the first 16, "End of it all no".
const QStringList Lines{"Sing a long song", "Ring the bell now", "End of it all now"};

// The mixer as the dispatch and the lyrics reach it: the chord engine, and the song book.
class BookMixer : public FakeMixer {
public:
    // book stays null until the fixture points it at the collector, so no song-book call may reach
    // this mixer before then.
    BookMixer(CallLog &log, ChordEngine &engine) : FakeMixer(log), engine(engine) {}
    // Chord notes go to the real ChordEngine, so the names the book gets come from its recognition
    // over the one major-triad shape the fixture installs.
    void ChordNoteEvent(int channel, int note, int value) override
    {
        engine.ChordNoteEvent(channel, note, value);
    }
    void RecognizeChord() override { engine.RecognizeChord(); }
    QString LastChordName() const override { return engine.LastChordName(); }
    // Lyrics and chords reported by the dispatch land straight in the collector, whose events the
    // test reads.
    void AddSongBookLyric(const QString &text, qint32 time, int line, int position) override
    {
        book->AddSongBookLyric(text, time, line, position);
    }
    void AddSongBookChord(qint32 time) override { book->AddSongBookChord(time); }

    ChordEngine &engine;
    SongBookCollector *book = nullptr;
};

// A player that "loads" by handing the prepared table to the song, paused.
class TablePlayer : public FakePlayer {
public:
    // The table is moved in once and copied into the song on every PlaySong, so each load replays
    // the same events from the start.
    TablePlayer(CallLog &log, SongState &song, SongTable table)
        : FakePlayer(log), song(song), table(std::move(table))
    {
    }
    // Records the call through the base, installs the table with lyric track 1 and marks sliOut
    // enabled; StopSong clears it again.
    void PlaySong(const SongRequest &request) override
    {
        FakePlayer::PlaySong(request);
        song.Table = table;
        song.LyricTrack = 1;
        enabled[sliOut] = true;
    }
    // Counts each stop, and the test expects two.
    void StopSong() override
    {
        FakePlayer::StopSong();
        enabled[sliOut] = false;
        ++stops;
    }
    SongState &song;
    SongTable table;
    int stops = 0;
};

// Gives the printer no stored song chords and returns chord text unchanged.
class NoChords : public SongChordSource {
public:
    int SongChordCount() const override { return 0; }
    QString TranslatedSongChord(int) const override { return {}; }
    QString TranslateChordText(const QString &text) const override { return text; }
};

// Status is 0x90 ORed with the channel, so channel 3 gives 0x93; a velocity of 0 is the MIDI
// note-off form this table uses.
SongEvent noteOnAt(qint32 time, int channel, int key, int velocity)
{
    SongEvent e;
    e.Time = time;
    e.Beat = 1;
    e.Status = quint8(0x90 | channel);
    e.Data1 = quint8(key);
    e.Data2 = quint8(velocity);
    return e;
}

// Each line at 2 s steps from 2 s, four melody notes 400 ms apart (the last line has one word
// more, left for the tail), and a major triad on channel 1 (C, G, F) 100 ms into each line,
// held for a second.
SongTable wholeLineSong()
{
    QList<SongEvent> events;
    const int roots[] = {0, 7, 5};
    for (int n = 0; n < Lines.size(); ++n) {
        const qint32 start = 2000 + n * 2000;
        SongEvent line;
        line.Time = start;
        line.Status = SongEvent::Meta;
        line.Data1 = SongEvent::LyricType;
        line.Text = Lines[n];
        line.Line = n + 1;
        line.CharPos = 1;
        events << line;
        for (int w = 0; w < 4; ++w)
            events << noteOnAt(start + w * 400, MelodyChannel, 60 + w, 90)
                   << noteOnAt(start + w * 400 + 300, MelodyChannel, 60 + w, 0);
        for (int offset : {0, 4, 7})
            events << noteOnAt(start + 100, 1, 48 + roots[n] + offset, 80);
        for (int offset : {0, 4, 7})
            events << noteOnAt(start + 1100, 1, 48 + roots[n] + offset, 0);
    }
    // Stable, so events with equal times keep their order: at a line's start the lyric event stays
    // ahead of the first melody note.
    std::stable_sort(events.begin(), events.end(),
                     [](const SongEvent &a, const SongEvent &b) { return a.Time < b.Time; });
    SongTable table;
    // Slot 0 is an empty placeholder, so the events sit at 1..MsgCount (46 entries, MsgCount 45),
    // matching the 1-based index processSongEvents receives.
    table.MsgTable.assign(1, SongEvent{});
    for (const SongEvent &e : events)
        table.MsgTable.push_back(e);
    table.MsgCount = qint32(events.size());
    return table;
}

// Members are built in declaration order before this body runs, so renderer, window, display,
// printer and dispatcher each find the members they take already built.
struct Replay : ::testing::Test {
    Replay()
    {
        // Global state is reset first so nothing left by an earlier test leaks into the replay.
        sharedState() = SharedState{};
        channels.setMelodyChannel(MelodyChannel);
        coreState().ServiceFolder = home.appFolder() + "Service";
        coreState().NoteNamesFlat = NoteNamesFlatTable();
        coreState().NoteNamesSharp = NoteNamesSharpTable();
        Settings &settings = Settings::instance();
        settings.assign(Settings().values());
        KaraokePreset::apply(settings);
        settings.display.ItalianNotation = false;
        settings.display.WordBoxSyllables = false;
        settings.display.MetaSyllables = false;
        settings.display.EntireLine = false;
        // The one shape has an empty suffix, so a recognised major triad is named by its root
        // alone: "C", "G", "F".
        engine.table().setShapes({ChordTable::makeShape("", {0, 4, 7})});
        for (int n = 0; n < Lines.size(); ++n) {
            lines.LyricLines << Lines[n];
            lines.LyricLineCount = n + 1;
        }
        window.resize(900, 300);
        display.setPrinter(&printer);
        printer.CurrentLyricLine = settings.display.KaraokeRows;
        display.ResetLyricWindows();
        display.StartLyric(1);

        mixer.book = &collector;
        neighbours().mixer = &mixer;
        neighbours().channels = &channels;
        neighbours().songBook = &collector.state();
        SongBookCollector::Links links;
        links.player = [this]() -> PlayerServices * { return &player; };
        links.song = &song;
        // Each event the collector replays goes through the real dispatcher, with interrupts
        // cleared and chord printing on only while the collector is collecting.
        links.processSongEvents = [this](qint32 i) {
            song.InterruptAll = false;
            dispatcher.state.ChordPrinting = collector.state().collecting();
            dispatcher.state.ChordsShown = true;
            dispatcher.ProcessSongEvents(i);
        };
        // The collector reads the sung position from the printer and the row texts from the
        // renderer.
        links.currentLyricLine = [this] { return printer.CurrentLyricLine; };
        links.lyricSyllable = [this] { return printer.LyricSyllable; };
        links.lyricRow = [this](int row) { return renderer.rows.LyricRows[std::size_t(row)]; };
        // Showing the book only counts, so the test can check that it was shown exactly once.
        links.showBook = [this](SongBookCollector &) { ++booksShown; };
        collector.setLinks(links);
        timers.setCallbackCostMs(1);
    }
    // The neighbour pointers are cleared before the members they point at are destroyed. Settings
    // and shared state go back to their defaults so later tests start from scratch.
    ~Replay() override
    {
        neighbours().mixer = nullptr;
        neighbours().channels = nullptr;
        neighbours().songBook = nullptr;
        Settings::instance().assign(Settings().values());
        sharedState() = SharedState{};
    }

    TempAppHome home;
    Settings &settings = Settings::instance();
    LyricRenderer renderer{settings.display};
    frmLyric window{settings.display, renderer};
    LyricLineState lines;
    SongState song;
    KaraokeDisplay display{renderer, window, lines, settings.display};
    NoChords chords;
    VirtualClock clock;
    FakeTimerHost timers{clock};
    CallLog log;
    ChordEngine engine{Settings::instance().display};
    BookMixer mixer{log, engine};
    FakeChannelMixer channels{log};
    FakeCoreServices core;
    PlayerDispatchHost host{core};
    LyricPrinter printer{display, song, settings, chords, clock};
    SongEventDispatcher dispatcher{song, printer, display, host, settings, clock};
    TablePlayer player{log, song, wholeLineSong()};
    SongBookCollector collector{engine, Settings::instance().player, Settings::instance().display,
                                timers, clock};
    int booksShown = 0;
};

} // namespace

TEST_F(Replay, ListsSungSyllablesWithTheirChordsAndRestoresTheSettings)
{
    SongRequest request;
    request.file = "/songs/lines.kar";
    request.title = "Lines";
    // Starts the collection; runUntilIdle then drives the fake timers until nothing is left to
    // run.
    collector.cmdPrint_Click(request);
    timers.runUntilIdle();
    ASSERT_EQ(booksShown, 1);

    const SongBookEvents &events = collector.events();
    QStringList chordsSeen;
    QMap<int, QString> rowText;
    qint32 lastTime = -1;
    int lineStarts = 0;
    // The events are 1-based, like the song table.
    for (int i = 1; i <= events.count(); ++i) {
        const SongBookEvent &e = events.at(i);
        EXPECT_GE(e.Time, lastTime) << i;
        lastTime = e.Time;
        if (e.Kind == SongBookEvent::Chord) {
            chordsSeen << e.Text;
            continue;
        }
        // A position of 1 opens a new row. Each syllable must start just after the text already in
        // its row: "Sing " at 1 puts the next syllable at 6, so the syllables neither overlap nor
        // leave a gap.
        if (e.Position == 1) {
            ++lineStarts;
            rowText[lineStarts].clear();
        }
        EXPECT_EQ(e.Position, rowText[lineStarts].size() + 1) << e.Text.toStdString();
        rowText[lineStarts] += e.Text;
    }
    // One chord per line, in the order sung: C, G, F.
    EXPECT_EQ(chordsSeen, (QStringList{"C", "G", "F"}));
    ASSERT_EQ(lineStarts, 3);
    EXPECT_EQ(rowText[1], Lines[0]);
    EXPECT_EQ(rowText[2], Lines[1]);
    // The tail of the last row stops before its last character.
    EXPECT_EQ(rowText[3], Lines[2].left(Lines[2].size() - 1));

    // After the collection these settings are as the fixture left them, AutoStart is off and
    // collection has ended.
    EXPECT_FALSE(settings.display.WordBoxSyllables);
    EXPECT_FALSE(settings.display.MetaSyllables);
    EXPECT_FALSE(settings.player.AutoStart);
    EXPECT_FALSE(collector.state().collecting());
    EXPECT_EQ(collector.state().melodyStart(), 1700);
    // Both stops go through TablePlayer and are logged.
    EXPECT_EQ(player.stops, 2);
    EXPECT_EQ(log.starting("StopSong").size(), 2);
}
