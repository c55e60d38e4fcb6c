/*
 * Tests the chord window of the mixer: the keyboard geometry that maps clicks to keys and notes,
 * the MIDI a click sends, and the window's choices and show/hide handling. The fixture loads the
 * chord table, shows the window on first use, and clicks keys through their geometric boxes.
 * Clicks go through picKeyb_MouseDown, which decides between an idle first click (device reset,
 * then program, volume and note), a tuner note on the right button, and a bare note-on while a
 * song plays. The destructor hides the window and clears shared player and channel state so one
 * test cannot affect the next.
 */
#include "MixerFixture.h"

#include "core/startup/StartupTables.h"
#include "lyrics/window/PictureView.h"
#include "mixer/chords/KeyboardGeometry.h"
#include "mixer/chords/frmChords.h"
#include "support/FakeMessageBoxes.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

struct ChordWindowTest : ::testing::Test {
    ChordWindowTest()
    {
        sharedState().player.Playing = false;
        mixer.LoadChords();
    }
    ~ChordWindowTest() override
    {
        // The window is hidden again through the toggle so the next test starts with it unloaded.
        if (mixer.chords().state().chordsShown())
            f.mixer.toggleChordWindow();
        sharedState().player.Playing = false;
        // Used flags are cleared for all 16 MIDI channels because tests mark channels as used in
        // shared state.
        for (int c = 0; c < 16; ++c)
            f.channels.setChannelUsed(c, false);
    }
    frmChords &window()
    {
        frmChords &w = f.mixer.chords().window();
        // The window is sized and shown only once, so later calls keep its geometry and pressed
        // state.
        if (!w.isVisible()) {
            w.resize(900, 220);
            w.show();
        }
        return w;
    }
    // A click on the middle of a white key's lower part, or on a black key.
    void click(int octave, int key, Qt::MouseButton button = Qt::LeftButton)
    {
        const KeyboardGeometry::Box b = window().geometry().keyBox(octave, key);
        // The x is the key's centre and y is 60 units above the key's bottom, which falls in the
        // lower part of a white key, below the black keys.
        window().picKeyb_MouseDown(button, (b.x1 + b.x2) / 2.0, b.y2 - 60);
    }

    MixerFixture f;
    MixerWindow &mixer = f.mixer;
    FakeMessageBoxes boxes;
};

MidiBytes bytes(std::initializer_list<int> b)
{
    MidiBytes out;
    for (int v : b)
        out.push_back(std::uint8_t(v));
    return out;
}

} // namespace

TEST(KeyboardGeometry, ClicksFindTheKeyUnderThePointer)
{
    // Width 8400 over 4 octaves of 7 white keys gives 300 per white key.
    const KeyboardGeometry g(4 * 7 * 300, 1030, 4); // W = 300, white keys 1000 high
    EXPECT_EQ(g.keyWidth(), 300);
    struct Case {
        double x, y;
        int octave, key;
    };
    const Case cases[] = {
        {300 + 50, 100, 0, 1},       // black band near D's left edge: C#
        {0 + 50, 100, 0, 0},         // near C's left edge: no black key there
        {3 * 300 + 50, 100, 0, 5},   // F's left edge
        {2 * 300 + 280, 100, 0, 4},  // E's right edge
        {6 * 300 + 280, 100, 0, 11}, // B's right edge
        {300 + 280, 100, 0, 3},      // D's right edge: D#
        {300 + 50, 800, 0, 2},       // below the band: D itself
        {7 * 300 + 4 * 300 + 10, 800, 1, 7},
    };
    for (const Case &c : cases) {
        const KeyboardGeometry::Key k = g.hitTest(c.x, c.y);
        EXPECT_EQ(k.octave, c.octave) << c.x;
        EXPECT_EQ(k.key, c.key) << c.x;
    }
    // Octave 1 of the keyboard plus first octave 3 is MIDI octave 4, so key 7 gives 4 * 12 + 7 =
    // 55.
    EXPECT_EQ(KeyboardGeometry::noteNumber({1, 7}, 3), 55);
    // (6 + 4) * 12 + 11 = 131, above the MIDI note range of 0..127.
    EXPECT_EQ(KeyboardGeometry::noteNumber({4, 11}, 6), 131); // never sent
    const KeyboardGeometry::Box sharp = g.keyBox(0, 1);
    // The C# box spans 75 units either side of the C/D boundary at 300: 225 to 375.
    EXPECT_EQ(sharp.x1, 225);
    EXPECT_EQ(sharp.x2, 375);
    EXPECT_EQ(sharp.y2, 650);
}

TEST_F(ChordWindowTest, FirstIdleClickResetsThenSoundsThePianoNote)
{
    ASSERT_FALSE(masterControllers().scale.isEmpty());
    // Master entry 0 set to 100 is what the volume message in the tail carries.
    f.channels.setMasterScale(0, 100);
    f.takeSent();
    click(0, 0);
    std::vector<MidiBytes> sent = f.takeSent();
    ASSERT_GE(sent.size(), 5u);
    const std::vector<MidiBytes> tail(sent.end() - 5, sent.end());
    // Tail: All Notes Off (CC 123), All Sound Off (CC 120), program 0, volume 100, and note-on for
    // C at 36, the first C when the first octave is 3.
    EXPECT_EQ(tail, (std::vector<MidiBytes>{cc(0, 0x7B, 0), cc(0, 0x78, 0), bytes({0xC0, 0}),
                                            cc(0, 7, 100), bytes({0x90, 36, 100})}));
    for (auto it = sent.begin(); it != sent.end() - 5; ++it)
        EXPECT_EQ(it->front(), 0xF0); // the device reset
    EXPECT_TRUE(f.fakes.log.calls.contains("MidiReset(0)"));

    // The mouse-up ends the press; the next click must not repeat the device reset.
    window().picKeyb_MouseUp();
    click(0, 2);
    sent = f.takeSent();
    // The second click sends the same five messages without any reset ahead of them.
    ASSERT_EQ(sent.size(), 5u); // no second reset
    EXPECT_EQ(sent.back(), bytes({0x90, 38, 100}));
}

