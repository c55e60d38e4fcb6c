// Chords of a playing song on the real player, dispatch, mixer and engine: the chord window
// names what channel 3 holds, lights its keys, follows the key change and the scan choice,
// and nothing is recognised while the window is hidden.

#include "MixerFixture.h"
#include "PlayerWithMixer.h"

#include "core/startup/StartupTables.h"
#include "lyrics/PixelCounts.h"
#include "mixer/chords/KeyboardGeometry.h"
#include "mixer/chords/frmChords.h"
#include "mixer/frmIndic.h"
#include "platform/engine/MidiOutApi.h"
#include "support/SmfWriter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

constexpr int Channel = 2;
const QList<int> FirstChord{55, 59, 62, 65};  // G B D F from 1 s (beat 3)
const QList<int> SecondChord{62, 65, 69, 72}; // D F A C from 2 s (beat 1 of bar 2)
const QList<int> ThirdChord{60, 64, 67};      // C E G from 2.5 s (beat 2)

// 4/4 at 120 beats a minute; a tick is 1 ms.
QByteArray chordSong()
{
    SmfWriter w(1, 500);
    w.addTrack().tempo(0, 500000).timeSignature(0, 4, 4);
    SmfTrack &t = w.addTrack();
    t.programChange(0, Channel, 0);
    t.noteOn(0, 0, 48, 100).noteOn(100, 0, 48, 0); // a start the player does not skip
    quint32 delta = 900;
    for (const QList<int> &chord : {FirstChord, SecondChord, ThirdChord}) {
        for (int note : chord) {
            t.noteOn(delta, Channel, note, 100);
            delta = 0;
        }
        delta = chord == SecondChord ? 490 : 990;
        for (int note : chord) {
            t.noteOn(delta, Channel, note, 0);
            delta = 0;
        }
        delta = 10;
    }
    return w.toBytes();
}

struct ChordsOnThePlayer : PlayerWithMixer {
    ChordsOnThePlayer()
    {
        neighbours().frame = &frame;
        coreState().NoteNamesSharp = NoteNamesSharpTable(); // as start-up fills them
        coreState().NoteNamesFlat = NoteNamesFlatTable();
        // The table the build makes, as start-up seeds it into the program folder.
        QFile::copy(AppFolder::dataFolder() + "seed/Chords.bin", h.home.appFolder() + "Chords.bin");
        mixer.LoadChords();
        mixer.toggleChordWindow(); // the chord window shown
        window().resize(900, 220);
        QCoreApplication::processEvents(); // a resize redraws an empty keyboard
    }
    ~ChordsOnThePlayer()
    {
        if (mixer.chords().state().chordsShown())
            mixer.toggleChordWindow();
        neighbours().frame = nullptr;
    }

    frmChords &window() { return mixer.chords().window(); }
    QString chord() { return window().lblChord()->text(); }
    // Runs until the playing song reaches `songMs`.
    void playUntil(qint32 songMs)
    {
        const qint64 deadline = h.now() + 10000;
        while ((!playing() || mMidiOutPosition() < songMs) && h.now() < deadline)
            h.runFor(10);
        ASSERT_TRUE(playing());
    }

    // Pixels of the channel's key colour inside the boxes of `notes`, and outside them.
    std::pair<int, int> keyColourInAndOut(const QList<int> &notes)
    {
        const long colour = bgr(Channel % 6 + 9);
        const QImage &image = window().picKeyb().image();
        const KeyboardGeometry g = window().geometry();
        const int first = mixer.chords().engine().KeyboardOctave;
        QList<QRect> boxes;
        for (int note : notes) {
            const KeyboardGeometry::Box b = g.keyBox(note / 12 - first, note % 12);
            boxes << QRect(QPoint(int(b.x1 / 15), int(b.y1 / 15)),
                           QPoint(int(b.x2 / 15), int(b.y2 / 15)));
        }
        int inside = 0;
        for (const QRect &box : boxes)
            inside += countColour(image, colour, box);
        return {inside, countColour(image, colour) - inside};
    }
    static long bgr(int palette)
    {
        const QColor c = ConsolePalette::colour(palette);
        return c.red() | (c.green() << 8) | (c.blue() << 16);
    }

    FakeFrame frame;
};

} // namespace

