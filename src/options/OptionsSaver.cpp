/*
 * Copies the options dialog's values into the program's settings and stages each key in one
 * settings-file batch, which is committed once at the end. SaveOptions runs its stages in a fixed
 * order, one for each group of controls. Each stage copies a control's value into a settings
 * member through Rows and stages that key at once, so the rows follow the order of the writes.
 * Between stages the running program takes some values straight away: the play timer, engine
 * re-initialisation, vocalist instrument, preview rate, marker layout and output device. After the
 * commit, the groups that changed notify their windows, and a failed write raises a box.
 */
#include "options/OptionsSaver.h"

#include "core/AppTitle.h"
#include "core/EngineControl.h"
#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/SettingsNotice.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/SharedState.h"
#include "options/OptionsValues.h"
#include "platform/ui/MessageBoxes.h"
#include "recording/VidCap.h"

#include <cmath>

namespace {

// The number in a hidden text box, to the nearest whole number; outside lo..hi gives `def`.
int boundedNumber(const QString &text, int lo, int hi, int def)
{
    // The trimmed text is parsed as a double, so "4.6" is read as well as "4". Text that is not a
    // number, or is empty, gives `def`.
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok)
        return def;
    // This uses the current rounding mode, by default to nearest with ties to even. With 1..5 and
    // def 2, "4.6" gives 5, "2.5" gives 2, and "7" falls outside the range and gives 2.
    const double rounded = std::nearbyint(number);
    return rounded < lo || rounded > hi ? def : int(rounded);
}

void showBox(const QString &text)
{
    MessageBoxes::instance().show(MessageBoxes::Box{
        text, QString::fromLatin1(AppTitle), MessageBoxes::Exclamation, MessageBoxes::Ok, true});
}

void showBox(int number)
{
    showBox(GetMessageText(number));
}

int flag(bool on)
{
    // This is the engine's flag form: -1 for on, 0 for off. saveTimingAndInitEngine passes it to
    // mMidiOutInit.
    return on ? -1 : 0;
}

// Stages rows in the order of the writes: a setting takes a box's tick or a number, and its
// group's key table gives the key and the file's form.
struct Rows {
    // Rows holds references only, so each stage builds its own Rows and drops it on return.
    const OptionsValues &values;
    IniFile::Batch &batch;

    template <class Values>
    void tick(SettingsPartOf<Values> &group, const char *box, bool Values::*member) const
    {
        // Only a box reading 1 counts as ticked, so both a clear box (0) and a grey one (2) store
        // false.
        flag(group, member, values.ticked(box));
    }
    template <class Values>
    void flag(SettingsPartOf<Values> &group, bool Values::*member, bool value) const
    {
        // The member is set before writeKey, so the staged key carries the new value, not the old
        // one.
        group.*member = value;
        group.writeKey(batch, member);
    }
    template <class Values>
    void number(SettingsPartOf<Values> &group, int Values::*member, int value) const
    {
        group.*member = value;
        group.writeKey(batch, member);
    }
    template <class Values>
    void bar(SettingsPartOf<Values> &group, const char *bar, int Values::*member) const
    {
        number(group, member, values.bar(bar));
    }
    template <class Values>
    void text(SettingsPartOf<Values> &group, QString Values::*member, const QString &value) const
    {
        group.*member = value;
        group.writeKey(batch, member);
    }
};

} // namespace

OptionsSaver::OptionsSaver(Services services) : m_services(std::move(services)) {}

bool OptionsSaver::SaveOptions(OptionsValues &values)
{
    // It is cleared first, so a save that leaves the look unchanged reports an empty picture.
    m_newSavedBackPicture.clear();
    // This snapshot of every value is what notifyChangesSince compares with to find the groups
    // that changed.
    const SettingsValues before = m_services.settings.values();
    // Rows only collect in the batch; the file is untouched until commit.
    IniFile::Batch batch(m_services.settingsFile);
    warnAboutColours(values);
    // Keep this order. saveTimingAndInitEngine passes RealTime and TimerAccuracy to the engine,
    // and those are stored by savePlayerAndLyricBoxes before it.
    saveMarkers(values, batch);
    savePlayerAndLyricBoxes(values, batch);
    saveTimingAndInitEngine(values, batch);
    saveLyricAndReset(values, batch);
    saveCapture(values, batch);
    saveVocalist(values, batch);
    saveKaraokeLook(values, batch);
    saveOutputDevice(values, batch);
    const bool written = batch.commit();
    // The new values are in force even when the file kept the old ones. The windows follow
    // the groups that changed, each once: lyrics, player, mixer, then recording.
    m_services.settings.notifyChangesSince(before);
    if (!written)
        showBox(settingsNotWrittenText(m_services.settingsFile));
    return written;
}

