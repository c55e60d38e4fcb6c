// The song book of a playing song on the real player, engine, builder, dispatch, lyrics and
// mixer: the chord window's Song Book button reloads the song silently, replays it, collects
// the sung syllables and the chords heard under them, opens the song book window, and the
// book printed from it holds the song's lines with their chords.
#include "PdfPrinters.h"
#include "PrintBookOnOpen.h"

#include "core/CoreState.h"
#include "core/neighbours/Neighbours.h"
#include "core/startup/StartupTables.h"
#include "lyrics/display/KaraokeDisplay.h"
#include "lyrics/linebuilder/KaraokeFormMeasurer.h"
#include "lyrics/linebuilder/LineBuilder.h"
#include "lyrics/linebuilder/LyricLineState.h"
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/window/frmLyric.h"
#include "mixer/ChannelMixer.h"
#include "mixer/ChannelMixerOutput.h"
#include "mixer/MixerWindow.h"
#include "mixer/chords/frmChords.h"
#include "mixer/songbook/frmChansonnier.h"
#include "platform/AppFolder.h"
#include "playback/dispatch/PlayerDispatchHost.h"
#include "playback/dispatch/PlayerEventHandler.h"
#include "support/KaraokePreset.h"
#include "support/PlayerHarness.h"
#include "support/SmfWriter.h"
#include "support/fakes/FakeEngine.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int Melody = 3;
constexpr int Accompaniment = 1;

struct SungLine {
    const char *text; // as the lyric event carries it: "/" opens a line
    int root;         // the triad played under it
};
// Two events go on the line before them and are cut there by the builder: the third no longer
// fits the lyrics window (a cut between words), the sixth runs the line past 60 characters (a
// cut inside a word).
const SungLine Song[] = {
    {"/Sing a long song", 60},
    {"/Ring the bell and", 55},
    {" let it ring all night", 53},
    {"/Walk along the road", 57},
    {"/Down to the hills and over the silver lake to the wonder", 60},
    {"ful light", 55},
    {"/Over the silver hill", 53},
    {"/Into the morning light", 57},
    {"/Carry the tune along", 60},
    {"/Nothing is left to say", 55},
    {"/Sing it once again", 53},
    {"/End of it all now", 60},
};

QList<int> triadKeys(int root)
{
    // A minor third on A, a major one elsewhere.
    return {root, root + (root % 12 == 9 ? 3 : 4), root + 7};
}

// 4/4 at 120 beats a minute, a tick a millisecond. Each event's words get a melody note of
// the chord every 200 ms; its triad sounds from 50 ms before the event for 800 ms. Lines
// start 2 s apart.
QByteArray bookSong()
{
    SmfWriter w(1, 500);
    w.addTrack().tempo(0, 500000).timeSignature(0, 4, 4);
    QList<std::pair<qint32, QByteArray>> lyrics;
    struct Note {
        qint32 time;
        int channel, key, velocity;
    };
    QList<Note> notes;
    qint32 t = 2000;
    for (std::size_t k = 0; k < std::size(Song); ++k) {
        const QString text = Song[k].text;
        lyrics.append({t, text.toLatin1()});
        for (int key : triadKeys(Song[k].root)) {
            notes.append({t - 50, Accompaniment, key, 90});
            notes.append({t + 750, Accompaniment, key, 0});
        }
        const int words = int(text.simplified().split(' ').size());
        const QList<int> tones = triadKeys(Song[k].root + 12);
        for (int n = 0; n < words; ++n) {
            notes.append({t + n * 200, Melody, tones[n % 3], 100});
            notes.append({t + n * 200 + 150, Melody, tones[n % 3], 0});
        }
        // A cut between words goes on within the line-break pause; one inside a word at once.
        t += k == 1 ? 900 : k == 4 ? 200 * words + 100 : 2000;
    }
    SmfTrack &words = w.addTrack();
    words.trackName(0, "Words");
    qint32 last = 0;
    for (const auto &[time, text] : lyrics) {
        words.lyric(quint32(time - last), text);
        last = time;
    }
    std::stable_sort(notes.begin(), notes.end(),
                     [](const Note &a, const Note &b) { return a.time < b.time; });
    SmfTrack &music = w.addTrack();
    music.programChange(0, Accompaniment, 0);
    last = 0;
    for (const Note &n : notes) {
        music.noteOn(quint32(n.time - last), n.channel, n.key, n.velocity);
        last = n.time;
    }
    return w.toBytes();
}

