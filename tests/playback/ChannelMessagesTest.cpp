/*
 * Tests ChannelMessages, which sends resets, controller resets, instrument changes and panics
 * through a MidiOutput, and answers instrument labels and the size of the file read ahead. The
 * fixture opens EngineHarness on a virtual clock, so h.sent() gives, in order, the bytes that
 * reached the output; the mixer, library and song book are fakes each test sets up. One test
 * instead installs a RecordingMidiEngine to make a send fail.
 */
#include "playback/player/ChannelMessages.h"

#include "RecordingMidiEngine.h"
#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "platform/queue/MidiCodes.h"
#include "playback/MidiOutput.h"
#include "support/EngineHarness.h"
#include "support/TempAppHome.h"
#include "support/fakes/FakeChannelMixer.h"
#include "support/fakes/FakeLibrary.h"
#include "support/fakes/FakeNeighbours.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
// Converts a hex string to MidiBytes, so expected messages read as they appear on the wire.
MidiBytes bytes(const char *hex)
{
    const QByteArray b = QByteArray::fromHex(hex);
    return MidiBytes(b.begin(), b.end());
}

// The engine on a virtual clock with its mapper open, the output object over it, and the
// neighbours as recording fakes.
struct ChannelMessagesTest : ::testing::Test {
    // The language catalogue is loaded so GetMessageText answers; the master controllers are 7 and
    // 10 at 127 and 64 and 93 and 91 at 127, which the controller reset uses for scaling.
    ChannelMessagesTest()
    {
        InitLanguages();
        useLanguageCatalogue(0);
        h.initAndOpen(false);
        fakes.channels.setMasterControllers({{7, 10, 93, 91}, {127, 64, 127, 127}, {0, 0, 0, 0}});
    }

    TempAppHome home;
    FakeNeighbours fakes;
    EngineHarness h;
    MidiOutput out;
    Settings settings;
    // Declared after out and settings, so both exist before it takes them.
    ChannelMessages messages{out, settings};
};
} // namespace

TEST_F(ChannelMessagesTest, ResetsGoOutInTheirOrderAndKindFourSendsNothing)
{
    // Kind 0 sends three system-exclusive messages in a fixed order; kind 4 sends nothing, and
    // kind 3 only the last of the three.
    messages.MidiReset(0);
    EXPECT_EQ(h.sent(),
              (std::vector<MidiBytes>{bytes("F07E7F0901F7"), bytes("F04110421240007F0041F7"),
                                      bytes("F043104C00007F00F7")}));
    h.capture().clear();
    messages.MidiReset(4);
    EXPECT_TRUE(h.sent().empty());
    messages.MidiReset(3);
    EXPECT_EQ(h.sent(), std::vector<MidiBytes>{bytes("F043104C00007F00F7")});
}

TEST_F(ChannelMessagesTest, TheResetDelayHoldsTheOutputWithoutStoppingTheProgram)
{
    settings.player.DelayTimeReset = 200;
    h.clock.advanceToMs(1000);
    messages.MidiReset(1);
    // The program goes on at once: the clock stands still, the hold is the engine's.
    EXPECT_EQ(h.clock.now(), 1000 * 1000);
    EngineHarness::send(0x90, 60, 100);
    h.clock.advanceToMs(1199);
    ASSERT_EQ(h.capture().messages().size(), 1u);
    // The note sent right after the reset goes out at 1200 ms, not at 1199: the delay runs from
    // the reset's own time of 1000 ms.
    h.clock.advanceToMs(1200);
    const auto sent = h.capture().messages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].sentMs(), 1000);
    EXPECT_EQ(sent[1].bytes, bytes("903C64"));
    EXPECT_EQ(sent[1].sentMs(), 1200);
}

TEST_F(ChannelMessagesTest, SongStartResetFollowsTheResetType)
{
    settings.player.ResetStart = true;
    struct Case {
        int resetType;
        std::vector<MidiBytes> sysex;
    };
    const Case cases[] = {{0, {}}, {1, {}}, {4, {bytes("F043104C00007F00F7")}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.resetType);
        h.capture().clear();
        settings.player.ResetType = c.resetType;
        messages.ResetControllers();
        std::vector<MidiBytes> sysex;
        // Only system-exclusive messages (first byte F0) are compared: kinds 0 and 1 add none,
        // kind 4 adds the one MidiReset(3) sends.
        for (const MidiBytes &m : h.sent())
            if (m[0] == 0xF0)
                sysex.push_back(m);
        EXPECT_EQ(sysex, c.sysex);
    }
}

