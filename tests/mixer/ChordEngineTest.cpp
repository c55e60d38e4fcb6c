/*
 * Drives the chord engine through note events and checks the chord names, channel choice, key
 * drawing and history it reports. A recording chord view keeps every value and call, and the
 * fixture hooks fake player and channel-mixer objects into the shared neighbours before each test
 * and unhooks them after. SetUp also reloads note-name tables and default settings and gives the
 * engine six common chord shapes. hold and nameOf build the note input; RecognizeChord reads it
 * and updates the view.
 */
#include "mixer/chords/ChordEngine.h"
#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "core/startup/StartupTables.h"
#include "mixer/chords/ChordView.h"
#include "support/fakes/FakeChannelMixer.h"
#include "support/fakes/FakeNeighbours.h"
#include "support/fakes/FakePlayer.h"
#include "support/fakes/FakeSongBook.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The chord window as the engine sees it, recording each call.
class RecordingView : public ChordView {
public:
    // Expectations show index 0 stands for all channels and channel n for index n+1.
    void setChannelButtonColour(int index, int colour) override
    {
        buttons[index] = colour;
        calls << "optCh";
    }
    QString chordCaption() const override { return chord; }
    void setChord(const QString &caption, int colour) override
    {
        chord = caption;
        chordColour = colour;
        calls << "lblChord";
    }
    QString previousChords() const override { return history; }
    void setPreviousChords(const QString &text) override { history = text; }
    void setChannelCaption(const QString &text) override { channel = text; }
    bool normalizedChords() const override { return normalized; }
    // Clearing also empties chord, channel and keys, so a later check sees only what followed.
    void ClearKeyboard() override
    {
        chord.clear();
        channel.clear();
        keys.clear();
        calls << "ClearKeyboard";
    }
    // Each key is logged as octave/key:colour left right, left and right being a held neighbour's
    // colour or -1.
    void DrawKey(int octave, int key, int colour, int left, int right) override
    {
        keys << QStringLiteral("%1/%2:%3 %4 %5")
                    .arg(octave)
                    .arg(key)
                    .arg(colour)
                    .arg(left)
                    .arg(right);
    }

    std::map<int, int> buttons;
    QString chord, history, channel;
    int chordColour = -1;
    bool normalized = false;
    QStringList keys, calls;
};

// Pitch classes as semitones above C; 8 and C + 1 are written as numbers where no name is given.
enum { C = 0, D = 2, E = 4, F = 5, G = 7, A = 9, Bb = 10, B = 11 };

struct ChordEngineTest : ::testing::Test {
    void SetUp() override
    {
        coreState().NoteNamesFlat = NoteNamesFlatTable();
        coreState().NoteNamesSharp = NoteNamesSharpTable();
        Settings::instance().assign(Settings().values());
        Settings::instance().display.ItalianNotation = false;
        // Forgetting the last chord lets a test's first chord be named even when the previous test
        // ended on the same one.
        engine.state().forgetLastChord();
        neighbours().player = &player;
        neighbours().channels = &channels;
        // The view is handed over through a function that returns a reference to this fixture's
        // view.
        engine.setView([this]() -> ChordView & { return view; });
        engine.state().connectView(view, &viewContext);
        engine.table().setShapes(shippedShapes());
        engine.ResetNoteStates();
    }
    void TearDown() override
    {
        // Clearing the shared pointers keeps the next test from reaching this fixture's destroyed
        // fakes.
        neighbours().player = nullptr;
        neighbours().songBook = nullptr;
        neighbours().channels = nullptr;
    }
    static QList<ChordShape> shippedShapes()
    {
        return {
            ChordTable::makeShape("Maj", {0, 4, 7}),   ChordTable::makeShape("m", {0, 3, 7}),
            ChordTable::makeShape("7", {0, 4, 7, 10}), ChordTable::makeShape("m7", {0, 3, 7, 10}),
            ChordTable::makeShape("dim", {0, 3, 6}),   ChordTable::makeShape("aug", {0, 4, 8})};
    }
    // Octave 4 puts the classes at notes 48 to 59; a third argument of 1 presses a note and 0
    // releases it.
    void hold(int channel, std::initializer_list<int> notes, int octave = 4)
    {
        for (int n : notes)
            engine.ChordNoteEvent(channel, octave * 12 + n, 1);
    }
    void release(int channel, std::initializer_list<int> notes, int octave = 4)
    {
        for (int n : notes)
            engine.ChordNoteEvent(channel, octave * 12 + n, 0);
    }
    // Returns FindChordName's answer for the classes held on channel 0; the key holds each present
    // class plus one, lowest first, so C becomes 1 and stays apart from the zero padding.
    QString nameOf(std::initializer_list<int> classes)
    {
        engine.ResetNoteStates();
        for (int pc : classes)
            engine.ChordNoteEvent(0, 60 + pc, 1);
        engine.CountPitchClasses(0);
        QString key(6, QChar(0));
        int k = 0;
        for (int pc = 0; pc < 12; ++pc)
            if (engine.PitchClasses()[std::size_t(pc)] && k < 6)
                key[k++] = QChar(ushort(pc + 1));
        return engine.FindChordName(key);
    }

