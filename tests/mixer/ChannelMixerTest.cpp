// The mixer's channels with no window at all. This program runs on a QCoreApplication, where
// making any widget aborts, so every step below proves the channel mixer needs none.
#include "mixer/ChannelMixer.h"

#include "RecordingMixerOutput.h"
#include "core/Settings.h"
#include "platform/queue/VirtualClock.h"
#include "support/FakeBeeper.h"
#include "support/FakeTimerHost.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using Flags = ChannelMixerServices::ChannelFlags;

// Renders a flag table the way the recording output does, so signal texts and sent texts compare
// character for character; the expectations below show one digit per channel, channel 0 first, so
// channel 2 muted reads 0010000000000000.
QString tableText(const Flags &flags)
{
    return RecordingMixerOutput::tableText(flags);
}

// Builds a flag table with 1 at each listed channel and 0 elsewhere; channels({0, 15}) sets the
// first and the last digit.
Flags channels(std::initializer_list<int> set)
{
    Flags f{};
    for (int c : set)
        f[std::size_t(c)] = 1;
    return f;
}

// One mixer wired to a recording output, fake timers on a virtual clock and a settings object,
// plus a text log of every announced signal. Members are built in declaration order, so the mixer
// is constructed after everything it is given and destroyed before it.
struct Bench {
    // Each signal becomes a line of heard, worded like the output's line where both exist, which
    // lets a test compare the two lists directly.
    Bench()
    {
        QObject::connect(&mixer, &ChannelMixer::tempoChanged,
                         [this](int p) { heard << QStringLiteral("tempo %1").arg(p); });
        QObject::connect(&mixer, &ChannelMixer::keyChanged,
                         [this](int s) { heard << QStringLiteral("key %1").arg(s); });
        QObject::connect(&mixer, &ChannelMixer::mutesChanged,
                         [this](const Flags &m) { heard << "mutes " + tableText(m); });
        QObject::connect(&mixer, &ChannelMixer::locksChanged,
                         [this](const Flags &l) { heard << "locks " + tableText(l); });
        QObject::connect(&mixer, &ChannelMixer::soloChanged,
                         [this](int c) { heard << QStringLiteral("solo %1").arg(c); });
        QObject::connect(&mixer, &ChannelMixer::programChanged, [this](int c, int p) {
            heard << QStringLiteral("program %1 %2").arg(c).arg(p);
        });
        QObject::connect(&mixer, &ChannelMixer::masterChanged,
                         [this](int level) { heard << QStringLiteral("master %1").arg(level); });
        QObject::connect(&mixer, &ChannelMixer::masterScaleChanged, [this](int e, int v) {
            heard << QStringLiteral("scale %1 %2").arg(e).arg(v);
        });
        QObject::connect(&mixer, &ChannelMixer::fadeStarted, [this] { heard << "fade started"; });
        QObject::connect(&mixer, &ChannelMixer::fadeEnded, [this] { heard << "fade ended"; });
    }
    // Channel changes are logged only on request, so the used and on calls that other tests make
    // do not crowd their lists.
    void hearChannels()
    {
        QObject::connect(&mixer, &ChannelMixer::channelChanged,
                         [this](int c) { heard << QStringLiteral("channel %1").arg(c); });
    }
    // The mixer's default controllers at their masters' defaults; nothing sent yet.
    void loadDefaultControllers()
    {
        // The three rows are controller numbers, master levels and scales, one column per entry,
        // as the line "master 7 100 0" sent for the first column shows; clearing afterwards leaves
        // each test only its own output.
        mixer.setMasterControllers({{7, 10, 93, 91}, {100, 0, 0, 0}, {0, -100, -100, -100}});
        output.sent.clear();
    }
    // A channel whose song has sounded and switched it on.
    void sounded(int channel)
    {
        // Both flags are set because the mixer keeps used and on apart, and the host's slider
        // reaches the engine only while the channel is on.
        mixer.setChannelUsed(channel, true);
        mixer.setChannelOn(channel, true);
    }

    Settings settings;
    VirtualClock clock;
    FakeTimerHost timers{clock};
    FakeBeeper beeper;
    RecordingMixerOutput output;
    ChannelMixer mixer{output, settings, timers, clock};
    QStringList heard;
};

} // namespace

