#include "mixer/MixerWindow.h"

#include "core/Settings.h"
#include "core/ZelvioMod.h"
#include "core/mainwindow/SongPopup.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/shortcuts/ShortcutKeyFilter.h"
#include "mixer/ChannelMixer.h"
#include "mixer/ChannelStrip.h"
#include "mixer/ConsolePalette.h"
#include "mixer/ControllerTable.h"
#include "mixer/MixerContext.h"
#include "mixer/chords/frmChords.h"
#include "mixer/frmIndic.h"
#include "mixer/instruments/frmBank.h"
#include "mixer/songbook/frmChansonnier.h"
#include "mixer/soundpad/frmWaveSound.h"
#include "platform/engine/Clock.h"
#include "platform/engine/MidiCodes.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

MixerWindow::MixerWindow(Settings &settings, ChannelMixer &channels, TimerHost &timers,
                         const Clock &clock)
    : m_display(settings.display), m_channels(channels),
      m_chords(settings.display, settings.player),
      m_songBook(std::make_unique<SongBookCollector>(m_chords.engine(), settings.player,
                                                     settings.display, timers, clock)),
      m_window(new frmIndic(settings.player, settings.mixer, channels, timers, clock))
{
    SongBookCollector::Links &book = m_songBook->links();
    book.player = [] { return neighbours().player; };
    book.popupAction = [](int item) { SongPopupCommand(item); };
    book.showBook = [](SongBookCollector &collector) { ShowSongBookWindow(collector); };
    book.transpose = [this] { return m_channels.transpose(); };
    wrapControls();
    m_window->onChordsToggled = [this] {
        ChordState &state = m_chords.state();
        state.setChordsShown(!state.chordsShown());
        return state.chordsShown();
    };
}

void MixerWindow::frmChords_cmdPrint_Click(const SongRequest &song)
{
    m_chords.window().onEscape = [this] { m_songBook->cancel(); };
    m_songBook->cmdPrint_Click(song);
}

bool MixerWindow::italianNotation() const
{
    return m_display.ItalianNotation;
}

MixerWindow::~MixerWindow()
{
    if (m_window && !m_window->parentWidget())
        delete m_window;
}

void MixerWindow::wrapControls()
{
    frmIndic &w = *m_window;
    m_frame.setWidget(&w);
    for (int i = 0; i < ControllerTable::MaxEntries; ++i) {
        m_sliMC[std::size_t(i)].setWidget(w.sliMC(i));
        m_lblMast[std::size_t(i)].setWidget(w.lblMast(i));
    }
    for (int ch = 0; ch < frmIndic::Channels; ++ch)
        m_picMidi[std::size_t(ch)].setWidget(w.picMidi(ch));
    m_picMelody.setWidget(w.picMelody());
    m_picChords.setWidget(w.picChords());
    m_picChorus.setWidget(w.picChorus());
    m_cmdPanic.setWidget(w.cmdPanic());
    m_picMidiOut.setWidget(w.picMidiOut());
}

int MixerWindow::transpose() const
{
    return m_channels.transpose();
}

void MixerWindow::setMidiOutput(MidiOutput *output)
{
    m_window->setMidiOutput(output);
}

void MixerWindow::setEngine(EngineControl *engine)
{
    m_window->setEngine(engine);
}

void MixerWindow::frmIndic_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    MainFrame *frame = neighbours().frame;
    if (frame && frame->mdiArea()) {
        // The sub-window asks frmIndic before it closes, and frmIndic refuses its close box.
        QMdiSubWindow *sub = frame->mdiArea()->addSubWindow(m_window);
        sub->setWindowTitle(QStringLiteral("Mixer"));
        m_frame.setWidget(sub);
    }
    ShortcutKeyFilter::install(m_window);
    neighbours().windows.frmIndic = &m_frame;
    m_window->Form_Load();
}

void MixerWindow::ResetChannelIndicators()
{
    m_window->ResetChannelIndicators();
}

void MixerWindow::ResetControllerTable()
{
    m_window->ResetControllerTable();
}

void MixerWindow::SetChannelLabels()
{
    m_window->SetChannelLabels();
}

void MixerWindow::ResetMixerControls()
{
    m_window->ResetMixerControls();
}

