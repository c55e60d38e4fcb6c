// A song's stored parameters applied the way the player applies them (the mixer's
// ApplySongParams) to the real mixer window, checked on the engine's capture output.

#include "MixerFixture.h"

#include "core/CoreState.h"
#include "mixer/ConsolePalette.h"
#include "platform/queue/MidiCodes.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace ConsolePalette;

namespace {

// The mixer window with a song prepared in it, as the player prepares one before it applies
// the song's parameters.
class SongParamsOnTheMixer : public ::testing::Test {
protected:
    SongParamsOnTheMixer()
    {
        QStringList names(128);
        names[53] = QStringLiteral("Voice Oohs");
        coreState().ProgramNames = names;
        Settings &s = Settings::instance();
        s.player.MelodyChannel = 3; // "4" in the settings file
        s.player.KeyChange = 0;
        s.player.TempoChange = 0;
        sharedState().library = LibraryState();
        f.startSong();
        f.takeSent();
    }

    void apply() { f.mixer.ApplySongParams(song, false); }
    // The song's first notes on channels 0..3 as the player's event handler meets them: a
    // channel held muted stays off.
    void soundChannels()
    {
        for (int ch = 0; ch < 4; ++ch)
            f.sound(ch);
    }

    // Plays one note on each of `channels` (0-based) and returns the notes that were heard.
    std::vector<MidiBytes> notesHeard(std::initializer_list<int> channels)
    {
        for (int ch : channels)
            EngineHarness::queue(10, std::uint8_t(Midi::NoteOn + ch), 60, 90);
        // The player starts the engine in the key now applied.
        mMidiOutStart(0, 0, f.channels.transpose(), 0);
        f.engine.clock.advanceToMs(100);
        std::vector<MidiBytes> notes;
        for (const MidiBytes &m : f.takeSent())
            if ((m[0] & 0xF0) == Midi::NoteOn)
                notes.push_back(m);
        return notes;
    }

    MixerFixture f;
    SongRequest song; // the song being loaded
};

} // namespace

TEST_F(SongParamsOnTheMixer, MelodyInstrumentIsSentLockedLabelledAndGivenItsVolume)
{
    Settings &s = Settings::instance();
    s.player.MelodySet = true;
    s.player.MelodyPatch = 53;
    s.player.MelodyVolume = 100;
    ASSERT_EQ(f.w.sliMC(0)->value(), 100);
    song.melodyChannel = 0;
    apply();
    EXPECT_EQ(f.channels.melodyChannel(), 3);
    EXPECT_EQ(f.w.cmdMelody()->toolTip(), "Melody (Chan.4)");
    // The program change, then the strip's own volume handler: 100 at master 100 sends 78.
    EXPECT_EQ(f.takeSent(), (std::vector<MidiBytes>{{0xC3, 0x35}, {0xB3, 0x07, 0x4E}}));
    EXPECT_EQ(f.w.picMidi(3)->lblProgram()->text(), "Voice Oohs");
    EXPECT_FALSE(f.channels.channelOn(3));
    EXPECT_TRUE(f.channels.channelLocked(3));

    // The lock keeps the song's own program change on that channel out; others pass.
    EngineHarness::queue(5, 0xC3, 1, 0);
    EngineHarness::queue(5, 0xC0, 2, 0);
    mMidiOutStart(0, 0, 0, 0);
    f.engine.clock.advanceToMs(50);
    EXPECT_EQ(f.takeSent(), (std::vector<MidiBytes>{{0xC0, 2}}));
}

TEST_F(SongParamsOnTheMixer, MelodySwitchedOffInTheMixerMutesItsChannel)
{
    f.w.cmdMelody()->click();
    ASSERT_TRUE(f.channels.melodySwitchedOff());
    f.takeSent();
    song.mutedChannels.clear();
    apply();
    soundChannels();
    EXPECT_EQ(f.panel(3), Red);
    EXPECT_EQ(notesHeard({0, 3}), (std::vector<MidiBytes>{{0x90, 60, 90}}));
}

TEST_F(SongParamsOnTheMixer, MutedChannelsTurnRedAndTheirNotesAreDropped)
{
    song.mutedChannels = "2,3";
    apply();
    soundChannels();
    EXPECT_EQ(f.panel(0), Green);
    EXPECT_EQ(f.panel(1), Red);
    EXPECT_EQ(f.panel(2), Red);
    EXPECT_FALSE(f.channels.channelOn(1));
    EXPECT_EQ(notesHeard({0, 1, 2}), (std::vector<MidiBytes>{{0x90, 60, 90}}));
}

TEST_F(SongParamsOnTheMixer, UnreadableMutedListMutesNothing)
{
    song.mutedChannels = "1;2";
    apply();
    soundChannels();
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ(f.panel(ch), Green) << ch;
    EXPECT_EQ(notesHeard({0, 1}), (std::vector<MidiBytes>{{0x90, 60, 90}, {0x91, 60, 90}}));
}

TEST_F(SongParamsOnTheMixer, TempoOfTheRowOrTheSettingReachesTheReadOutAndThePlayer)
{
    struct Case {
        int tempoChange, songTempo;
        const char *readOut;
        int rate;
    };
    for (const Case c : {Case{10, 0, "+10%", 10}, Case{10, -20, "-20%", -20}}) {
        Settings::instance().player.TempoChange = c.tempoChange;
        song.tempo = c.songTempo;
        apply();
        EXPECT_EQ(f.w.udTempo()->value(), c.rate) << c.readOut;
        EXPECT_EQ(f.w.lblpTempo()->text(), c.readOut);
        EXPECT_EQ(f.output.PlayBackRate(), c.rate) << c.readOut;
    }
}

TEST_F(SongParamsOnTheMixer, KeyOfSettingAndRowTransposesTheSongWithinTwelve)
{
    struct Case {
        int keyChange, songTranspose, applied;
        const char *readOut;
    };
    for (const Case c : {Case{1, -3, -2, "-2"}, Case{10, 5, 12, "+12"}}) {
        Settings::instance().player.KeyChange = c.keyChange;
        song.transpose = c.songTranspose;
        apply();
        EXPECT_EQ(f.w.udTrans()->value(), c.applied);
        EXPECT_EQ(f.w.lblTrans()->text(), c.readOut);
        EXPECT_EQ(f.channels.transpose(), c.applied);
    }
    // The engine plays the song at the applied key.
    EXPECT_EQ(notesHeard({0}), (std::vector<MidiBytes>{{0x90, 72, 90}}));
}
