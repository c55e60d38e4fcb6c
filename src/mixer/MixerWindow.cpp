/*
 * Adapts the frmIndic mixer window to the services the rest of the program calls. Most channel and
 * display calls are forwarded to frmIndic with the channel masked, chord calls go to MixerChords,
 * and song-book calls go to SongBookCollector. The constructor wires the song book's callbacks and
 * wraps the window's controls in WidgetWindow objects, which controlSizes and placeControls then
 * measure and move. loadMixer puts the window into the main frame's MDI area once; until then this
 * object owns it.
 */
#include "mixer/MixerWindow.h"

#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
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
#include "platform/queue/Clock.h"
#include "platform/queue/MidiCodes.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <algorithm>

MixerWindow::MixerWindow(Settings &settings, ChannelMixer &channels, TimerHost &timers,
                         const Clock &clock)
    : m_display(settings.display), m_player(settings.player), m_channels(channels),
      m_chords(settings.display, settings.player),
      m_songBook(std::make_unique<SongBookCollector>(m_chords.engine(), settings.player,
                                                     settings.display, timers, clock)),
      m_window(new frmIndic(settings.player, settings.mixer, channels))
{
    // These callbacks look up the player and the transposition at each call, so later changes are
    // seen.
    SongBookCollector::Links &book = m_songBook->links();
    book.player = [] { return neighbours().player; };
    book.popupAction = [](int item) { SongPopupCommand(item); };
    book.showBook = [](SongBookCollector &collector) { ShowSongBookWindow(collector); };
    book.transpose = [this] { return m_channels.transpose(); };
    wrapControls();
    // Flips the chord display and reports the new state back to the window.
    m_window->onChordsToggled = [this] {
        ChordState &state = m_chords.state();
        state.setChordsShown(!state.chordsShown());
        return state.chordsShown();
    };
}

void MixerWindow::printSongBook(const SongRequest &song)
{
    // Set before printing so that Escape in the chord window cancels the song book collection.
    m_chords.window().onEscape = [this] { m_songBook->cancel(); };
    m_songBook->cmdPrint_Click(song);
}

bool MixerWindow::italianNotation() const
{
    return m_display.ItalianNotation;
}

MixerWindow::~MixerWindow()
{
    // Once loadMixer has put the window in a sub-window, that parent deletes it, so only an
    // unparented window is deleted here. QPointer is null if the window is already gone.
    if (m_window && !m_window->parentWidget())
        delete m_window;
}

