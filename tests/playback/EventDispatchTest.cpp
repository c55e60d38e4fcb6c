/*
 * Drives SongEventDispatcher one table record at a time and checks what reaches the host, the
 * channel mixer and the lyric display. FakeHost records every host call in its public fields and
 * answers queries with fixed strings, so each expectation reads a field. NoChords gives the
 * printer an empty chord list. DispatchFixture builds one LyricPrinter and one dispatcher over the
 * same song, settings, display and clock, and installs a FakeChannelMixer into neighbours() for
 * its lifetime. Each test adds records numbered from 1, calls closeSong(), then passes chosen
 * indices to ProcessSongEvents.
 */
#include "playback/SongState.h"
#include "playback/dispatch/DispatchHost.h"
#include "playback/dispatch/SongEventDispatcher.h"
#include "playback/lyricprint/LyricPrinter.h"
#include "playback/lyricprint/SongChordSource.h"

#include "core/Settings.h"
#include "core/neighbours/SharedState.h"
#include "platform/queue/VirtualClock.h"
#include "playback/RecordingLyricsDisplay.h"
#include "support/fakes/FakeChannelMixer.h"
#include "support/fakes/FakeNeighbours.h"

#include <gtest/gtest.h>

namespace {

class FakeHost : public DispatchHost {
public:
    // Position n maps to the digit n, so a shortcut the dispatcher triggers shows in commands as
    // that digit: the song's end in KAll mode gives '5', the scan limit gives '9'.
    QChar ShortcutKey(int position) const override { return QChar('0' + position); }
    void ExecuteShortcut(QChar key) override { commands << key; }
    void StopSong() override { ++stops; }
    // Tests flip fading to see whether the dispatcher repeats a fade-out request while one is
    // already running.
    bool FadeOutRunning() const override { return fading; }
    void ShowPosition(int marker) override { markers << marker; }
    void LoadSelectedSongFile() override { ++preloads; }
    void setPlayerPicTime(const QString &text) override { picTime = text; }
    void setPlayerPicBar(const QString &text, long colour) override
    {
        picBar = text;
        picBarColour = colour;
    }
    void setSliOut(int percent) override { sliderValues << percent; }
    void setLblTempo(const QString &text) override { tempo = text; }
    void setLblKey(const QString &text) override { key = text; }
    void setLblProgram(int channel, const QString &text) override { programs[channel] = text; }
    void setLblOnColour(int channel, long colour) override { lights[channel] = colour; }
    // -1 marks a cleared light, apart from any colour the dispatcher sets.
    void clearLblOn(int channel) override { lights[channel] = -1; }
    // Reads back what setPgrMidi stored; a channel never set reads 0.
    int pgrMidi(int channel) const override { return meters.value(channel); }
    void setPgrMidi(int channel, int value) override { meters[channel] = value; }
    void ChordNoteEvent(int, int, int) override {}
    void RecognizeChord() override {}
    void FormatChord(const SongEvent &) override {}
    QString LastChordName() const override { return {}; }
    // The 'T' prefix lets LyricRecords tell that a chord text went through the host's translation,
    // since NoChords returns text unchanged.
    QString TranslateChordText(const QString &text) const override { return "T" + text; }
    QString ProgramName(int program) const override { return QString("P%1").arg(program); }
    QString InstrumentName(int, int, int) const override { return "bank"; }
    bool ChannelHasBank(int) const override { return false; }
    QStringList DrumNames() const override { return {}; }

