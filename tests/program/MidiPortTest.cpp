#include "ProgramRig.h"

#include "core/neighbours/Neighbours.h"
#include "core/neighbours/OptionsServices.h"
#include "platform/IniFile.h"
#include "platform/sound/FluidSynthOutput.h"
#include "support/OptionsApply.h"
#include "support/StandInSequencer.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
    // The loudest sample the built-in synthesizer rendered; 0 when it did not play.
    float synthesizerPeak()
    {
        rig.engine.clock.settle();
        const auto *synth = dynamic_cast<FluidSynthOutput *>(standIn->engine.output());
        float peak = 0;
        for (float sample : synth ? synth->renderedLeft() : std::vector<float>{})
            peak = std::max(peak, std::fabs(sample));
        return peak;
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

// A setting whose port fails, or that names no port, gives one box saying which; the song then
// plays on the built-in synthesizer, the device the options' list shows for it.
TEST_F(MidiPort, APortOfTheSettingsThatFailsIsToldInOneBoxAndTheSynthesizerPlays)
{
    const QString failed = "The MIDI output device chosen in the options could not be opened:\n";
    const QString check = "\nCheck that the device is connected and not used by another program, "
                          "or choose another device in the options.";
    const auto namesNoDevice = [](const QString &value) {
        return "The setting MIDIDEVICE=" + value +
               " names no MIDI output device, so the built-in synthesizer plays. Choose the "
               "device in the options.";
    };
    struct Case {
        const char *name;
        QString setting;
        std::vector<StandInSequencer::Port> ports;
        QString box; // empty: none, the port plays
    };
    const Case cases[] = {
        {"the port is there", "0", {{Keyboard}}, {}},
        {"the port is listed but does not answer",
         "0",
         {{Keyboard, false}},
         failed + "Stand-in:Keyboard" + check},
        {"the port is gone", "0", {}, failed + "MIDI port 1 (not connected now)" + check},
        {"a number below the built-in synthesizer", "-5", {{Keyboard}}, namesNoDevice("-5")},
        {"a number beyond a device number", "99999", {{Keyboard}}, namesNoDevice("99999")},
        {"a number that wraps to the first port", "65536", {{Keyboard}}, namesNoDevice("65536")},
        {"no number", "abc", {{Keyboard}}, namesNoDevice("abc")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newProcess(c.ports);
        rig.boxes.shown.clear();
        rig.writeSettings("[LOAD]\nMIDIDEVICE=" + c.setting + "\n");
        bool played = false;
        rig.eachMs = [&] { played = played || sharedState().player.Playing; };
        rig.start({rig.writeSong("one.kar", 60)});
        rig.runFor(3000);
        rig.eachMs = nullptr;

        const bool fails = !c.box.isEmpty();
        EXPECT_EQ(keysReceived(Keyboard).size(), fails ? 0 : 8);
        if (!fails) {
            EXPECT_TRUE(boxes().isEmpty()) << boxes().join(" | ").toStdString();
            continue;
        }
        // Exactly one box, with its text.
        EXPECT_EQ(boxes().join(" | ").toStdString(), c.box.toStdString());
        // The song played on the built-in synthesizer, to its end.
        EXPECT_TRUE(played);
        EXPECT_FALSE(sharedState().player.Playing);
        EXPECT_GT(synthesizerPeak(), 0.01f);
        EXPECT_EQ(standIn->engine.status(), MidiEngine::Open);
        // A setting that names no port shows the synthesizer's row in the options.
        if (c.ports.size() == 1 && c.ports[0].answers) {
            int row = -1;
            ASSERT_TRUE(pressOptions(
                [] { neighbours().options->frmOptions_Show(); },
                [&](frmOptions &dialog) { row = dialog.OutputDevCombo->currentIndex(); },
                {"cmdCancel"}));
            EXPECT_EQ(row, 0);
        }
    }
}