TEST_F(ChannelMessagesTest, ControllerResetSendsVolumeAndPanScaledByTheirMasters)
{
    settings.player.ResetStart = false;
    messages.ResetControllers();
    std::vector<MidiBytes> expected;
    for (int ch = 0; ch < 16; ++ch)
        expected.push_back({quint8(0xB0 + ch), 121, 0});
    for (int ch = 0; ch < 16; ++ch)
        expected.push_back({quint8(0xB0 + ch), 7, 127}); // 127 x 127 / 127
    for (int ch = 0; ch < 16; ++ch)
        expected.push_back({quint8(0xB0 + ch), 10, 32}); // 64 x 64 / 127
    EXPECT_EQ(h.sent(), expected);

    h.capture().clear();
    fakes.channels.setMasterControllers({{93, 91, 1}, {127, 127, 127}, {0, 0, 0}});
    messages.ResetControllers();
    // Once the master list holds neither 7 nor 10, only the 16 controller-121 messages remain.
    expected.resize(16);
    EXPECT_EQ(h.sent(), expected);
}

TEST(ChannelMessages, ARefusedStraightSendStopsTheControllerResetWithError10)
{
    FakeNeighbours fakes;
    RecordingMidiEngine engine;
    installMidiEngine(&engine);
    engine.results["send"] = 0;
    MidiOutput out;
    Settings settings;
    settings.player.ResetStart = false;
    ChannelMessages(out, settings).ResetControllers();
    // A send that returns 0 sets error 10 and stops the reset after its first call.
    EXPECT_EQ(out.Error(), 10);
    EXPECT_EQ(engine.calls, std::vector<std::string>{"send"});
    installMidiEngine(nullptr);
}

TEST_F(ChannelMessagesTest, InstrumentWithAndWithoutEffectSends)
{
    messages.SendInstrument(1, 2, 3, 5, 1);
    // Bank select MSB and LSB, then the program change, all on channel 5.
    EXPECT_EQ(h.sent(), (std::vector<MidiBytes>{bytes("B50001"), bytes("B52002"), bytes("C503")}));
    h.capture().clear();
    messages.SendInstrument(1, 2, 3, 5, 0);
    // With the last argument 0, two further controller messages follow on the same channel.
    EXPECT_EQ(h.sent(), (std::vector<MidiBytes>{bytes("B50001"), bytes("B52002"), bytes("C503"),
                                                bytes("B55D7F"), bytes("B55B6E")}));
}

TEST_F(ChannelMessagesTest, PanicSilencesEveryChannelAndDarkensTheMixer)
{
    messages.MidiPanic();
    std::vector<MidiBytes> expected;
    for (int ch = 0; ch < 16; ++ch) {
        // On each channel, all notes off (123) comes before all sound off (120).
        expected.push_back({quint8(0xB0 + ch), 123, 0});
        expected.push_back({quint8(0xB0 + ch), 120, 0});
    }
    EXPECT_EQ(h.sent(), expected);
    EXPECT_EQ(fakes.log.calls, (QStringList{"ChannelLightsOff", "ResetNoteStates"}));
}