    QList<QChar> commands;
    int stops = 0;
    bool fading = false;
    QList<int> markers;
    int preloads = 0;
    QString picTime, picBar, tempo, key;
    long picBarColour = -1;
    QList<int> sliderValues;
    QMap<int, QString> programs;
    QMap<int, long> lights;
    QMap<int, int> meters;
};

class NoChords : public SongChordSource {
public:
    int SongChordCount() const override { return 0; }
    QString TranslatedSongChord(int) const override { return {}; }
    QString TranslateChordText(const QString &text) const override { return text; }
};

struct DispatchFixture : ::testing::Test {
    // Members are built in declaration order and printer and dispatcher take references to the
    // ones above them, so both must stay declared last, printer ahead of the dispatcher that takes
    // it.
    DispatchFixture()
        : printer(display, song, settings, chords, clock),
          dispatcher(song, printer, display, host, settings, clock)
    {
        // Display and mixer extras start off so each test turns on only the option it checks.
        settings.display.EntireLine = false;
        settings.display.MetaSyllables = false;
        settings.display.WordBoxSyllables = false;
        settings.display.KaraokeEnlarged = false;
        settings.mixer.ProgBar = false;
        // Channel 3 is the vocalist channel; ChannelDisplays sends its note as 0x93.
        settings.player.VocalistChannel = 3;
        // sharedState() is process-wide; resetting it keeps KAllMode or ScanMode set by one test
        // out of the next.
        sharedState() = SharedState{};
        // ChannelDisplays reads these by position: index 0 (controller 7) is 127 after a reset,
        // index 1 (controller 10) is 64, index 2 (controller 93) is 0.
        channels.setMasterControllers({{7, 10, 93, 91}, {}, {}});
        // The dispatcher reaches the mixer through neighbours(); the destructor sets it back to
        // null so no later test sees a destroyed mixer.
        neighbours().channels = &channels;
        for (int n = 1; n <= 6; ++n)
            display.lines << QString("line %1").arg(n);
        // Slot 0 is a placeholder: with MsgCount 0 the table is empty and the first record add()
        // appends gets index 1.
        song.Table.MsgTable.assign(1, SongEvent{});
        song.Table.MsgCount = 0;
    }
    ~DispatchFixture() override { neighbours().channels = nullptr; }

    // Appends a record and returns its index; a final record keeps the song's end away.
    qint32 add(qint32 time, int status, int data1 = 0, int data2 = 0, const QString &text = {},
               int line = 0, int charPos = 0)
    {
        SongEvent e;
        e.Time = time;
        e.Status = quint8(status);
        e.Data1 = quint8(data1);
        e.Data2 = quint8(data2);
        e.Text = text;
        e.Line = line;
        e.CharPos = quint16(charPos);
        song.Table.MsgTable.push_back(e);
        // MsgCount stays equal to the last index, since slot 0 is not counted.
        return song.Table.MsgCount = qint32(song.Table.MsgTable.size()) - 1;
    }
    // An end-of-track meta record far past every other record; processing it is what ends the
    // song.
    void closeSong() { add(999999, 0xFF, 0x2F); }