// The player with the real line builder, lyrics display and event handler, and the mixer with
// its chord window shown: the song book's links as the program makes them.
struct BookOnThePlayer : PlayerTestBed {
    BookOnThePlayer()
    {
        InitLanguages();
        useLanguageCatalogue(0);
        Settings &s = Settings::instance();
        s.assign(Settings().values());
        KaraokePreset::apply(s);
        s.display.LineBreakTime = 1000;
        s.display.ContinuedLine = true;
        s.player.MelodyChannel = Melody;
        s.display.WordBoxSyllables = false; // the replay turns both on for its run
        s.display.MetaSyllables = false;
        sharedState() = SharedState{};
        channels.setMelodyChannel(Melody);
        coreState().ServiceFolder = home.appFolder() + "Service";
        coreState().NoteNamesSharp = NoteNamesSharpTable();
        coreState().NoteNamesFlat = NoteNamesFlatTable();
        window.resize(300, 300);
        display.setPrinter(&events.printer());
        host.setPlayer(&player);
        events.songFacts = [this] {
            return PlayerEventHandler::factsOf(player.songHeader(), player.maxBeat());
        };
        mixer.setMidiOutput(&player.MidiOutput1());
        mixer.setEngine(&fakes.engine);
        neighbours().mixer = &mixer;
        neighbours().channels = &channels;
        neighbours().chords = &mixer.chords().state();
        neighbours().songBook = &mixer.songBook().state();
        neighbours().player = &player;
        mixer.loadMixer();
        QFile::copy(AppFolder::dataFolder() + "seed/Chords.bin", home.appFolder() + "Chords.bin");
        mixer.LoadChords();
        mixer.toggleChordWindow();
        PlayerOnEngine::open(player, s);

        SongBookCollector::Links &book = mixer.songBook().links();
        book.song = &song;
        book.processSongEvents = [this](qint32 index) {
            if (builtLines.isEmpty()) // the reloaded song's lines, before the stop clears them
                builtLines = lines.LyricLines.mid(1, lines.LyricLineCount);
            events.ProcessSongEvents(index);
        };
        book.currentLyricLine = [this] { return events.printer().CurrentLyricLine; };
        book.lyricSyllable = [this] { return events.printer().LyricSyllable; };
        book.lyricRow = [this](int row) { return renderer.rows.LyricRows[std::size_t(row)]; };
        book.showBook = [this](SongBookCollector &collector) {
            ++booksOpened;
            for (int i = 1; i <= collector.events().count(); ++i)
                collected << collector.events().at(i);
            ShowSongBookWindow(collector, {printers, [] { return QString(); }});
        };
        // A turn of the event loop takes a millisecond, so the collection's waits end.
        timers.setCallbackCostMs(1);
        printers.folder = pdfFolder.path();
        printers.names = {"A4 printer"};
    }
    ~BookOnThePlayer()
    {
        if (mixer.chords().state().chordsShown())
            mixer.toggleChordWindow();
        neighbours().mixer = nullptr;
        neighbours().channels = nullptr;
        neighbours().chords = nullptr;
        neighbours().songBook = nullptr;
        neighbours().player = nullptr;
        Settings::instance().assign(Settings().values());
        sharedState() = SharedState{};
    }

    void play()
    {
        SongRequest request;
        request.file = home.writeFile("songs/book.kar", bookSong());
        request.title = "Bell Song";
        player.PlaySong(request);
    }
    void runUntil(qint64 untilMs) { PlayerOnEngine::runUntil(timers, untilMs); }
    Settings &settings = Settings::instance();
    LyricRenderer renderer{settings.display};
    frmLyric window{settings.display, renderer};
    LyricLineState lines;
    KaraokeDisplay display{renderer, window, lines, settings.display};
    KaraokeFormMeasurer measurer{renderer};
    LineBuilder builder{lines, song, measurer, engine.clock};
    PlayerDispatchHost host{core};
    PlayerEventHandler events{song, display, host, host, settings, engine.clock};
    EngineMixerOutput channelOutput;
    ChannelMixer channels{channelOutput, Settings::instance(), timers, engine.clock};
    MixerWindow mixer{Settings::instance(), channels, timers, engine.clock};
    SongPlayer player{{timers, engine.clock, core, song, settings, builder, mixer, &display,
                       &events, nullptr, &events.printer()}};
    frmPlay playerWindow{player};

    QTemporaryDir pdfFolder;
    PdfPrinters printers;
    int booksOpened = 0;
    QList<SongBookEvent> collected; // the list as the window opened on it
    QStringList builtLines;
};

} // namespace