TEST(ChannelMixer, KeyChangeSilencesThenTransposesWithinAnOctave)
{
    struct Case {
        int asked, applied;
    };
    // Keys beyond an octave either way are held at 12 or -12: asking 15 applies 12, asking -20
    // applies -12.
    const Case cases[] = {{3, 3}, {-5, -5}, {15, 12}, {-20, -12}};
    for (const Case &c : cases) {
        // A fresh bench per case, so each output holds exactly one silence and one transpose.
        Bench b;
        b.mixer.setTranspose(c.asked);
        // The silence goes out before the new key, so notes already sounding are stopped first.
        EXPECT_EQ(b.output.sent,
                  (QStringList{"silence", QStringLiteral("transpose %1").arg(c.applied)}))
            << c.asked;
        EXPECT_EQ(b.heard, QStringList{QStringLiteral("key %1").arg(c.applied)}) << c.asked;
        EXPECT_EQ(b.mixer.transpose(), c.applied);
    }
    Bench b;
    b.mixer.setTranspose(2);
    b.mixer.setTranspose(2);
    EXPECT_EQ(b.output.sent.count("silence"), 1) << "the same key again stops no note";
}

TEST(ChannelMixer, TempoGoesToTheEngineOnceAndIsHeldToItsRange)
{
    Bench b;
    // -10 twice sends once, 250 is held to 100, and 0 still differs from 100 and is sent.
    b.mixer.setTempo(-10);
    b.mixer.setTempo(-10);
    b.mixer.setTempo(250);
    b.mixer.setTempo(0);
    EXPECT_EQ(b.output.sent, (QStringList{"tempo -10", "tempo 100", "tempo 0"}));
    // The signal text matches the output text, so equal lists show every change was both sent and
    // announced.
    EXPECT_EQ(b.heard, b.output.sent);
    EXPECT_EQ(b.mixer.tempo(), 0);
}

TEST(ChannelMixer, SoloAndMutePassTheWholeTableEachTime)
{
    Bench b;
    // Each mute change sends the full sixteen-digit table, not one channel: muting 2 then 9 gives
    // a table with both set.
    b.mixer.setChannelMuted(2, true);
    b.mixer.setChannelMuted(9, true);
    b.mixer.setChannelMuted(2, false);
    // Replacing the table clears 9 and leaves only 0 and 15 set.
    b.mixer.setMutedChannels(channels({0, 15}));
    b.mixer.setSoloChannel(4);
    // -1 goes out like any channel and is what soloChannel() reads back afterwards.
    b.mixer.setSoloChannel(-1);
    b.mixer.setChannelMuted(16, true); // no such channel: nothing sent
    EXPECT_EQ(b.output.sent, (QStringList{"muted 0010000000000000", "muted 0010000001000000",
                                          "muted 0000000001000000", "muted 1000000000000001",
                                          "solo 4", "solo -1"}));
    EXPECT_EQ(b.heard, (QStringList{"mutes 0010000000000000", "mutes 0010000001000000",
                                    "mutes 0000000001000000", "mutes 1000000000000001", "solo 4",
                                    "solo -1"}));
    EXPECT_TRUE(b.mixer.channelMuted(15));
    EXPECT_FALSE(b.mixer.channelMuted(9));
    EXPECT_EQ(b.mixer.soloChannel(), -1);
}

TEST(ChannelMixer, ALockKeepsTheSongsProgramChangeAwayButNotTheHostsPick)
{
    Bench b;
    b.mixer.setChannelLocked(3, true);
    // While channel 3 is locked the song's program change is refused with false; channel 4 takes
    // its change, which is announced but not sent.
    EXPECT_FALSE(b.mixer.songProgramChange(3, 10));
    EXPECT_TRUE(b.mixer.songProgramChange(4, 10));
    // The host's own choice passes the lock and is sent.
    b.mixer.setChannelProgram(3, 53);
    b.mixer.setChannelLocked(3, false);
    // Once unlocked, channel 3 accepts the song's change again.
    EXPECT_TRUE(b.mixer.songProgramChange(3, 11));
    EXPECT_EQ(b.output.sent,
              (QStringList{"locked 0001000000000000", "program 3 53", "locked 0000000000000000"}))
        << "the song's own program changes come from the song, not from the mixer";
    EXPECT_EQ(b.heard, (QStringList{"locks 0001000000000000", "program 4 10", "program 3 53",
                                    "locks 0000000000000000", "program 3 11"}));
}