    CallLog log;
    FakeChannelMixer channels{log};
    Settings settings;
    SongState song;
    RecordingLyricsDisplay display;
    NoChords chords;
    FakeHost host;
    VirtualClock clock;
    LyricPrinter printer;
    SongEventDispatcher dispatcher;
};

TEST_F(DispatchFixture, PositionSliderAndEndOfSong)
{
    song.SongLength = 120000;
    song.TableComplete = true;
    dispatcher.state.MaxBeat = 1;
    SongEvent &bar = song.Table.at(add(1000, 0xB0, 7, 100));
    bar.Bar = 12;
    bar.Beat = 3;
    const qint32 first = add(59999, 0x90, 60, 90);
    song.Table.at(first).Beat = 1;
    add(60000, 0x90, 60, 90);
    add(60500, 0x90, 60, 90);
    closeSong();
    // Record 1 at 1000 ms with bar 12, beat 3 shows as "012-3" and "00:01"; its 0 % position adds
    // no slider value.
    dispatcher.ProcessSongEvents(1);
    EXPECT_EQ(host.picBar, "012-3");
    EXPECT_EQ(host.picTime, "00:01");
    dispatcher.ProcessSongEvents(first);
    EXPECT_EQ(host.picBarColour, 0x0000FF); // beat 1 in colour 12 though MaxBeat is 1
    // The percent truncates: 59999 of 120000 ms gives 49, 60000 gives 50, and 60500 gives 50
    // again, which the list does not repeat.
    dispatcher.ProcessSongEvents(3);
    dispatcher.ProcessSongEvents(4);
    EXPECT_EQ(host.sliderValues, QList<int>({49, 50}));

    // The last record ends the song and shows nothing.
    host.picTime.clear();
    dispatcher.ProcessSongEvents(song.Table.MsgCount);
    EXPECT_EQ(host.stops, 1);
    EXPECT_TRUE(host.picTime.isEmpty());
    // In KAll mode the last record triggers shortcut position 5 instead of StopSong, so the stop
    // count stays 1.
    sharedState().player.KAllMode = true;
    dispatcher.ProcessSongEvents(song.Table.MsgCount);
    EXPECT_EQ(host.commands, QList<QChar>({'5'}));
    EXPECT_EQ(host.stops, 1);

    // A song length of 0 moves no slider.
    song.SongLength = 0;
    // Record 2 gave 49 before; with SongLength 0 it adds no slider value.
    dispatcher.ProcessSongEvents(2);
    EXPECT_EQ(host.sliderValues.size(), 2);
}

TEST_F(DispatchFixture, ScanLimitFadesOutOnce)
{
    sharedState().player.ScanMode = true;
    // ScanStopTime 30 against record times in ms: 29999 is short of the limit and 30000 reaches
    // it, issuing shortcut 9.
    song.ScanStopTime = 30;
    add(29999, 0x90, 60, 90);
    add(30000, 0x90, 60, 90);
    add(30100, 0x90, 60, 90);
    closeSong();
    dispatcher.ProcessSongEvents(1);
    EXPECT_TRUE(host.commands.isEmpty());
    dispatcher.ProcessSongEvents(2);
    EXPECT_EQ(host.commands, QList<QChar>({'9'}));
    // While FadeOutRunning() is true a record past the limit issues nothing more.
    host.fading = true;
    dispatcher.ProcessSongEvents(3);
    EXPECT_EQ(host.commands.size(), 1);
    host.fading = false; // a pause stopped the fade: a later record issues it again
    dispatcher.ProcessSongEvents(3);
    EXPECT_EQ(host.commands.size(), 2);
}

TEST_F(DispatchFixture, ChannelDisplays)
{
    const qint32 vocal = add(10, 0x93, 60, 3);
    // A locked channel still takes the program into its patch but gets no program label.
    channels.setChannelLocked(5, true);
    const qint32 locked = add(20, 0xC5, 40);
    const qint32 reset = add(30, 0xB2, 121, 0);
    const qint32 volume = add(40, 0xB2, 7, 0);
    closeSong();
    dispatcher.ProcessSongEvents(vocal);
    EXPECT_EQ(host.lights.value(3), 0x0000FF); // full level, colour 12
    EXPECT_TRUE(channels.channelUsed(3));
    EXPECT_FALSE(channels.channelUsed(2));
    dispatcher.ProcessSongEvents(locked);
    EXPECT_EQ(channels.channelPatch(5).Program, 40);
    EXPECT_FALSE(host.programs.contains(5));
    // Pan is moved to 20 first so the reset's return to 64 is visible.
    channels.songControlChange(2, 10, 20);
    // Controller 121 on channel 2 puts the masters back to volume 127, pan 64, controller 93 at 0,
    // and its meter to 0.
    dispatcher.ProcessSongEvents(reset);
    EXPECT_EQ(channels.controllerValue(0, 2), 127);
    EXPECT_EQ(channels.controllerValue(1, 2), 64);
    EXPECT_EQ(channels.controllerValue(2, 2), 0);
    EXPECT_EQ(host.meters.value(2, -1), 0);
    dispatcher.ProcessSongEvents(volume);
    EXPECT_EQ(channels.controllerValue(0, 2), 0) << "the song's volume is the mixer's to keep";
}

TEST_F(DispatchFixture, LyricRecords)
{
    // A whitespace-only syllable changes neither SongTime nor the sung rows.
    const qint32 blank = add(100, 0xFF, 5, 0, "   ", 1, 1);
    const qint32 chord = add(200, 0xFF, 5, 0, "%C", 1, 0);
    const qint32 first = add(300, 0xFF, 5, 0, "li", 1, 1);
    closeSong();
    song.SongTime = 1234;
    dispatcher.ProcessSongEvents(blank);
    EXPECT_EQ(song.SongTime, 1234);
    EXPECT_TRUE(display.sung.isEmpty());
    dispatcher.ProcessSongEvents(chord);
    EXPECT_EQ(display.accordo.value(0), "T%C");
    EXPECT_TRUE(display.sung.isEmpty()); // a chord text never reaches the lyric rows
    printer.CurrentLyricLine = 3;
    dispatcher.ProcessSongEvents(first);
    EXPECT_EQ(display.store.LyricRows[1], "line 1");
    EXPECT_EQ(display.sung.last(), (RecordingLyricsDisplay::Sung{1, 1, 2}));
}

TEST_F(DispatchFixture, MelodyNotesAdvanceAtMostOncePer80Ms)
{
    // With MetaSyllables on, note records move the syllable: 1000 and 1050 ms, 50 ms apart, give
    // one advance; 2000 and 2100 ms, 100 ms apart, give two more.
    settings.display.MetaSyllables = true;
    song.LyricTrack = 1;
    dispatcher.state.LyricStarted = true;
    display.store.LyricRows[1] = "long enough row";
    printer.CurrentLyricLine = 1;
    printer.LyricSyllable = 1;
    const QList<qint32> times = {1000, 1050, 2000, 2100};
    for (qint32 t : times)
        add(t, 0x90, 60, 90);
    closeSong();
    dispatcher.ProcessSongEvents(1);
    dispatcher.ProcessSongEvents(2);
    EXPECT_EQ(display.lyricAdvances, 1);
    dispatcher.ProcessSongEvents(3);
    dispatcher.ProcessSongEvents(4);
    EXPECT_EQ(display.lyricAdvances, 3);
}

TEST_F(DispatchFixture, WordBoxRowsAndPreviews)
{
    // A one-row box, then a four-row box, then a box whose first row is already in row 4.
    const qint32 oneRow = add(100, 0xFF, 10, 4, "Only row");
    const qint32 mark1 = add(200, 0xFF, 10, 8);
    const qint32 box2 = add(300, 0xFF, 10, 4, "Second box");
    add(310, 0xFF, 10, 5, "two");
    add(320, 0xFF, 10, 6, "three");
    add(330, 0xFF, 10, 7, "four");
    add(400, 0xFF, 10, 8);
    add(500, 0xFF, 10, 8);
    add(600, 0xFF, 10, 8);
    const qint32 lastMark = add(700, 0xFF, 10, 8);
    add(800, 0xFF, 10, 4, "Third box");
    closeSong();

    // With no word boxes in the header the records do nothing.
    dispatcher.ProcessSongEvents(oneRow);
    EXPECT_TRUE(display.store.WordBoxRows[1].isEmpty());

    // Three boxes in the header turn the records on; the first box record lays out the display
    // once.
    dispatcher.state.WordBoxCount = 3;
    dispatcher.ProcessSongEvents(oneRow);
    EXPECT_EQ(display.layouts, 1);
    // A row mark after a finished box puts the next box's first row into row 4 as a preview and
    // leaves row 1 as it was.
    dispatcher.ProcessSongEvents(mark1);
    EXPECT_EQ(display.store.WordBoxRows[4], "Second box");
    EXPECT_EQ(display.store.WordBoxRows[1], "Only row");

    // The second box's four row records and its first three marks leave it in row 1.
    for (qint32 i = box2; i < lastMark; ++i)
        dispatcher.ProcessSongEvents(i);
    EXPECT_EQ(display.store.WordBoxRows[1], "Second box");
    // The fourth mark brings the third box into row 1 and moves WordBoxRow to 5.
    dispatcher.ProcessSongEvents(lastMark);
    EXPECT_EQ(display.store.WordBoxRows[1], "Third box");
    EXPECT_EQ(display.store.WordBoxRow, 5);

    // Unless row 4 already shows it.
    display.store.WordBoxRow = 4;
    display.store.WordBoxRows[4] = "Third box";
    display.store.WordBoxRows[1] = "Second box";
    dispatcher.ProcessSongEvents(lastMark);
    EXPECT_EQ(display.store.WordBoxRows[1], "Second box");
}

} // namespace