TEST(ChordsOnThePlayer, TheWindowNamesAndLightsTheHeldChordAndFollowsTheKey)
{
    ChordsOnThePlayer p;
    p.play(chordSong());
    p.playUntil(1300);
    EXPECT_EQ(p.chord(), "G  7");
    auto [inside, outside] = p.keyColourInAndOut(FirstChord);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);

    p.playUntil(2300);
    EXPECT_EQ(p.chord(), "D  m7");
    EXPECT_TRUE(
        p.window().txtPrevChords()->toPlainText().split(QLatin1Char('\n')).contains("G  7"));
    std::tie(inside, outside) = p.keyColourInAndOut(SecondChord);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);

    // Two semitones up: the names and the keys move with the song. (Loading a song puts its
    // own key back, so the key changes once it is loaded.)
    p.play(chordSong());
    p.mixer.window().udTrans()->setValue(2);
    p.playUntil(1300);
    EXPECT_EQ(p.chord(), "A  7");
    std::tie(inside, outside) = p.keyColourInAndOut({57, 61, 64, 67});
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    p.mixer.window().udTrans()->setValue(0);

    // Hidden, the window is not there and nothing is recognised.
    p.mixer.toggleChordWindow();
    ASSERT_FALSE(p.mixer.chords().state().chordsShown());
    p.dispatchHost.recognitions = 0;
    p.play(chordSong());
    p.playUntil(3000);
    EXPECT_EQ(p.dispatchHost.recognitions, 0);
    EXPECT_EQ(p.mixer.chords().loadedWindow(), nullptr);
}

// The next song starts with an empty history and names its first chord even when the last
// song ended on it.
TEST(ChordsOnThePlayer, ANewSongEmptiesTheHistoryAndNamesItsFirstChordAgain)
{
    ChordsOnThePlayer p;
    p.play(chordSong());
    p.playUntil(2300);
    ASSERT_FALSE(p.window().txtPrevChords()->toPlainText().isEmpty());

    p.play(chordSong());
    EXPECT_TRUE(p.window().txtPrevChords()->toPlainText().isEmpty());
    EXPECT_EQ(p.mixer.chords().state().lastChannel(), -1);
    p.playUntil(1300);
    EXPECT_EQ(p.chord(), "G  7");
}

// After a stop the A keys carry "LA" for tuning again, below the black keys on this tall
// keyboard: nothing of it shows in the white gaps between the black keys.
TEST(ChordsOnThePlayer, AfterAStopTheTuningLabelsStandBelowTheBlackKeys)
{
    ChordsOnThePlayer p;
    p.play(chordSong());
    p.playUntil(1300);
    p.h.player.StopSong();
    p.h.runFor(100);
    const QImage &image = p.window().picKeyb().image();
    const KeyboardGeometry g = p.window().geometry();
    auto pixels = [](const KeyboardGeometry::Box &b) {
        return QRect(QPoint(int(b.x1 / 15), int(b.y1 / 15)),
                     QPoint(int(b.x2 / 15), int(b.y2 / 15)));
    };
    constexpr long White = 0xFFFFFF;
    for (int octave = 0; octave < p.mixer.chords().engine().KeyboardOctaves; ++octave) {
        SCOPED_TRACE(octave);
        const QRect a = pixels(g.keyBox(octave, 9));
        const QRect gSharp = pixels(g.keyBox(octave, 8));
        const QRect aSharp = pixels(g.keyBox(octave, 10));
        const QRect gap(QPoint(gSharp.right() + 2, 1), QPoint(aSharp.left() - 1, gSharp.bottom()));
        const QRect below(QPoint(a.left() + 1, gSharp.bottom() + 2),
                          a.bottomRight() - QPoint(1, 1));
        EXPECT_EQ(countColour(image, White, gap), gap.width() * gap.height());
        EXPECT_LT(countColour(image, White, below), below.width() * below.height())
            << "the label shows on the key";
    }
}

// The scan choice decides on which beats a note-on is recognised: every one, the bar's first
// beat only, or the odd beats.
TEST(ChordsOnThePlayer, TheScanChoiceDecidesTheBeatsThatAreRecognised)
{
    struct Case {
        int option;
        QString at1s, at2s, at3s;
    } cases[] = {
        {0, "G  7", "D  m7", "C"},
        {1, "", "D  m7", "D  m7"},
        {2, "G  7", "D  m7", "D  m7"},
    };
    for (const Case &c : cases) {
        ChordsOnThePlayer p;
        p.window().optScan(c.option)->click();
        p.play(chordSong());
        p.playUntil(1300);
        EXPECT_EQ(p.chord(), c.at1s) << c.option;
        p.playUntil(2300);
        EXPECT_EQ(p.chord(), c.at2s) << c.option;
        p.playUntil(2800);
        EXPECT_EQ(p.chord().trimmed(), c.at3s) << c.option;
    }
}