TEST(ChannelMixer, TheSongsInstrumentIsKeptEvenOnALockedChannelUntilTheNextSong)
{
    Bench b;
    b.mixer.setChannelLocked(3, true);
    b.mixer.setChannelProgram(3, 53); // the host's pick
    // Controllers 0 and 32 are kept as bank MSB and LSB even on the locked channel.
    b.mixer.songBankSelect(3, 0, 1);
    b.mixer.songBankSelect(3, 32, 2);
    b.mixer.songBankSelect(3, 7, 99); // not a bank select: ignored
    // The refused program is still recorded as the patch's program, as the checks below show.
    EXPECT_FALSE(b.mixer.songProgramChange(3, 10));
    EXPECT_EQ(b.output.sent.filter("program"), QStringList{"program 3 53"})
        << "the locked channel keeps the host's pick";
    EXPECT_EQ(b.heard.filter("program"), QStringList{"program 3 53"});
    const ChannelPatch kept = b.mixer.channelPatch(3);
    EXPECT_EQ(kept.BankMsb, 1);
    EXPECT_EQ(kept.BankLsb, 2);
    EXPECT_EQ(kept.Program, 10) << "Set to Original sends the song's own instrument";

    // After the reset channel 3 has banks 0 and program -1, while channel 9 gets program 0.
    b.mixer.resetChannelPatches();
    for (int ch : {3, 9}) {
        const ChannelPatch p = b.mixer.channelPatch(ch);
        EXPECT_EQ(p.BankMsb + p.BankLsb, 0) << ch;
        EXPECT_EQ(p.Program, ch == 9 ? 0 : -1) << "the drum kit 0 on the drum channel";
    }
}

TEST(ChannelMixer, TheMasterLevelSendsItsControllerMasterOnceAndIsHeldToItsRange)
{
    Bench b;
    // The master level starts at 100 before any controller table is loaded.
    EXPECT_EQ(b.mixer.masterLevel(), 100);
    b.mixer.setMasterLevel(50); // no table loaded yet: nothing to send
    EXPECT_TRUE(b.output.sent.isEmpty());

    b.mixer.setMasterControllers({{7, 10}, {100, 0}, {0, -100}});
    // Loading the table sends one master line per entry: number, master level, scale.
    EXPECT_EQ(b.output.sent, (QStringList{"master 7 100 0", "master 10 0 -100"}))
        << "the loaded table goes to the engine";
    b.output.sent.clear();
    // Each real change sends entry 0's controller with the new level, then a save of that level;
    // 64 twice sends once and 300 is held to 127.
    b.mixer.setMasterLevel(64);
    b.mixer.setMasterLevel(64);
    b.mixer.setMasterLevel(300);
    // Entry 1's line goes out with -20 as its second value, followed by a save of -20.
    b.mixer.setMasterScale(1, -20);
    EXPECT_EQ(b.output.sent, (QStringList{"master 7 64 0", "save 7 64", "master 7 127 0",
                                          "save 7 127", "master 10 -20 -100", "save 10 -20"}));
    EXPECT_EQ(b.heard, (QStringList{"master 64", "master 127", "scale 1 -20"}));
    EXPECT_EQ(b.mixer.masterLevel(), 127);
    // With entry 0's level at 127, a value of 127 comes back unchanged.
    EXPECT_EQ(b.mixer.scaledValue(0, 127), 127);
    EXPECT_EQ(b.mixer.scaledValue(1, 64), 52) << "pan 64 moved 20 % of the way to 0";
}

