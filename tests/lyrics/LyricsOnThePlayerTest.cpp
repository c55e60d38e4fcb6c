// A generated karaoke song played by the player window over the engine on a virtual clock,
// its lyrics on the real lyrics window offscreen: the builder fills the rows before the first
// syllable, each syllable turns sung on time and in place, rows refill ahead of the singer,
// and stopping empties them.
#include "lyrics/display/KaraokeDisplay.h"
#include "lyrics/linebuilder/KaraokeFormMeasurer.h"
#include "lyrics/linebuilder/LineBuilder.h"
#include "lyrics/linebuilder/LyricLineState.h"
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/window/Video2Loader.h"
#include "lyrics/window/frmLyric.h"
#include "lyrics/window/frmVideo2.h"
#include "playback/SongState.h"
#include "playback/dispatch/PlayerDispatchHost.h"
#include "playback/dispatch/PlayerEventHandler.h"
#include "playback/player/EventPump.h"
#include "playback/player/PlayerDevice.h"
#include "playback/player/frmPlay.h"

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/neighbours/SharedState.h"
#include "lyrics/PixelCounts.h"
#include "platform/engine/MidiOutApi.h"
#include "support/KaraokePreset.h"
#include "support/PlayerHarness.h"
#include "support/SmfWriter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

using KaraokePreset::Sung;
using KaraokePreset::Unsung;

constexpr int Lines = 6;
constexpr int SyllablesPerLine = 4;
constexpr int FirstSyllableMs = 2000;
constexpr int SyllableEveryMs = 500;
constexpr int SongEndMs = FirstSyllableMs + Lines * SyllablesPerLine * SyllableEveryMs + 500;

QString syllable(int line, int k)
{
    static const QStringList words = {"Sing ", "a ", "long ", "song"};
    return k < SyllablesPerLine - 1 ? words[k] : words[k] + QChar('A' + line - 1);
}

int syllableTime(int n) // n = 1.. over the whole song
{
    return FirstSyllableMs + (n - 1) * SyllableEveryMs;
}

// A KAR song: "@" header lines, 6 lines of 4 syllables (each line's first marked "/"),
// syllables 500 ms apart from 2 s, a melody note every 250 ms from the start. A tick is 1 ms.
QByteArray karaokeSong()
{
    SmfWriter w(1, 500);
    w.addTrack().tempo(0, 500000).timeSignature(0, 4, 4);
    SmfTrack &melody = w.addTrack();
    melody.trackName(0, "Melody").programChange(0, 0, 0);
    int last = 0;
    for (int t = 0; t + 200 <= SongEndMs; t += 250) {
        melody.noteOn(quint32(t - last), 0, 60 + (t / 250) % 12, 100);
        melody.noteOff(200, 0, 60 + (t / 250) % 12);
        last = t + 200;
    }
    SmfTrack &words = w.addTrack();
    words.trackName(0, "Words")
        .text(0, "@KMIDI KARAOKE FILE")
        .text(0, "@LENGL")
        .text(0, "@TGenerated song")
        .text(0, "@TTest");
    last = 0;
    for (int line = 1; line <= Lines; ++line) {
        for (int k = 0; k < SyllablesPerLine; ++k) {
            const int t = syllableTime((line - 1) * SyllablesPerLine + k + 1);
            const QString text = (k == 0 ? "/" : "") + syllable(line, k);
            words.text(quint32(t - last), text.toLatin1());
            last = t;
        }
    }
    return w.toBytes();
}

// The player on the test bed with its real builder, pump and event handler, and the lyrics
// window they paint on. Time moves only through runUntil().
struct PlayerOnScreen : PlayerTestBed {
    explicit PlayerOnScreen(bool callBack)
    {
        coreState().ServiceFolder = home.appFolder() + "Service";
        fakes.channels.setMasterControllers({{7, 10, 93, 91}, {}, {}});
        settings.player.CallBack = callBack;
        KaraokePreset::apply(settings);
        window.resize(900, 300);

        display.setPrinter(&events.printer());
        host.setPlayer(&player);
        events.songFacts = [this] {
            return PlayerEventHandler::factsOf(player.songHeader(), player.maxBeat());
        };
        PlayerOnEngine::open(player, settings);
    }

    void play()
    {
        SongRequest song;
        song.file = home.writeFile("songs/lines.kar", karaokeSong());
        song.title = "Lines";
        player.PlaySong(song);
    }
    void runUntil(qint64 untilMs) { PlayerOnEngine::runUntil(timers, untilMs); }