    // Player and channel fakes write to this one log, so their calls keep a single order.
    CallLog log;
    FakePlayer player{log};
    FakeChannelMixer channels{log};
    RecordingView view;
    // Built on the global display settings that SetUp resets.
    ChordEngine engine{Settings::instance().display};
    QObject viewContext; // ends the view's connections before the view goes
};

} // namespace

TEST_F(ChordEngineTest, NamesFromTheFirstMatchingRotationAndRecord)
{
    engine.table().setShapes(
        {ChordTable::makeShape("Maj", {0, 4, 7}), ChordTable::makeShape("7", {0, 4, 7, 10})});
    // A name is the root padded to two characters, then a blank and the shape's name; the Maj
    // shape adds nothing, so G B D reads "G ".
    EXPECT_EQ(nameOf({G, B, D, F}), "G  7");
    EXPECT_EQ(nameOf({G, B, D}), "G ");
    EXPECT_EQ(nameOf({Bb, D, F}), "Bb");
    EXPECT_EQ(nameOf({C, D, E, F, G, A}), ""); // six classes leave no room in the key
    // Two classes name nothing.
    EXPECT_EQ(nameOf({C, G}), "");

    // A C E: with a minor shape alone it is A minor; a shape 0 4 9 listed before it names
    // the chord on C, the rotation tried first.
    const ChordShape major = ChordTable::makeShape("Maj", {0, 4, 7});
    engine.table().setShapes({major, ChordTable::makeShape("m", {0, 3, 7})});
    EXPECT_EQ(nameOf({A, C, E}), "A  m");
    engine.table().setShapes(
        {major, ChordTable::makeShape("6", {0, 4, 9}), ChordTable::makeShape("m", {0, 3, 7})});
    EXPECT_EQ(nameOf({A, C, E}), "C  6");
}