void OptionsSaver::warnAboutColours(const OptionsValues &values)
{
    const KaraokeLook &look = values.look;
    // The warning is given only with no background picture, when the background colour equals the
    // text or played colour. It does not stop the save.
    if (look.BackPicture.isEmpty() &&
        (look.BackColor == look.ForeColor || look.BackColor == look.PlayColor))
        showBox(1354);
}

void OptionsSaver::saveMarkers(OptionsValues &values, IniFile::Batch &batch)
{
    DisplaySettings &display = m_services.settings.display;
    // When no option is selected (-1), the setting keeps its value; otherwise the selected index
    // becomes the value. The key is staged in both cases.
    if (values.selected("chkMarkers") >= 0)
        display.MarkersVisible = values.selected("chkMarkers");
    display.writeKey(batch, &DisplayValues::MarkersVisible);

    // With no optionShown function, the marker layout is not checked and MarkersShownAtLoad keeps
    // its value.
    if (!m_services.optionShown)
        return;
    const bool shown = m_services.optionShown(display.MarkersVisible);
    // The buttons already take the room they took at load, so the frame needs no new layout.
    if (shown == values.working.MarkersShownAtLoad)
        return;
    if (MainFrame *frame = m_services.frame) {
        // Switching the frame state and then back, for example Normal then Maximized then Normal,
        // makes the frame lay out again for the new marker room.
        const bool normal = frame->frameState() == WindowState::Normal;
        frame->setFrameState(normal ? WindowState::Maximized : WindowState::Normal);
        frame->setFrameState(normal ? WindowState::Normal : WindowState::Maximized);
    }
    // The next Apply on the same dialog compares with this new state.
    values.working.MarkersShownAtLoad = shown;
}

void OptionsSaver::savePlayerAndLyricBoxes(const OptionsValues &values, IniFile::Batch &batch)
{
    DisplaySettings &display = m_services.settings.display;
    PlayerSettings &player = m_services.settings.player;
    MixerSettings &mixer = m_services.settings.mixer;
    using D = DisplayValues;
    using P = PlayerValues;
    using M = MixerValues;
    const Rows rows{values, batch};
    rows.tick(display, "chkVertical", &D::karaokeVertical);
    rows.tick(display, "chkVideoAlternate", &D::VideoAlternate);
    rows.tick(display, "chkVideoFullScreen", &D::VideoFullScreen);
    rows.tick(player, "chkSysex", &P::SysExOut);
    rows.tick(player, "chkSysexWB", &P::SysExWBOut);
    rows.tick(display, "chkItalian", &D::ItalianNotation);
    rows.tick(player, "chkTurboStart", &P::TurboStart);
    // A ticked box starts songs at once; the setting holds whether they wait paused.
    rows.flag(player, &P::AutoStart, values.check("chkAutoStart") == 0);
    rows.bar(player, "HSPrepTime", &P::TimeLoad);
    rows.bar(mixer, "HSFadeOut", &M::FadeOutTime);
    rows.bar(player, "HSScan", &P::ScanTime);
    rows.bar(player, "HSAccuracy", &P::TimerAccuracy);
    rows.bar(player, "HSTempo", &P::TempoChange);
    rows.bar(player, "HSKey", &P::KeyChange);
    rows.bar(mixer, "HSSolo", &M::SoloLevel);
    // The bar shows channels 1..16; the setting holds 0..15.
    rows.number(player, &P::MelodyChannel, values.bar("HSMelody") - 1);
    // The melody volume comes from a slider field, not from the scroll-bar map.
    rows.number(player, &P::MelodyVolume, values.sliVolMel);
    rows.bar(player, "HSDelay", &P::DelayTimeReset);
    rows.tick(player, "chkMCI", &P::ExternalMCI);
    rows.tick(mixer, "chkPBar", &M::ProgBar);
    rows.tick(mixer, "chkCVol", &M::VolumeExpand);
    rows.tick(player, "chkMelSet", &P::MelodySet);
    // The patch comes from the dialog's working value, not from a control.
    rows.number(player, &P::MelodyPatch, values.working.MelodyPatchChoice);
    rows.tick(player, "chkSkip", &P::SkipData);
    rows.tick(player, "chkReal", &P::RealTime);
}