    // Syllables (over the whole song) the rows show sung: those of the lines before the sung
    // row's line, and those of that line up to the end of its sung part.
    int syllablesShownSung() const
    {
        const LyricRowStore &r = renderer.rows;
        if (r.HighlightRow < 1)
            return 0;
        const int line = int(lines.LyricLines.indexOf(r.LyricRows[std::size_t(r.HighlightRow)]));
        const int sungChars = r.SungFirst + r.SungCount - 1;
        int k = 0, length = 0;
        while (k < SyllablesPerLine && length + syllable(line, k).trimmed().size() <= sungChars)
            length += int(syllable(line, k++).size());
        return (line - 1) * SyllablesPerLine + k;
    }
    QRect band(int row) const
    {
        const int h = int(renderer.rows.LyricRowHeight / 15);
        return QRect(0, (row - 1) * h + int(renderer.rows.LyricTopMargin / 15), 10000, h);
    }

    LyricRenderer renderer{settings.display};
    frmLyric window{settings.display, renderer};
    LyricLineState lines;
    KaraokeDisplay display{renderer, window, lines, settings.display};
    KaraokeFormMeasurer measurer{renderer};
    LineBuilder builder{lines, song, measurer, engine.clock};
    PlayerDispatchHost host{core};
    PlayerEventHandler events{song, display, host, host, settings, engine.clock};
    SongPlayer player{
        {timers, engine.clock, core, song, settings, builder, fakes.mixer, &display, &events}};
    frmPlay playerWindow{player};
};

int syllablesDue(qint32 songMs)
{
    int n = 0;
    while (n < Lines * SyllablesPerLine && syllableTime(n + 1) <= songMs)
        ++n;
    return n;
}

class LyricsOnThePlayer : public ::testing::TestWithParam<bool> {};

TEST_P(LyricsOnThePlayer, SyllablesTurnSungOnTimeInPlaceAndRowsRefillAhead)
{
    PlayerOnScreen s(GetParam());
    const QImage &image = s.window.picLyr().image();
    s.play();

    // Before the first syllable: rows 1-3 hold lines 1-3, all unsung.
    while (!(sharedState().player.Playing && mMidiOutPosition() >= FirstSyllableMs - 100) &&
           s.timers.nowMs() < 10000)
        s.runUntil(s.timers.nowMs() + 10);
    ASSERT_EQ(s.lines.LyricLineCount, Lines);
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(s.renderer.rows.LyricRows[std::size_t(row)], s.lines.LyricLines[row]) << row;
        EXPECT_GT(countColour(image, Unsung, s.band(row)), 0) << row;
    }
    EXPECT_EQ(countColour(image, Sung), 0);

    // The pump hands records out at least once an interval (Timer3 in callback timing).
    const int lag = GetParam() ? 20 : EventPump::MaxInterval;
    bool sawSecondLine = false;
    while (s.timers.nowMs() < 60000) {
        s.runUntil(s.timers.nowMs() + 10);
        if (!sharedState().player.Playing)
            break; // the song has ended
        const qint32 position = mMidiOutPosition();
        const int shown = s.syllablesShownSung();
        ASSERT_LE(shown, syllablesDue(position)) << "sung before its time at " << position;
        ASSERT_GE(shown, syllablesDue(position - lag)) << "sung late at " << position;
        if (shown == 0)
            continue;

        // In the sung row's band, sung pixels end where the sung part ends; unsung follow.
        const LyricRowStore &rows = s.renderer.rows;
        const int row = rows.HighlightRow;
        const QString text = rows.LyricRows[std::size_t(row)];
        const QString sung = text.left(rows.SungFirst + rows.SungCount - 1).trimmed();
        const int edge =
            int((s.renderer.CentreOffset(text) + s.window.picLyr().TextWidth(sung)) / 15);
        EXPECT_LE(rightmostColour(image, Sung, s.band(row)), edge + 1) << position;
        if (sung != text.trimmed()) {
            EXPECT_GE(leftmostColour(image, Unsung, s.band(row)), edge - 1) << position;
        }

        if (shown >= SyllablesPerLine + 1 && shown <= 2 * SyllablesPerLine) {
            // The first syllable of line 2 on: row 2 is sung and row 1 holds line 4.
            sawSecondLine = true;
            EXPECT_EQ(row, 2);
            EXPECT_EQ(rows.LyricRows[1], s.lines.LyricLines[4]);
        }
    }
    EXPECT_TRUE(sawSecondLine);

    // The song's end stops it, and stopping empties the rows.
    EXPECT_EQ(sharedState().player.CurrentFileType, 0);
    for (int row = 1; row <= 4; ++row)
        EXPECT_TRUE(s.renderer.rows.LyricRows[std::size_t(row)].isEmpty()) << row;
    EXPECT_EQ(countColour(image, Sung), 0);
}

INSTANTIATE_TEST_SUITE_P(CallBackOnAndOff, LyricsOnThePlayer, ::testing::Values(false, true));