void MixerWindow::wrapControls()
{
    frmIndic &w = *m_window;
    // The frame wraps the bare window until loadMixer replaces it with the sub-window.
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

void MixerWindow::loadMixer()
{
    // Later calls do nothing, so the window is added to the MDI area only once.
    if (m_loaded)
        return;
    m_loaded = true;
    MainFrame *frame = neighbours().frame;
    if (frame && frame->mdiArea()) {
        // The sub-window asks frmIndic before it closes, and frmIndic refuses its close box.
        QMdiSubWindow *sub = frame->mdiArea()->addSubWindow(m_window);
        sub->setWindowTitle(GetMessageText(MessageNumber::MixerWindowTitle));
        m_frame.setWidget(sub);
    }
    // Registered even without a main frame, so other windows still reach the mixer through the
    // neighbours table.
    ShortcutKeyFilter::install(m_window);
    neighbours().windows.frmIndic = &m_frame;
    m_window->Form_Load();
}

void MixerWindow::ResetChannelIndicators()
{
    m_window->ResetChannelIndicators();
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
    // For example, 0x0080FF gives red 255, green 128, blue 0.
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

void MixerWindow::ApplySongParams(const SongRequest &song, bool vocalist)
{
    // A temporary SongParams does the work, with this window as its view for the melody tool tip
    // and the program labels.
    SongParams(m_channels, *this)
        .ApplySongParams(song, SongParamsSettings::of(m_player), vocalist,
                         coreState().ProgramNames);
}

void MixerWindow::setMelodyToolTip(const QString &text)
{
    m_window->cmdMelody()->setToolTip(text);
}

void MixerWindow::setProgramLabel(int channel, const QString &text)
{
    m_window->setLblProgram(channel & Midi::ChannelMask, text);
}

MixerControlSizes MixerWindow::controlSizes() const
{
    // Measures the left of the first master slider, the widths of the four buttons and the tallest
    // of their heights, for the arrangement to lay out from.
    return {m_sliMC[0].left(),
            m_picMelody.width(),
            m_picChords.width(),
            m_picChorus.width(),
            m_cmdPanic.width(),
            std::max({m_picMelody.height(), m_picChords.height(), m_picChorus.height(),
                      m_cmdPanic.height()})};
}

void MixerWindow::placeControls(const MixerControlPlacement &p)
{
    // Masters go first; each optional field below is applied only when the placement sets it.
    placeMasters(p);
    if (p.sliMC0Width)
        m_sliMC[0].setWidth(*p.sliMC0Width);
    const std::pair<WidgetWindow *, std::optional<MixerControlPlacement::Position>> moves[] = {
        {&m_picMelody, p.picMelody},
        {&m_picChords, p.picChords},
        {&m_picChorus, p.picChorus},
        {&m_cmdPanic, p.cmdPanic}};
    for (const auto &[control, to] : moves) {
        if (!to)
            continue;
        control->setLeft(to->left);
        control->setTop(to->top);
    }
    for (WidgetWindow &strip : m_picMidi) {
        if (p.channelStripWidth)
            strip.setWidth(*p.channelStripWidth);
        strip.setVisible(p.channelStripsVisible);
    }
    // The MIDI output indicator follows the strips' visibility and is raised afterwards so the
    // strips do not cover it.
    m_picMidiOut.setVisible(p.channelStripsVisible);
    m_picMidiOut.bringToFront();
}

// Master items 5..7: the captions hidden first, then the sliders; shown from the last up.
void MixerWindow::placeMasters(const MixerControlPlacement &p)
{
    // masterVisible holds items 5..7 at indexes 0..2; an unset entry leaves that item as it is.
    const auto visible = [&p](int item) { return p.masterVisible[std::size_t(item - 5)]; };
    for (auto *controls : {&m_lblMast, &m_sliMC}) {
        for (int item = 5; item <= 7; ++item)
            if (visible(item) && !*visible(item))
                (*controls)[std::size_t(item)].setVisible(false);
    }
    for (int item = 7; item >= 5; --item) {
        if (!visible(item) || !*visible(item))
            continue;
        m_lblMast[std::size_t(item)].setVisible(true);
        m_sliMC[std::size_t(item)].setVisible(true);
    }
}

int MixerWindow::ChordType(const QString &text)
{
    return IsChordSymbol(text) ? 1 : 0;
}

void MixerWindow::toggleChordWindow()
{
    m_window->cmdChords_Click();
}

void MixerWindow::ClearKeyboard()
{
    // Clears the keyboard only if the chord window has been loaded; the window is not created for
    // this.
    if (frmChords *chords = m_chords.loadedWindow())
        chords->ClearKeyboard();
}

void MixerWindow::clearPrevChords()
{
    // Clears the chord history in the shared state even when no chord window is open.
    m_chords.state().clearHistory();
}

void MixerWindow::resetChordChannelButtons()
{
    frmChords *chords = m_chords.loadedWindow();
    // Does nothing while the chord window is not loaded. Buttons are numbered from 1, and the drum
    // channel's button keeps its colour.
    for (int channel = 0; chords && channel < 16; ++channel)
        if (channel != DrumChannel)
            chords->setChannelButtonColour(channel + 1, ConsolePalette::Black);
}

void MixerWindow::showSoundPad()
{
    // Modal: exec returns when the pad closes, and the dialog on the stack is destroyed here.
    frmWaveSound pad(m_window);
    pad.exec();
}

void MixerWindow::showBankDialog()
{
    frmBank bank(m_window);
    bank.exec();
}