void OptionsSaver::saveTimingAndInitEngine(const OptionsValues &values, IniFile::Batch &batch)
{
    PlayerSettings &player = m_services.settings.player;
    // Only the second option of optCPU selects the callback; the first option, or none selected
    // (-1), gives false.
    player.CallBack = values.selected("optCPU") == 1;
    // While a song plays, the second timer runs only when the callback is off.
    if (m_services.playerState.Playing && m_services.player)
        m_services.player->setTimer2Enabled(!player.CallBack);
    player.writeKey(batch, &PlayerValues::CallBack);
    if (!m_services.engine)
        return;
    // RealTime and TimerAccuracy were stored just before this. ChorusEmulator is not set by this
    // save, so it goes in with its current value.
    const int result =
        m_services.engine->mMidiOutInit(0, flag(player.ChorusEmulator), flag(player.RealTime),
                                        flag(player.CallBack), player.TimerAccuracy);
    // A result of 0 only raises a box; the save carries on.
    if (result == 0)
        showBox(MessageNumber::EngineNotRestarted);
}

void OptionsSaver::saveLyricAndReset(const OptionsValues &values, IniFile::Batch &batch)
{
    DisplaySettings &display = m_services.settings.display;
    PlayerSettings &player = m_services.settings.player;
    using D = DisplayValues;
    using P = PlayerValues;
    const Rows rows{values, batch};
    // The re-format array: 0 none, 1 line breaks after a pause, else automatic line breaks.
    const int reText = values.selected("optReText");
    // Only options 0 and 1 clear CompleteReformat. Option 2 sets it, and so does no selection
    // (-1).
    rows.flag(display, &D::CompleteReformat, reText != 0 && reText != 1);
    // Option 0 stores 0; any other value, -1 included, stores the HSReFix bar, which runs from 500
    // to 2000.
    rows.number(display, &D::LineBreakTime, reText == 0 ? 0 : values.bar("HSReFix"));
    if (values.selected("optDefLyr") >= 0)
        display.DefaultLyric = values.selected("optDefLyr");
    display.writeKey(batch, &D::DefaultLyric);
    rows.tick(display, "chkFilterLyrics", &D::FilterLyrics);
    rows.tick(display, "chkWB", &D::WordBoxSyllables);
    rows.tick(display, "chkMeta", &D::MetaSyllables);
    rows.tick(display, "chkDCont", &D::ContinuedLine);
    rows.tick(display, "chkLine", &D::EntireLine);
    rows.number(player, &P::ResetType, values.working.ResetTypeChoice);
    rows.tick(player, "chkReset", &P::ResetStart);
    rows.tick(player, "chkBank", &P::NoBank);
}

void OptionsSaver::saveCapture(const OptionsValues &values, IniFile::Batch &batch)
{
    CaptureSettings &capture = m_services.settings.capture;
    using C = CaptureValues;
    const Rows rows{values, batch};
    rows.bar(capture, "HSCaptureRate", &C::CaptureRate);
    rows.bar(capture, "HSPreviewRate", &C::PreviewRate);
    // The new preview rate reaches the connected device at once, without waiting for the commit.
    if (m_services.captureDevice)
        m_services.captureDevice->setPreviewRate(capture.PreviewRate);
    rows.bar(capture, "HSMaxTime", &C::MaxTime);
    if (values.check("chkVideoOverlay") != 2) // grey keeps the setting
        capture.VideoOverlay = values.ticked("chkVideoOverlay");
    // The key is staged even when a grey box kept the old value.
    capture.writeKey(batch, &C::VideoOverlay);
    rows.tick(capture, "chkAudioCapture", &C::AudioCapture);
    rows.tick(capture, "chkSavePhoto", &C::SavePhoto);
    rows.tick(capture, "chkPhotoOnWindow", &C::PhotoOnWindow);
    rows.number(capture, &C::CapSave, values.working.CapSaveChoice);
    rows.tick(capture, "chkAudioFmtHard", &C::AudioFmtHard);
    rows.tick(capture, "chkShowCompression", &C::ShowCompression);
    // The encoder name is trimmed, but its parameters are stored exactly as typed.
    rows.text(capture, &C::AudioEncoder, values.txtAudioEncoder.trimmed());
    rows.text(capture, &C::AudioEncoderParam, values.txtEncParams);
    // Yield must be 1..5, with 2 as the default; the frame rate must be 1..9, with 3 as the
    // default. So "12" for the frame rate stores 3.
    rows.number(capture, &C::YieldValue, boundedNumber(values.txtCapYield, 1, 5, 2));
    rows.number(capture, &C::FPSView, boundedNumber(values.txtFPSView, 1, 9, 3));
}