TEST(ChannelMixer, AFadeLowersTheMasterUnsavedAndGivesItBackWhenItEnds)
{
    Bench b;
    b.loadDefaultControllers();
    b.mixer.FadeOut(2000);
    EXPECT_TRUE(b.mixer.fadingOut());
    // Halfway through the 2000 ms fade the master has fallen from 100 to 50, in step with elapsed
    // time.
    b.timers.runUntil(b.timers.nowMs() + 1000);
    EXPECT_EQ(b.mixer.masterLevel(), 50);
    EXPECT_TRUE(b.output.of("save").isEmpty()) << "a fading master is not kept";
    // At the end the fade stops, the master returns to 100 and that level is saved.
    b.timers.runUntil(b.timers.nowMs() + 1000);
    EXPECT_FALSE(b.mixer.fadingOut());
    EXPECT_EQ(b.mixer.masterLevel(), 100);
    EXPECT_EQ(b.output.of("save").last(), "save 7 100");
    // The fade announces its start before any master change it makes.
    EXPECT_EQ(b.heard.first(), "fade started");
    EXPECT_EQ(b.heard.filter("fade"), (QStringList{"fade started", "fade ended"}));
}

TEST(ChannelMixer, StripsOnAndSoundedChannelsAreAnnouncedButSendNothing)
{
    Bench b;
    b.hearChannels();
    b.mixer.setChannelUsed(3, true);
    b.mixer.setChannelOn(3, true);
    b.mixer.setChannelOn(3, true); // unchanged: no signal
    // Channel 16 here and -1 below are out of range, so they change and announce nothing.
    b.mixer.setChannelOn(16, true);
    b.mixer.setChannelUsed(-1, true);
    b.mixer.setChannelOn(3, false);
    EXPECT_TRUE(b.output.sent.isEmpty()) << "the strip's switch gates its controls only";
    // One line each for used on 3, on for 3 and off for 3; the repeated on adds none.
    EXPECT_EQ(b.heard, (QStringList{"channel 3", "channel 3", "channel 3"}));
    EXPECT_TRUE(b.mixer.channelUsed(3));
    EXPECT_FALSE(b.mixer.channelOn(3));
    EXPECT_FALSE(b.mixer.channelOn(16));
    EXPECT_FALSE(b.mixer.channelUsed(-1));
}

TEST(ChannelMixer, MelodyChannelAndSwitchAreAnnouncedButSendNothing)
{
    Bench b;
    // melodyChanged carries the channel and whether the melody is switched off, so each line shows
    // both.
    QObject::connect(&b.mixer, &ChannelMixer::melodyChanged, [&b](int c, bool off) {
        b.heard << QStringLiteral("melody %1 %2").arg(c).arg(off ? "off" : "on");
    });
    b.mixer.setMelodyChannel(3);
    // Repeating channel 3 or switching off twice announces nothing more.
    b.mixer.setMelodyChannel(3);
    b.mixer.setMelodyChannel(16); // no such channel: kept
    b.mixer.setMelodySwitchedOff(true);
    b.mixer.setMelodySwitchedOff(true);
    EXPECT_TRUE(b.output.sent.isEmpty()) << "the melody is muted through the mute table";
    EXPECT_EQ(b.heard, (QStringList{"melody 3 on", "melody 3 off"}));
    EXPECT_EQ(b.mixer.melodyChannel(), 3);
    EXPECT_TRUE(b.mixer.melodySwitchedOff());
}

// The fault this mixer once had: a song's pan and reverb set before its first note were lost
// when its channel went off and on again, and every song value went out twice.
TEST(ChannelMixer, AChannelBackOnSendsTheSongsOwnValuesEachOnce)
{
    Bench b;
    // The default table fixes the order of the resend below: controllers 7, 10, 93, 91.
    b.loadDefaultControllers();
    // Song controller values that arrive before the channel has sounded are stored without sending
    // anything.
    b.mixer.songControlChange(3, 10, 0);
    b.mixer.songControlChange(3, 91, 40);
    b.sounded(3);
    b.mixer.songControlChange(3, 7, 90);
    EXPECT_TRUE(b.output.sent.isEmpty()) << "the engine sends the song's own values";

    // Switching off sends volume 0 for the channel, then the mute table with channel 3 set.
    EXPECT_TRUE(b.mixer.switchChannel(3, false));
    EXPECT_EQ(b.output.sent, (QStringList{"cc 3 7 0", "muted 0001000000000000"}));
    b.output.sent.clear();
    // Switching on sends one line per table entry with its stored value, 93 at 0 as the song never
    // set it and the song's volume 90 as 70, then the cleared mute table.
    EXPECT_TRUE(b.mixer.switchChannel(3, true));
    EXPECT_EQ(b.output.sent, (QStringList{"cc 3 7 70", "cc 3 10 0", "cc 3 93 0", "cc 3 91 40",
                                          "muted 0000000000000000"}));
    // No beep, as both switches were allowed.
    EXPECT_EQ(b.beeper.count, 0);
}

