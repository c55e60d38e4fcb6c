#include "ProgramRig.h"

#include "core/neighbours/Neighbours.h"
#include "core/neighbours/OptionsServices.h"
#include "platform/IniFile.h"
#include "support/OptionsApply.h"
#include "support/StandInSequencer.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

const std::string Keyboard = "Stand-in:Keyboard";

// The program over the device list a desktop has (the built-in synthesizer, then the
// sequencer's ports), the sequencer being the suite's stand-in. Each start is a new process
// to the device list, as a restart of the program is.
class MidiPort : public ::testing::Test {
protected:
    ~MidiPort() override
    {
        rig.program.reset(); // the program's end still speaks to the engine
        installMidiEngine(nullptr);
    }

    StandInSequencer &sequencer() { return standIn->sequencer; }
    void newProcess(std::vector<StandInSequencer::Port> ports)
    {
        rig.program.reset();
        standIn = std::make_unique<StandInSequencerEngine>(rig.engine.clock);
        sequencer().ports = std::move(ports);
        installMidiEngine(&standIn->engine);
    }
    QList<int> keysReceived(const std::string &port)
    {
        rig.engine.clock.settle();
        QList<int> keys;
        for (const auto &m : sequencer().received(port))
            if (m.bytes.size() == 3 && (m.bytes[0] & 0xF0) == 0x90 && m.bytes[2] > 0)
                keys << m.bytes[1];
        return keys;
    }
    QStringList boxes() const
    {
        QStringList texts;
        for (const auto &box : rig.boxes.shown)
            texts << box.text;
        return texts;
    }

    ProgramRig rig;
    std::unique_ptr<StandInSequencerEngine> standIn;
};

} // namespace

TEST_F(MidiPort, ThePortChosenInTheOptionsPlaysAgainAfterARestart)
{
    newProcess({{Keyboard}});
    rig.writeSettings();
    rig.start({});
    rig.runFor(500);
    ASSERT_TRUE(pressOptions([] { neighbours().options->frmOptions_Show(); },
                             [](frmOptions &dialog) {
                                 dialog.tbsOptions->setCurrentIndex(1);
                                 ASSERT_EQ(dialog.OutputDevCombo->count(), 2);
                                 dialog.OutputDevCombo->setCurrentIndex(1);
                             },
                             {"cmdOK"}));
    ASSERT_EQ(IniFile(AppFolder::settingsFile()).readString("LOAD", "MIDIDEVICE", ""), "0");
    ASSERT_TRUE(sequencer().isOpen(Keyboard));

    newProcess({{Keyboard}});
    rig.start({rig.writeSong("one.kar", 60)});
    rig.runFor(3000);

    EXPECT_TRUE(sequencer().isOpen(Keyboard));
    EXPECT_EQ(keysReceived(Keyboard).size(), 8);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(" | ").toStdString();
}

// Only a port that really fails is reported, by its name, and the built-in synthesizer plays.
TEST_F(MidiPort, APortOfTheSettingsThatFailsIsNamedAndTheSynthesizerPlays)
{
    struct Case {
        const char *name;
        std::vector<StandInSequencer::Port> ports;
        QString named; // the device line of the box; empty: no box
    };
    const Case cases[] = {
        {"the port is there", {{Keyboard}}, {}},
        {"the port is listed but does not answer", {{Keyboard, false}}, "Stand-in:Keyboard"},
        {"the port is gone", {}, "MIDI port 1 (not connected now)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newProcess(c.ports);
        rig.boxes.shown.clear();
        rig.writeSettings("[LOAD]\nMIDIDEVICE=0\n");
        bool played = false;
        rig.eachMs = [&] { played = played || sharedState().player.Playing; };
        rig.start({rig.writeSong("one.kar", 60)});
        rig.runFor(3000);
        rig.eachMs = nullptr;

        const bool fails = !c.named.isEmpty();
        EXPECT_EQ(keysReceived(Keyboard).size(), fails ? 0 : 8);
        if (!fails) {
            EXPECT_TRUE(boxes().isEmpty()) << boxes().join(" | ").toStdString();
            continue;
        }
        const QString failed = "The MIDI output device chosen in the options could not be opened:";
        const QStringList reported = boxes().filter(failed);
        ASSERT_EQ(reported.size(), 1) << boxes().join(" | ").toStdString();
        const QStringList lines = reported.constFirst().split('\n');
        ASSERT_EQ(lines.size(), 3) << reported.constFirst().toStdString();
        EXPECT_EQ(lines[1].toStdString(), c.named.toStdString());
        // The song played on the built-in synthesizer, to its end.
        EXPECT_TRUE(played);
        EXPECT_FALSE(sharedState().player.Playing);
        EXPECT_EQ(standIn->engine.status(), MidiEngine::Open);
    }
}