TEST(LyricsOnThePlayerRows, MoreRowsWhileTheSongPlaysAreRebuiltAtTheCurrentLyric)
{
    PlayerOnScreen s(false);
    s.window.relocateLyrics = [&s] { s.events.RelocateToCurrentLyric(); };
    s.play();
    // Into line 2, its second syllable sung.
    while (s.syllablesShownSung() < SyllablesPerLine + 2 && s.timers.nowMs() < 20000)
        s.runUntil(s.timers.nowMs() + 10);
    ASSERT_EQ(s.syllablesShownSung(), SyllablesPerLine + 2);

    s.window.HSRows->setValue(4);
    const SongTable &table = s.song.Table;
    const qint32 t = table.at(s.song.CurrentLyricIndex).Time;
    int line = 0;
    for (qint32 i = 1; i <= table.MsgCount && line == 0; ++i)
        if (table.at(i).Status == SongEvent::Meta && table.at(i).Data1 == SongEvent::LyricType &&
            table.at(i).Time >= t)
            line = table.at(i).Line;
    ASSERT_EQ(line, 2);
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(s.renderer.rows.LyricRows[std::size_t(row)], s.lines.LyricLines[line + row - 1])
            << row;
    // The line being sung is row 1, its sung part painted.
    EXPECT_EQ(s.renderer.rows.HighlightRow, 1);
    EXPECT_GT(countColour(s.window.picLyr().image(), Sung, s.band(1)), 0);
}

// The player on screen with the second lyrics window ready to open from the lyrics window.
struct SecondWindowOnThePlayer : PlayerOnScreen {
    SecondWindowOnThePlayer() : PlayerOnScreen(false) { window.frmVideo2 = &loader; }
    ~SecondWindowOnThePlayer() { window.frmVideo2 = nullptr; }

    // In the sung row's band of `form`: sung pixels up to the end of the sung part, unsung
    // pixels after it.
    void expectSungPartShown(KaraokeWindow &form)
    {
        const LyricRowStore &rows = renderer.rows;
        const int row = rows.HighlightRow;
        const QString text = rows.LyricRows[std::size_t(row)];
        const QString sung = text.left(rows.SungFirst + rows.SungCount - 1).trimmed();
        const int edge = int((renderer.CentreOffset(text) + form.picLyr().TextWidth(sung)) / 15);
        const QImage &image = form.picLyr().image();
        EXPECT_GT(countColour(image, Sung, band(row)), 0);
        EXPECT_LE(rightmostColour(image, Sung, band(row)), edge + 1);
        EXPECT_GE(leftmostColour(image, Unsung, band(row)), edge - 1);
    }

    Video2Loader loader{settings.display, renderer, window};
};

TEST(LyricsOnThePlayerSecondWindow, OpenedMidLineItTakesTheRunningRowsAndClosedGivesThemBack)
{
    SecondWindowOnThePlayer s;
    s.play();
    while (s.syllablesShownSung() < SyllablesPerLine + 2 && s.timers.nowMs() < 20000)
        s.runUntil(s.timers.nowMs() + 10);
    ASSERT_EQ(s.syllablesShownSung(), SyllablesPerLine + 2); // mid-line 2
    const auto running = s.renderer.rows.LyricRows;

    s.window.cmdVideo2_Click();
    frmVideo2 *second = s.loader.window();
    ASSERT_TRUE(second);
    const QPointer<frmVideo2> first = second;
    EXPECT_EQ(s.renderer.KaraokeForm(), second);
    EXPECT_TRUE(sharedState().lyrics.Video2Loaded);
    EXPECT_TRUE(second->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(s.window.picLyr().Visible()); // the lyrics window keeps its top band
    EXPECT_EQ(s.renderer.rows.LyricRows, running);
    s.expectSungPartShown(*second);

    // The song goes on in the second window: the next syllable turns sung there.
    s.runUntil(s.timers.nowMs() + SyllableEveryMs);
    EXPECT_EQ(s.syllablesShownSung(), SyllablesPerLine + 3);
    s.expectSungPartShown(*second);

    // Closed: the rows are back at once, before the next lyric event.
    const int shown = s.syllablesShownSung();
    s.window.cmdVideo2_Click();
    EXPECT_FALSE(sharedState().lyrics.Video2Loaded);
    EXPECT_EQ(s.renderer.KaraokeForm(), &s.window);
    EXPECT_TRUE(s.window.picLyr().Visible());
    EXPECT_EQ(s.syllablesShownSung(), shown);
    s.expectSungPartShown(s.window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    // The next opening builds a new window; while the program closes nothing is handed back.
    s.window.cmdVideo2_Click();
    ASSERT_TRUE(s.loader.window());
    coreState().ProgramClosing = true;
    s.loader.Unload();
    EXPECT_NE(s.renderer.KaraokeForm(), &s.window);
    coreState().ProgramClosing = false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