void OptionsSaver::saveVocalist(const OptionsValues &values, IniFile::Batch &batch)
{
    PlayerSettings &player = m_services.settings.player;
    using P = PlayerValues;
    const Rows rows{values, batch};
    rows.number(player, &P::ChorusProgram, values.working.VocalistProgramChoice);
    rows.number(player, &P::ChorusLSB, values.working.VocalistLSBChoice);
    rows.number(player, &P::ChorusMSB, values.working.VocalistMSBChoice);
    // The bar shows channels 1..16; the setting holds 0..15.
    rows.number(player, &P::VocalistChannel, values.bar("HSVoc") - 1);
    // Bank MSB, LSB and program are each cut to their low 8 bits, so 300 is sent as 44. This
    // happens only while a song plays.
    if (m_services.playerState.Playing && m_services.player)
        m_services.player->SendInstrument(player.ChorusMSB & 0xFF, player.ChorusLSB & 0xFF,
                                          player.ChorusProgram & 0xFF, player.VocalistChannel, 0);
}

void OptionsSaver::saveKaraokeLook(const OptionsValues &values, IniFile::Batch &batch)
{
    DisplaySettings &display = m_services.settings.display;
    using D = DisplayValues;
    const KaraokeLook &look = values.look;
    // While the live background runs, the settings name the camera: the look is compared with
    // the picture the camera replaced.
    const KaraokeLook current = KaraokeLook::fromSettings(
        m_services.settings, m_services.captureBackground, m_services.savedBackPicture);
    // When the looks are equal and the desktop names match, nothing is staged and
    // m_newSavedBackPicture stays empty.
    if (look == current && look.DesktopName == current.DesktopName)
        return;
    display.KaraokeFont = look.FontName;
    display.KaraokeForeColor = int(look.ForeColor);
    display.KaraokeBackColor = int(look.BackColor);
    display.KaraokeBackPicture = look.BackPicture;
    display.KaraokePlayColor = int(look.PlayColor);
    display.KaraokeCenteredH = look.CenteredH;
    display.KaraokeCenteredV = look.CenteredV;
    display.KaraokeStretched = look.Stretched;
    display.KaraokeDesktop = look.DesktopName;
    // The look is staged before the swap below, so the batch takes the chosen picture while the
    // in-memory setting names the camera.
    display.writeKaraokeLook(batch);
    if (m_services.captureBackground) {
        // The camera stays the background; the host's picture waits to come back.
        m_newSavedBackPicture = display.KaraokeBackPicture;
        display.KaraokeBackPicture = QStringLiteral("FrameCap");
    }
}

void OptionsSaver::saveOutputDevice(const OptionsValues &values, IniFile::Batch &batch)
{
    PlayerServices *player = m_services.player;
    // When the list is disabled (a song is loaded) or there is no player, the device is not
    // touched and no device key is written.
    if (!values.outputDevicesEnabled || !player)
        return;
    // Row 0 is the mapper, so row 0 gives -1 and row 3 gives device 2.
    player->setMidiOutDevice(values.outputDeviceRow - 1);
    player->OpenMidiOutDevice(); // reports a failure itself and falls back to the mapper
    // The device actually opened is stored, which may be the mapper after a failure.
    Settings::writeMidiDevice(batch, player->MidiOutDevice());
}