TEST(ChannelMixer, AResetGivesFullVolumeCentredPanAndZeroElsewhereSendingNothing)
{
    Bench b;
    // Five entries with numbers 7, 10, 10, 7 and 1; the reset values follow the number: 127 for 7,
    // 64 for 10, 0 for 1.
    b.mixer.setMasterControllers({{7, 10, 10, 7, 1}, {100, 0, 0, 100, 0}, {0, -100, -100, 0, 0}});
    b.output.sent.clear();
    const int reset[] = {127, 64, 64, 127, 0};
    for (int entry = 0; entry < 5; ++entry)
        for (int channel : {0, 15})
            b.mixer.songControlChange(channel, b.mixer.masterControllers().numbers[entry], 12);
    // Only channel 15 returns to the reset values; channel 0 keeps 12.
    b.mixer.resetChannelControllers(15);
    for (int entry = 0; entry < 5; ++entry) {
        EXPECT_EQ(b.mixer.controllerValue(entry, 0), 12) << entry;
        EXPECT_EQ(b.mixer.controllerValue(entry, 15), reset[entry]) << entry;
    }
    // This resets every channel, checked here on channel 0.
    b.mixer.resetControllerValues();
    for (int entry = 0; entry < 5; ++entry)
        EXPECT_EQ(b.mixer.controllerValue(entry, 0), reset[entry]) << entry;
    EXPECT_EQ(b.mixer.controllerValue(5, 0), -1) << "outside the table";
    // Resets change stored values only; nothing reaches the engine.
    EXPECT_TRUE(b.output.sent.isEmpty());
}

TEST(ChannelMixer, TheHostsSliderIsKeptAndSentOnlyWhileItsChannelIsOn)
{
    Bench b;
    b.loadDefaultControllers();
    // Entry 1 is controller 10 in the default table.
    b.mixer.setChannelController(2, 1, 20);
    EXPECT_EQ(b.mixer.controllerValue(1, 2), 64) << "a channel that is off keeps its value";
    b.sounded(2);
    // Once the channel is on, each change is sent as it happens: volume 100 goes out as 78 and pan
    // 20 as 20.
    b.mixer.setChannelController(2, 0, 100);
    b.mixer.setChannelController(2, 1, 20);
    b.mixer.setChannelController(2, 1, 20); // unchanged: nothing more
    EXPECT_EQ(b.output.sent, (QStringList{"cc 2 7 78", "cc 2 10 20"}));
    EXPECT_EQ(b.mixer.controllerValue(1, 2), 20);
}

TEST(ChannelMixer, TheSwitchRefusesTheSilencedMelodyAndTheSoloChannelWithABeep)
{
    struct Case {
        const char *name;
        // Each case puts channel 5 in a state the switch has to refuse.
        std::function<void(ChannelMixer &)> hold;
    };
    // setMelodyChannel(5) followed by toggleMelody() silences the melody on 5; toggleSolo(5) makes
    // 5 the solo channel.
    const Case cases[] = {
        {"melody", [](ChannelMixer &m) { m.setMelodyChannel(5), m.toggleMelody(); }},
        {"solo", [](ChannelMixer &m) { m.toggleSolo(5); }},
    };
    for (const Case &c : cases) {
        Bench b;
        b.loadDefaultControllers();
        b.sounded(5);
        c.hold(b.mixer);
        // Output from the setup is cleared so only the toggle's effect is checked.
        b.output.sent.clear();
        const bool on = b.mixer.channelOn(5);
        // The refusal returns false, leaves the switch as it was, sends nothing and beeps exactly
        // once.
        EXPECT_FALSE(b.mixer.toggleChannel(5)) << c.name;
        EXPECT_EQ(b.mixer.channelOn(5), on) << c.name;
        EXPECT_TRUE(b.output.sent.isEmpty()) << c.name;
        EXPECT_EQ(b.beeper.count, 1) << c.name;
    }
}

int main(int argc, char **argv)
{
    // Created before InitGoogleTest, so every test runs with the application object already in
    // place.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