void MixerWindow::setLblOnColour(int channel, long colour)
{
    // 0xBBGGRR, as the event handler gives it.
    const QColor c(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
    m_window->setChannelLight(channel & Midi::ChannelMask, c);
}

void MixerWindow::clearLblOn(int channel)
{
    m_window->setChannelLight(channel & Midi::ChannelMask, std::nullopt);
}

int MixerWindow::pgrMidi(int channel) const
{
    return m_window->picMidi(channel & Midi::ChannelMask)->pgrMidi();
}

void MixerWindow::setPgrMidi(int channel, int value)
{
    m_window->setChannelLevel(channel & Midi::ChannelMask, value);
}

void MixerWindow::enablePicMidi(int channel)
{
    m_window->picMidi(channel & Midi::ChannelMask)->setEnabled(true);
}

void MixerWindow::setChannelSlider(int slider, int channel, int value)
{
    if (slider >= 0 && slider < ControllerTable::SliderEntries)
        m_window->picMidi(channel & Midi::ChannelMask)->slider(slider)->setValue(value);
}

bool MixerWindow::FadingOut() const
{
    return m_window->FadingOut();
}

void MixerWindow::StoreControllerValue(int channel, int controller, int value)
{
    m_window->StoreControllerValue(channel, controller, value);
}

void MixerWindow::ResetChannelControllers(int channel)
{
    m_window->ResetChannelControllers(channel);
}

void MixerWindow::ChannelLightsOff()
{
    for (int ch = 0; ch < frmIndic::Channels; ++ch)
        m_window->setChannelLight(ch, std::nullopt);
}

void MixerWindow::setLblProgram(int channel, const QString &caption)
{
    m_window->setLblProgram(channel & Midi::ChannelMask, caption);
}

void MixerWindow::setImgVocVisible(bool visible)
{
    m_window->setImgVocVisible(visible);
}

void MixerWindow::setLblKey(const QString &text)
{
    m_window->setLblKey(text);
}

void MixerWindow::setLblTempo(const QString &text)
{
    m_window->setLblTempo(text);
}

void MixerWindow::ApplyChannelDisplays()
{
    m_window->ApplyChannelDisplays();
}

void MixerWindow::setMelodyToolTip(const QString &text)
{
    m_window->cmdMelody()->setToolTip(text);
}

void MixerWindow::setChannelButtonColour(int channel, int paletteColour)
{
    ConsolePalette::paintPanel(m_window->picMidi(channel & Midi::ChannelMask)->picBut(),
                               paletteColour);
}

void MixerWindow::setProgramLabel(int channel, const QString &text)
{
    m_window->setLblProgram(channel & Midi::ChannelMask, text);
}

void MixerWindow::setChannelVolume(int channel, int value)
{
    m_window->picMidi(channel & Midi::ChannelMask)->slider(0)->setValue(value);
}

int MixerWindow::sliMCValue(int item) const
{
    return m_window->sliMC(item)->value();
}

void MixerWindow::setSliMCValue(int item, int value)
{
    m_window->sliMC(item)->setValue(value);
}

void MixerWindow::cmdMelody_Click()
{
    m_window->cmdMelody_Click();
}

void MixerWindow::cmdChorus_Click()
{
    m_window->cmdChorus_Click();
}

void MixerWindow::cmdOn_Click(int channel)
{
    m_window->cmdOn_Click(channel);
}

void MixerWindow::FadeOut(long ms, FadeOutDone done)
{
    m_window->FadeOut(ms, std::move(done));
}

void MixerWindow::CancelFadeOut()
{
    m_window->CancelFadeOut();
}

int MixerWindow::ChordType(const QString &text)
{
    return IsChordSymbol(text) ? 1 : 0;
}

void MixerWindow::cmdChords_Click()
{
    m_window->cmdChords_Click();
}

void MixerWindow::ClearKeyboard()
{
    if (frmChords *chords = m_chords.loadedWindow())
        chords->ClearKeyboard();
}

void MixerWindow::clearPrevChords()
{
    m_chords.state().clearHistory();
}

void MixerWindow::resetChordChannelButtons()
{
    frmChords *chords = m_chords.loadedWindow();
    for (int channel = 0; chords && channel < 16; ++channel)
        if (channel != DrumChannel)
            chords->setChannelButtonColour(channel + 1, ConsolePalette::Black);
}

void MixerWindow::frmWaveSound_Show()
{
    frmWaveSound pad(m_window);
    pad.exec();
}

void MixerWindow::frmBank_Show()
{
    frmBank bank(m_window);
    bank.exec();
}
