#pragma once

// A loaded mixer window wired as the program wires it: the real engine on a virtual clock
// with its capture output behind the player's output object, recording fakes for the
// neighbours, and the player's timers on the same virtual clock.

#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/MainFrame.h"
#include "mixer/ChannelMixer.h"
#include "mixer/ChannelMixerOutput.h"
#include "mixer/ChannelStrip.h"
#include "mixer/ConsolePalette.h"
#include "mixer/MixerWindow.h"
#include "mixer/frmIndic.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "playback/MidiOutput.h"
#include "playback/player/ChannelMessages.h"
#include "support/EngineHarness.h"
#include "support/FakeBeeper.h"
#include "support/FakeTimerHost.h"
#include "support/TempAppHome.h"
#include "support/fakes/FakeEngine.h"
#include "support/fakes/FakeNeighbours.h"
#include "support/fakes/FakePlayer.h"

#include <QSlider>

#include <initializer_list>
#include <map>
#include <vector>

// The main window's status bar.
class FakeFrame : public MainFrame {
public:
    double frameWidth() const override { return 12000; }
    double frameHeight() const override { return 9000; }
    WindowState frameState() const override { return WindowState::Normal; }
    double statusBarHeight() const override { return 300; }
    QString panelText(int panel) const override { return panels.value(panel); }
    void setPanelText(int panel, const QString &text) override { panels[panel] = text; }
    QMdiArea *mdiArea() override { return nullptr; }
    QMap<int, QString> panels;
};

// A player whose output object is the mixer's and whose panic and instrument messages are
// its real ones, sent through that output.
class MessagingPlayer : public FakePlayer {
public:
    MessagingPlayer(CallLog &log, MidiOutput &output)
        : FakePlayer(log), m_output(output), m_messages(output, Settings::instance())
    {
    }
    MidiOutput *midiOutput1() override { return &m_output; }
    void MidiPanic() override
    {
        FakePlayer::MidiPanic();
        m_messages.MidiPanic();
    }
    void MidiReset(int kind) override
    {
        FakePlayer::MidiReset(kind);
        m_messages.MidiReset(kind);
    }
    void SendInstrument(int msb, int lsb, int program, int channel, int noEffects) override
    {
        FakePlayer::SendInstrument(msb, lsb, program, channel, noEffects);
        m_messages.SendInstrument(msb, lsb, program, channel, noEffects);
    }
    QString InstrumentName(int msb, int lsb, int program) override
    {
        return m_messages.InstrumentName(msb, lsb, program);
    }
    bool ChannelHasBank(int channel) override { return m_messages.ChannelHasBank(channel); }
    QString ChannelInstrumentLabel(int msb, int lsb, int program) override
    {
        return m_messages.ChannelInstrumentLabel(msb, lsb, program);
    }

private:
    MidiOutput &m_output;
    ChannelMessages m_messages;
};

inline MidiBytes cc(int channel, int controller, int value)
{
    return {std::uint8_t(0xB0 + channel), std::uint8_t(controller), std::uint8_t(value)};
}

inline MidiBytes programChange(int channel, int program)
{
    return {std::uint8_t(0xC0 + channel), std::uint8_t(program)};
}

struct MixerFixture {
    explicit MixerFixture(const QByteArray &ini = {}, int language = 0)
    {
        if (!ini.isEmpty())
            home.writeFile("ZELVIO.INI", ini);
        Settings::instance().assign(Settings().values());
        InitLanguages();
        useLanguageCatalogue(language); // English unless told
        neighbours().frame = &frame;
        neighbours().player = &player;
        neighbours().channels = &channels;
        neighbours().chords = &mixer.chords().state();
        neighbours().songBook = &mixer.songBook().state();
        engine.initAndOpen();
        output.setDeviceID(-1);
        output.setAction(MidiOutput::ActionOpen);
        mixer.setMidiOutput(&output);
        mixer.setEngine(&fakes.engine);
        neighbours().mixer = &mixer;
        mixer.loadMixer();
        w.show();
        engine.capture().clear();
        fakes.log.calls.clear();
    }
    ~MixerFixture() { Settings::instance().assign(Settings().values()); }

    // The player's song preparation, then the channels that have sounded.
    void startSong(std::initializer_list<int> sounded = {})
    {
        mixer.ResetMixerControls();
        mixer.SetChannelLabels();
        channels.resetControllerValues();
        for (int ch = 0; ch < 16; ++ch) {
            channels.setChannelOn(ch, false);
            channels.setChannelUsed(ch, false);
        }
        mixer.ResetChannelIndicators();
        for (int ch : sounded)
            sound(ch);
    }

    // What the player's event handler does at a channel's first note-on: the channel has
    // sounded, and unless a solo runs or it is held muted, it comes on.
    void sound(int ch)
    {
        channels.setChannelUsed(ch, true);
        if (channels.soloChannel() < 0 && !channels.channelMuted(ch))
            channels.setChannelOn(ch, true);
    }

    // The messages that reached the output since the last call.
    std::vector<MidiBytes> takeSent()
    {
        std::vector<MidiBytes> out = engine.sent();
        engine.capture().clear();
        return out;
    }

    QSlider *slider(int ch, int entry) const { return w.picMidi(ch)->slider(entry); }
    int panel(int ch) const { return ConsolePalette::panelColour(w.picMidi(ch)->picBut()); }
    QString setup(const QString &key) const
    {
        return IniFile(AppFolder::settingsFile()).readString("SETUP", key, "missing");
    }
    void advanceToMs(qint64 ms) { timers.runUntil(ms); }
    qint64 nowMs() const { return timers.nowMs(); }

    TempAppHome home;
    FakeNeighbours fakes;
    FakeFrame frame;
    FakeBeeper beeper;
    EngineHarness engine;
    MidiOutput output;
    MessagingPlayer player{fakes.log, output};
    FakeTimerHost timers{engine.clock};
    EngineMixerOutput channelOutput;
    ChannelMixer channels{channelOutput, Settings::instance(), timers, engine.clock};
    MixerWindow mixer{Settings::instance(), channels, timers, engine.clock};
    frmIndic &w = mixer.window();
};
