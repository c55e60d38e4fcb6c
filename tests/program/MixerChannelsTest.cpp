#include "ProgramRig.h"

#include "mixer/ChannelMixer.h"
#include "mixer/ChannelStrip.h"
#include "mixer/MixerWindow.h"
#include "mixer/frmIndic.h"
#include "support/SmfWriter.h"
#include "support/TimedTrack.h"

#include <QPushButton>
#include <QSlider>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

constexpr int Pan = 10, Reverb = 91;

// Channel 3 sets pan 0 and reverb 40 before its first note (its notes are soft enough to
// count as a guide vocal where channel 3 is the vocalist's); channel 2 sets volume, pan and
// both sends while it plays, at 1 s. Channels 0, 1 and 9 play along. 20 s.
QByteArray panAndReverbSong()
{
    SmfWriter song(1, TimedTrack::Division);
    TimedTrack conductor(song.addTrack());
    conductor.meta(0, 0x51, QByteArray::fromHex("07A120"));
    TimedTrack notes(song.addTrack());
    notes.controlChange(0, 3, Pan, 0).controlChange(0, 3, Reverb, 40);
    notes.controlChange(1000, 2, 7, 90)
        .controlChange(1000, 2, Pan, 30)
        .controlChange(1000, 2, 93, 20)
        .controlChange(1000, 2, Reverb, 50);
    TimedTrack parts(song.addTrack());
    for (quint32 ms = 100; ms < 20000; ms += 250) {
        for (int channel : {0, 1, 2, 9})
            parts.noteOn(ms, channel, 60, 90);
        parts.noteOn(ms, 3, 64, 5);
        for (int channel : {0, 1, 2, 9})
            parts.noteOff(ms + 200, channel, 60);
        parts.noteOff(ms + 200, 3, 64);
    }
    return song.toBytes();
}

class MixerChannels : public ::testing::Test {
protected:
    frmIndic &mixer() { return rig->program->mixer().window(); }
    void clickOn(int channel) { mixer().picMidi(channel)->cmdOn()->click(); }
    void clickSolo(int channel) { mixer().picMidi(channel)->cmdSolo()->click(); }

    // Each controller change `channel` received since the capture was last cleared, as
    // {controller, value}.
    QList<QPair<int, int>> controlChanges(int channel)
    {
        rig->engine.clock.settle();
        QList<QPair<int, int>> changes;
        for (const auto &m : rig->engine.capture().messages())
            if (m.bytes.size() == 3 && m.bytes[0] == 0xB0 + channel)
                changes.append({m.bytes[1], m.bytes[2]});
        return changes;
    }

    std::unique_ptr<ProgramRig> rig;
};

} // namespace

// Whichever road switches a channel off and on again, it comes back with the song's own pan
// and reverb, each sent once; while a channel is on, the song's own controller changes reach
// the output once (the engine sends them, the mixer keeps them).
TEST_F(MixerChannels, AChannelBackOnHasTheSongsOwnPanAndReverbEachSentOnce)
{
    struct Road {
        const char *name;
        const char *settings;
        std::function<void()> offAndOn;
    };
    const Road roads[] = {
        {"strip button", "", [this] { clickOn(3), rig->runFor(200), clickOn(3); }},
        {"drums and bass solo", "", [this] { rig->press('b'), rig->runFor(200), rig->press('b'); }},
        {"melody switch", "", [this] { rig->press('m'), rig->runFor(200), rig->press('m'); }},
        {"end of a solo", "", [this] { clickSolo(0), rig->runFor(200), clickSolo(0); }},
        {"vocalist switch", "[CHORUS]\nVocalistChannel=4\nEmulator=0\n",
         [this] { mixer().cmdChorus()->click(), rig->runFor(200), mixer().cmdChorus()->click(); }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        rig.reset(); // one program at a time: the old one leaves the registry empty
        rig = std::make_unique<ProgramRig>();
        rig->writeSettings(road.settings);
        rig->start({rig->home.writeFile("songs/song.mid", panAndReverbSong())});
        rig->press('n');
        rig->runFor(1500);
        ASSERT_FALSE(rig->heard().isEmpty());
        const QList<QPair<int, int>> songValues = controlChanges(2);
        // Volume 90 at the master volume 100; the other masters leave their values alone.
        for (const QPair<int, int> value : {QPair{7, 70}, {Pan, 30}, {93, 20}, {Reverb, 50}})
            EXPECT_EQ(songValues.count(value), 1) << value.first;

        rig->engine.capture().clear();
        road.offAndOn();
        rig->runFor(200);
        const QList<QPair<int, int>> sent = controlChanges(3);
        EXPECT_EQ(sent.count({Pan, 0}), 1);
        EXPECT_EQ(sent.count({Reverb, 40}), 1);
        EXPECT_FALSE(sent.contains({Pan, 64}));
        EXPECT_FALSE(sent.contains({Reverb, 0}));
        EXPECT_EQ(mixer().picMidi(3)->slider(1)->value(), 0) << "the pan slider";
        EXPECT_TRUE(rig->program->channels().channelOn(3));
    }
}