TEST_F(ChannelMessagesTest, InstrumentNamesAndDrumKitLabels)
{
    QStringList names(128);
    names[0] = "Acoustic Grand Piano";
    names[5] = "Electric Piano 2";
    names[25] = "Acoustic Guitar (steel)";
    coreState().ProgramNames = names;
    coreState().DrumNames = {"000 Standard", "008 Room", "048 Orchestra"};

    EXPECT_EQ(messages.InstrumentName(0, 0, 0), "Acoustic Grand Piano");
    // A nonzero bank part prefixes "B:msb.lsb.program-" to the program name.
    EXPECT_EQ(messages.InstrumentName(1, 0, 5), "B:1.0.5-Electric Piano 2");
    EXPECT_EQ(messages.InstrumentName(0, 3, 5), "B:0.3.5-Electric Piano 2");

    fakes.channels.setSelectedChannel(2);
    EXPECT_EQ(messages.ChannelInstrumentLabel(0, 0, 25), "Acoustic Guitar (steel)");
    fakes.channels.setSelectedChannel(9);
    // Drums.txt names its kits; a kit of the drum menu it does not name takes the menu's
    // name (kit 32, message 538), any other kit its number.
    EXPECT_EQ(messages.ChannelInstrumentLabel(0, 0, 8), "D. Room");
    EXPECT_EQ(messages.ChannelInstrumentLabel(0, 0, 32), "D. " + GetMessageText(538).remove('&'));
    EXPECT_EQ(messages.ChannelInstrumentLabel(0, 0, 33), GetMessageText(527) + "033");
    EXPECT_EQ(messages.ChannelInstrumentLabel(1, 0, 5), "B:1.0.5-Electric Piano 2");

    fakes.channels.songProgramChange(4, 12);
    // A program change alone leaves the channel without a bank; a bank select LSB gives it one.
    EXPECT_FALSE(messages.ChannelHasBank(4));
    fakes.channels.songBankSelect(4, Midi::BankSelectLsb, 1);
    EXPECT_TRUE(messages.ChannelHasBank(4));
}

TEST_F(ChannelMessagesTest, ReadAheadTouchesTheNextFileOnce)
{
    const QString path = home.writeFile("songs/Next.kar", QByteArray(100, 'x'));
    fakes.library.dbView = 1;
    fakes.library.gridMidiFile = path;
    EXPECT_EQ(messages.LoadSelectedSongFile(), 100);
    // The file changes, but the same path is answered from the cache.
    home.writeFile("songs/Next.kar", QByteArray(300, 'x'));
    // The size comes from the cache for the same path, even though the file has grown.
    EXPECT_EQ(messages.LoadSelectedSongFile(), 100);

    fakes.library.atEnd = true; // the database has no next row: the cache is emptied
    // With no next row the cache is emptied and 0 is returned, so the next call reads the file
    // anew and finds 300 bytes.
    EXPECT_EQ(messages.LoadSelectedSongFile(), 0);
    fakes.library.atEnd = false;
    EXPECT_EQ(messages.LoadSelectedSongFile(), 300);
}

TEST_F(ChannelMessagesTest, ReadAheadPicksTheBookingOrTheNextFileOfTheList)
{
    home.writeFile("songs/a.mid", QByteArray(10, 'a'));
    home.writeFile("songs/b.kar", QByteArray(20, 'b'));
    home.writeFile("songs/c.mp3", QByteArray(30, 'c'));
    home.writeFile("queue/first.kar", QByteArray(40, 'q'));
    sharedState().library.CurrentFolder = home.appFolder() + "songs/";
    fakes.library.files = {"a.mid", "b.kar", "c.mp3"};
    fakes.library.selectedFile = 1;

    // selectedFile counts from 1: file 1 is a.mid with 10 bytes; in KAllMode the file after it is
    // taken.
    EXPECT_EQ(messages.LoadSelectedSongFile(), 10);
    sharedState().player.KAllMode = true; // the song after the selected one
    EXPECT_EQ(messages.LoadSelectedSongFile(), 20);
    fakes.library.selectedFile = 2; // the next one is not a MIDI file
    EXPECT_EQ(messages.LoadSelectedSongFile(), 0);
    fakes.library.selectedFile = 3; // the last one: itself
    EXPECT_EQ(messages.LoadSelectedSongFile(), 0);

    fakes.library.booking = 1;
    fakes.library.firstBooking = home.appFolder() + "queue/first.kar";
    fakes.library.queueRows = 1;
    // A queue booking is taken before the list; a booked file that does not exist gives 0.
    EXPECT_EQ(messages.LoadSelectedSongFile(), 40);
    fakes.library.firstBooking = home.appFolder() + "queue/missing.kar";
    EXPECT_EQ(messages.LoadSelectedSongFile(), 0);
}