TEST_F(ChordEngineTest, ShippedShapesNameCommonChords)
{
    struct Case {
        std::initializer_list<int> classes;
        const char *name;
    };
    const Case cases[] = {
        {{G, B, D, F}, "G  7"}, {{A, C, E, G}, "A  m7"}, {{D, F, A, C}, "D  m7"},
        {{B, D, F}, "B  dim"},  {{Bb, D, F}, "Bb"},      {{C, E, 8}, "C  aug"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(nameOf(c.classes), c.name) << c.name;
}

TEST_F(ChordEngineTest, HeldNotesCountOncePerNote)
{
    // A note on channel 9 and notes 128 and -1 are not counted; -1 as the channel asks for all
    // channels.
    engine.ChordNoteEvent(9, 60, 1);
    engine.ChordNoteEvent(0, 128, 1);
    engine.ChordNoteEvent(0, -1, 1);
    EXPECT_EQ(engine.heldNoteCount(-1), 0);

    engine.ChordNoteEvent(2, 60, 1);
    // A second press of the same note still counts once.
    engine.ChordNoteEvent(2, 60, 1);
    EXPECT_EQ(engine.heldNoteCount(2), 1);
    engine.ChordNoteEvent(2, 62, 0); // not held
    EXPECT_EQ(engine.heldNoteCount(2), 1);
    EXPECT_EQ(engine.heldNoteCount(-1), 1);
    engine.ChordNoteEvent(2, 60, 0);
    EXPECT_EQ(engine.heldNoteCount(2), 0);

    hold(3, {C, E, G});
    engine.RecognizeChord(); // a single channel with a chord ends the reset state
    EXPECT_FALSE(engine.notesReset());
    // ResetNoteStates drops every held note and marks the reset state again.
    engine.ResetNoteStates();
    EXPECT_EQ(engine.heldNoteCount(3), 0);
    EXPECT_EQ(engine.heldNoteCount(-1), 0);
    EXPECT_TRUE(engine.notesReset());
}

TEST_F(ChordEngineTest, ChoosesTheLowerChannelAndStaysOnIt)
{
    // Both channels hold a chord; the lower, channel 3, is chosen and its button at index 4 takes
    // colour 12.
    hold(5, {C, E, G});
    hold(3, {A, C, E}, 3);
    engine.RecognizeChord();
    EXPECT_EQ(engine.state().lastChannel(), 3);
    EXPECT_EQ(view.chord, "A  m");
    EXPECT_EQ(view.buttons[4], 12);

    // A chord appears on the lower channel 1, but the engine keeps channel 3 while it still holds
    // three classes.
    hold(1, {C, E, G, Bb});
    release(3, {E}, 3);
    hold(3, {F}, 3); // channel 3 now F A C: still three classes
    engine.RecognizeChord();
    EXPECT_EQ(engine.state().lastChannel(), 3);
    EXPECT_EQ(view.chord, "F ");
}

TEST_F(ChordEngineTest, ChordSpreadOverChannelsIsAnalysedOnAllChannels)
{
    hold(0, {C});
    hold(1, {E});
    hold(2, {G});
    // No channel holds three classes alone, so all are joined: button 0, the General label and key
    // colour 8.
    engine.RecognizeChord();
    EXPECT_EQ(view.buttons[0], 12);
    EXPECT_EQ(view.channel, "00 -General");
    EXPECT_EQ(view.chord, "C ");
    EXPECT_TRUE(view.keys.contains("1/0:8 -1 -1")); // colour 8 for all channels
}

TEST_F(ChordEngineTest, ChosenChannelShowsKeysOfTwoClassesWithoutName)
{
    // A fixed channel is shown even with fewer than three classes: two keys are drawn and the name
    // is empty.
    engine.state().setChannel(4);
    hold(4, {C, E, G});
    engine.RecognizeChord();
    release(4, {E});
    engine.RecognizeChord();
    EXPECT_EQ(view.chord, "");
    EXPECT_EQ(view.keys, (QStringList{"1/0:13 -1 -1", "1/7:13 -1 -1"})); // 4 mod 6 + 9

    view.calls.clear();
    engine.RecognizeChord(); // nothing changed on the channel
    // Nothing is redrawn while the chosen channel's notes are unchanged.
    EXPECT_TRUE(view.calls.isEmpty());
}

TEST_F(ChordEngineTest, NewChordsPushTheOldOnesIntoTheHistory)
{
    const std::initializer_list<int> chords[] = {{C, E, G}, {F, A, C}, {G, B, D}};
    for (const auto &chord : chords) {
        // Each chord is played fresh and released, so only names move into the history.
        engine.ResetNoteStates();
        hold(2, chord);
        engine.RecognizeChord();
        release(2, chord);
    }
    EXPECT_EQ(view.chord, "G ");
    EXPECT_EQ(view.chordColour, 12);
    // Older names are listed newest first, each followed by CR LF; the current G is not among
    // them.
    EXPECT_EQ(view.history, "F\r\nC\r\n");

    // An unnamed chord keeps the last name, marked as not current.
    hold(2, {C, C + 1, D});
    // C, C# and D name nothing, so the view keeps G, trimmed, in colour 4 instead of 12.
    engine.RecognizeChord();
    EXPECT_EQ(view.chord, "G");
    EXPECT_EQ(view.chordColour, 4);
}

TEST_F(ChordEngineTest, ChannelLabelNamesTheSongsInstrument)
{
    channels.songProgramChange(4, 5);
    hold(4, {D, F, A});
    engine.RecognizeChord();
    // The label is the program in two digits, a dash and the player's instrument name for
    // arguments 0, 0 and 5.
    EXPECT_EQ(view.channel, "05-" + player.InstrumentName(0, 0, 5));
}

TEST_F(ChordEngineTest, NeighbouringHeldKeysAreTold)
{
    hold(0, {C, C + 1, E, G});
    engine.RecognizeChord();
    // C and C# are neighbours, so C carries colour 9 on its right and C# on its left; E and G have
    // no held neighbour.
    EXPECT_EQ(view.keys, (QStringList{"1/0:9 -1 9", "1/1:9 9 -1", "1/4:9 -1 -1", "1/7:9 -1 -1"}));
    // With normalized chords the keys are voiced: F A C starts on F in the lower octave and C
    // moves up.
    view.normalized = true;
    engine.ResetNoteStates();
    hold(0, {F, A, C});
    engine.RecognizeChord();
    EXPECT_EQ(view.keys, (QStringList{"0/5:9 -1 -1", "0/9:9 -1 -1", "1/0:9 -1 -1"}));
}

TEST_F(ChordEngineTest, SongBookPassNamesWithoutTheWindow)
{
    FakeSongBook book;
    book.on = true;
    neighbours().songBook = &book;
    hold(2, {D, F, A, C});
    // With the song book on, the name is still worked out but the view is not called.
    engine.RecognizeChord();
    EXPECT_TRUE(view.calls.isEmpty());
    EXPECT_EQ(engine.LastChordName(), "D  m7");
}

TEST_F(ChordEngineTest, VoicingStartsAfterTheLargestGap)
{
    struct Case {
        std::initializer_list<int> classes;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {{F, A, C}, {5, 9, 12}}, {{C, E, G, Bb}, {4, 7, 10, 12}},
        {{C, D, E}, {0, 2, 4}},  {{C, 3, 6, 9}, {3, 6, 9, 12}}, // equal gaps: the first wins
        {{C, E, G}, {0, 4, 7}},
    };
    for (const Case &c : cases) {
        engine.ResetNoteStates();
        for (int pc : c.classes)
            engine.ChordNoteEvent(0, 60 + pc, 1);
        engine.CountPitchClasses(0);
        // Keys are indices 0 to 23 over two octaves, and the voicing starts after the widest gap:
        // C E G Bb has gaps 4, 3, 3 and 2 from Bb back to C, the widest is C to E, so the keys are
        // 4, 7, 10, 12.
        engine.ChordKeyVoicing();
        std::vector<int> keys;
        for (int i = 0; i < 24; ++i)
            if (engine.ChordKeys()[std::size_t(i)])
                keys.push_back(i);
        EXPECT_EQ(keys, c.keys);
    }
}