TEST(SongBookOnThePlayer, SongBookButtonCollectsTheSungLinesAndChordsAndPrintsThem)
{
    BookOnThePlayer b;
    b.play();
    b.runUntil(3000);
    ASSERT_TRUE(sharedState().player.Playing);

    printBookWhenItsWindowOpens();
    b.mixer.chords().window().cmdPrint()->click();
    // A second press while the collection runs changes nothing.
    b.mixer.chords().window().cmdPrint()->click();
    const qint64 deadline = b.timers.nowMs() + 30000;
    while (b.booksOpened == 0 && b.timers.nowMs() < deadline)
        b.runUntil(b.timers.nowMs() + 10);
    ASSERT_EQ(b.booksOpened, 1);
    b.runUntil(b.timers.nowMs() + 500);
    EXPECT_EQ(b.booksOpened, 1);

    // The builder cut the lines that no longer fitted and marked the cuts for the book.
    ASSERT_EQ(b.builtLines.size(), 12);
    EXPECT_EQ(b.builtLines[1], "Ring the bell and _");
    EXPECT_EQ(b.builtLines[2], "let it ring all night");
    EXPECT_EQ(b.builtLines[4], "Down to the hills and over the silver lake to the wonder_");
    EXPECT_EQ(b.builtLines[5], "ful light");

    // The list: the sung syllables line by line as the builder made the lines, the chords
    // heard under them, all in time order.
    QStringList rows;
    QStringList chords;
    qint32 lastTime = -1;
    for (const SongBookEvent &e : b.collected) {
        EXPECT_GE(e.Time, lastTime) << e.Text.toStdString();
        lastTime = e.Time;
        if (e.Kind == SongBookEvent::Chord) {
            chords << e.Text;
            continue;
        }
        if (e.Position == 1)
            rows << QString();
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(e.Position, rows.last().size() + 1) << e.Text.toStdString();
        rows.last() += e.Text;
    }
    ASSERT_EQ(rows.size(), b.builtLines.size());
    for (int line = 0; line + 1 < rows.size(); ++line)
        EXPECT_EQ(rows[line], b.builtLines[line]) << line;
    EXPECT_TRUE(b.builtLines.last().startsWith(rows.last()));
    EXPECT_EQ(chords, (QStringList{"C", "G", "F", "Am", "C", "G", "F", "Am", "C", "G", "F", "C"}));

    // The song is stopped, the settings are back, and the book was printed.
    EXPECT_FALSE(sharedState().player.Playing);
    EXPECT_FALSE(b.mixer.songBook().state().collecting());
    EXPECT_FALSE(b.settings.player.AutoStart);
    EXPECT_FALSE(b.settings.display.MetaSyllables);
    EXPECT_FALSE(b.settings.display.WordBoxSyllables);
    const QString pdf = b.printers.pdfPath("A4 printer");
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = runTool("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(text.contains("Pag. 1"));
    EXPECT_TRUE(text.contains("ZELVIO Song Book"));
    EXPECT_TRUE(text.contains("Bell Song"));
    // The cut lines are printed whole again, without their marks.
    EXPECT_TRUE(text.contains("Ring the bell and let it ring all night")) << text.toStdString();
    EXPECT_TRUE(text.contains("wonderful light")) << text.toStdString();
    EXPECT_FALSE(text.contains("wonder_"));
    for (const char *line : {"Sing a long song", "Nothing is left to say", "Sing it once again"})
        EXPECT_TRUE(text.contains(line)) << line;
    for (const char *chord : {"Am", "G", "F"})
        EXPECT_TRUE(text.contains(chord)) << chord;
}

TEST(SongBookOnThePlayer, EscInTheChordWindowEndsTheCollectionWithoutABook)
{
    BookOnThePlayer b;
    b.play();
    b.runUntil(3000);
    frmChords &chords = b.mixer.chords().window();
    chords.cmdPrint()->click();
    const qint64 deadline = b.timers.nowMs() + 10000;
    while (!b.mixer.songBook().state().collecting() && b.timers.nowMs() < deadline)
        b.runUntil(b.timers.nowMs() + 1);
    ASSERT_TRUE(b.mixer.songBook().running());

    QTest::keyClick(&chords, Qt::Key_Escape);
    b.runUntil(b.timers.nowMs() + 3000);
    EXPECT_FALSE(b.mixer.songBook().running());
    EXPECT_EQ(b.booksOpened, 0);
    EXPECT_FALSE(sharedState().player.Playing);
    EXPECT_FALSE(b.mixer.songBook().state().collecting());
    EXPECT_FALSE(b.settings.player.AutoStart);
    EXPECT_FALSE(b.settings.display.MetaSyllables);
    EXPECT_FALSE(b.settings.display.WordBoxSyllables);
}