TEST_F(ChordWindowTest, RightClickHoldsTheTunerUntilTheBoxCloses)
{
    // Octave 1, key 9 is A, note (1 + 3) * 12 + 9 = 57.
    click(1, 9, Qt::RightButton);
    const std::vector<MidiBytes> sent = f.takeSent();
    ASSERT_GE(sent.size(), 2u);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(351));
    // Program 16 and the note before the panic's 32 messages.
    const auto note = std::find(sent.begin(), sent.end(), bytes({0x90, 57, 100}));
    ASSERT_NE(note, sent.end());
    // The volume sent is the low byte of master entry 0.
    EXPECT_EQ(*(note - 1), cc(0, 7, masterControllers().scale.value(0) & 0xFF));
    EXPECT_EQ(*(note - 2), bytes({0xC0, 16}));
    // The 32 messages after the note-on are counted from the end of the sent list.
    EXPECT_EQ(sent.end() - note - 1, 32);
    EXPECT_EQ(window().lblChord()->text(), "");
}

TEST_F(ChordWindowTest, WhileASongPlaysOnlyALeftClickSounds)
{
    sharedState().player.Playing = true;
    // A playing song with channel 0 in use is the state in which only a bare note-on may be sent.
    f.channels.setChannelUsed(0, true);
    const QImage before = window().picKeyb().image();
    click(0, 0, Qt::RightButton);
    EXPECT_TRUE(f.takeSent().empty());
    EXPECT_TRUE(boxes.shown.isEmpty());

    click(0, 0);
    // Only the note-on goes out: no reset, program or volume, so the song's own setup stays in
    // place.
    EXPECT_EQ(f.takeSent(), (std::vector<MidiBytes>{bytes({0x90, 36, 100})}));
    EXPECT_EQ(window().picKeyb().image(), before); // not drawn pressed
}

TEST_F(ChordWindowTest, KeysAboveTheMidiRangeSendNothing)
{
    window().HSOt()->setValue(6);
    // The check box starts unchecked; clicking twice leaves it at 5 octaves.
    window().chkNormC()->click(); // unchecked -> checked: 4 octaves
    window().chkNormC()->click(); // 5 octaves: octaves 6..10
    click(4, 11);
    // The note is still worked out, (6 + 4) * 12 + 11 = 131, but nothing is sent for it.
    EXPECT_EQ(window().lastNote(), 131);
    EXPECT_TRUE(f.takeSent().empty());
}

TEST_F(ChordWindowTest, ChoicesSetTheEngineState)
{
    window().optCh(5)->click();
    // Option 5 picks channel 4, one lower than the option index.
    EXPECT_EQ(mixer.chords().state().channel(), 4);
    window().optCh(0)->click();
    EXPECT_EQ(mixer.chords().state().channel(), ChordState::Automatic);
    window().optScan(1)->click();
    // Scan option 1 gives scan mode 0.
    EXPECT_EQ(mixer.chords().state().scanMode(), 0);

    window().chkNormC()->click();
    EXPECT_EQ(mixer.chords().engine().KeyboardOctaves, 4);
    EXPECT_EQ(ConsolePalette::textColour(window().chkNormC()), ConsolePalette::DarkGreen);
    window().chkNormC()->click();
    EXPECT_EQ(mixer.chords().engine().KeyboardOctaves, 5);
    EXPECT_EQ(ConsolePalette::textColour(window().chkNormC()), ConsolePalette::Red);

    window().HSOt()->setValue(2);
    EXPECT_EQ(mixer.chords().engine().KeyboardOctave, 2);
    EXPECT_EQ(window().lblOt()->text(), "2");
    click(0, 0);
    // With the slider at 2, the first C is 2 * 12 = 24.
    EXPECT_EQ(window().lastNote(), 24); // the first C is octave 2
}

TEST_F(ChordWindowTest, ChordsButtonAndCloseBoxShowAndUnloadTheWindow)
{
    f.mixer.toggleChordWindow();
    EXPECT_TRUE(mixer.chords().state().chordsShown());
    ASSERT_NE(neighbours().windows.frmChords, nullptr);
    EXPECT_TRUE(neighbours().windows.frmChords->isVisible());
    EXPECT_NE(mixer.chords().loadedWindow(), nullptr);

    f.mixer.toggleChordWindow();
    EXPECT_FALSE(mixer.chords().state().chordsShown());
    // Hiding also clears the neighbour window pointer, so other parts cannot reach a destroyed
    // window.
    EXPECT_EQ(neighbours().windows.frmChords, nullptr);
    EXPECT_EQ(mixer.chords().loadedWindow(), nullptr);

    f.mixer.toggleChordWindow();
    ASSERT_NE(mixer.chords().loadedWindow(), nullptr);
    // Closing through the window's own close box must leave the same state as the toggle.
    mixer.chords().loadedWindow()->close();
    EXPECT_FALSE(mixer.chords().state().chordsShown());
    EXPECT_EQ(neighbours().windows.frmChords, nullptr);
    EXPECT_EQ(ConsolePalette::panelColour(f.w.picChords()), ConsolePalette::Red);
}
