#include "options/OptionsSaver.h"

#include "core/AppTitle.h"
#include "core/EngineControl.h"
#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/RecorderServices.h"
#include "core/neighbours/SharedState.h"
#include "options/LyricWindowLink.h"
#include "options/OptionsValues.h"
#include "platform/ui/MessageBoxes.h"
#include "recording/VidCap.h"

#include <cmath>

namespace {

const QString Options = QStringLiteral("OPTIONS");
const QString Capture = QStringLiteral("VideoCapture");
const QString Chorus = QStringLiteral("CHORUS");

// The number in a hidden text box, to the nearest whole number; outside lo..hi gives `def`.
int boundedNumber(const QString &text, int lo, int hi, int def)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok)
        return def;
    const double rounded = std::nearbyint(number);
    return rounded < lo || rounded > hi ? def : int(rounded);
}

void showBox(int number, const QString &suffix = {})
{
    MessageBoxes::instance().show(
        MessageBoxes::Box{GetMessageText(number) + suffix, QString::fromLatin1(AppTitle),
                          MessageBoxes::Exclamation, MessageBoxes::Ok, true});
}

int flag(bool on)
{
    return on ? -1 : 0;
}

// Stages rows of one section: a setting takes a box's tick or a number, and its key gets it.
struct Rows {
    const OptionsValues &values;
    IniFile::Batch &batch;
    QString section;

    void tick(const char *box, const char *key, bool &variable) const
    {
        variable = values.ticked(box);
        batch.writeBool(section, key, variable);
    }
    void number(const char *key, int &variable, int value) const
    {
        variable = value;
        batch.writeInt(section, key, variable);
    }
    void bar(const char *bar, const char *key, int &variable) const
    {
        number(key, variable, values.bar(bar));
    }
};

} // namespace

OptionsSaver::OptionsSaver(Services services) : m_services(std::move(services)) {}

bool OptionsSaver::SaveOptions(OptionsValues &values)
{
    m_newSavedBackPicture.clear();
    const SettingsValues before = m_services.settings.values();
    IniFile::Batch batch(m_services.settingsFile);
    warnAboutColours(values);
    saveMarkers(values, batch);
    savePlayerAndLyricBoxes(values, batch);
    saveTimingAndInitEngine(values, batch);
    saveLyricAndReset(values, batch);
    saveCapture(values, batch);
    saveVocalist(values, batch);
    saveKaraokeLook(values, batch);
    saveOutputDevice(values, batch);
    applyMixerAndLyricControls();
    const bool written = batch.commit();
    // The new values are in force even when the file kept the old ones.
    m_services.settings.notifyChangesSince(before);
    if (!written)
        showBox(MessageNumber::SettingsNotWritten, m_services.settingsFile.path());
    return written;
}

void OptionsSaver::warnAboutColours(const OptionsValues &values)
{
    const KaraokeLook &look = values.look;
    if (look.BackPicture.isEmpty() &&
        (look.BackColor == look.ForeColor || look.BackColor == look.PlayColor))
        showBox(1354);
}

void OptionsSaver::saveMarkers(OptionsValues &values, IniFile::Batch &batch)
{
    Settings &s = m_services.settings;
    if (values.selected("chkMarkers") >= 0)
        s.display.MarkersVisible = values.selected("chkMarkers");
    batch.writeInt(Options, "MarkersVisible", s.display.MarkersVisible);

    if (!m_services.optionShown)
        return;
    const bool shown = m_services.optionShown(s.display.MarkersVisible);
    if (shown == values.working.MarkersShownAtLoad)
        return;
    if (MainFrame *frame = m_services.frame) {
        const bool normal = frame->frameState() == WindowState::Normal;
        frame->setFrameState(normal ? WindowState::Maximized : WindowState::Normal);
        frame->setFrameState(normal ? WindowState::Normal : WindowState::Maximized);
    }
    values.working.MarkersShownAtLoad = shown;
}

void OptionsSaver::savePlayerAndLyricBoxes(const OptionsValues &values, IniFile::Batch &batch)
{
    Settings &s = m_services.settings;
    const Rows rows{values, batch, Options};
    rows.tick("chkVertical", "karaokevertical", s.display.karaokeVertical);
    rows.tick("chkVideoAlternate", "VideoAlternate", s.display.VideoAlternate);
    rows.tick("chkVideoFullScreen", "VideoFullScreen", s.display.VideoFullScreen);
    rows.tick("chkSysex", "SysExOut", s.player.SysExOut);
    rows.tick("chkSysexWB", "SysExWBOut", s.player.SysExWBOut);
    rows.tick("chkItalian", "ItalianNotation", s.display.ItalianNotation);
    rows.tick("chkTurboStart", "TurboStart", s.player.TurboStart);
    // A ticked box starts songs at once; the setting holds whether they wait paused.
    s.player.AutoStart = values.check("chkAutoStart") == 0;
    batch.writeBool(Options, "AutoStart", s.player.AutoStart);
    rows.bar("HSPrepTime", "Timeload", s.player.TimeLoad);
    s.player.TimeLoadCurrent = s.player.TimeLoad;
    rows.bar("HSFadeOut", "FadeOutTime", s.mixer.FadeOutTime);
    rows.bar("HSScan", "ScanTime", s.player.ScanTime);
    rows.bar("HSAccuracy", "TimerAccuracy", s.player.TimerAccuracy);
    rows.bar("HSTempo", "TempoChange", s.player.TempoChange);
    rows.bar("HSKey", "KeyChange", s.player.KeyChange);
    rows.bar("HSSolo", "SoloLevel", s.mixer.SoloLevel);
    batch.writeInt(Options, "MelodyChannel", values.bar("HSMelody"));
    s.player.MelodyChannel = values.bar("HSMelody") - 1;
    s.player.MelodyVolume = values.sliVolMel;
    batch.writeInt(Options, "MelodyVolume", s.player.MelodyVolume);
    rows.bar("HSDelay", "DelayTimeReset", s.player.DelayTimeReset);
    rows.tick("chkMCI", "ExternalMCI", s.player.ExternalMCI);
    rows.tick("chkPBar", "ProgBar", s.mixer.ProgBar);
    rows.tick("chkCVol", "VolumeExpand", s.mixer.VolumeExpand);
    rows.tick("chkMelSet", "MelodySet", s.player.MelodySet);
    s.player.MelodyPatch = values.working.MelodyPatchChoice;
    batch.writeInt(Options, "MelodyPatch", s.player.MelodyPatch);
    rows.tick("chkSkip", "SkipData", s.player.SkipData);
    rows.tick("chkReal", "RealTime", s.player.RealTime);
}

void OptionsSaver::saveTimingAndInitEngine(const OptionsValues &values, IniFile::Batch &batch)
{
    Settings &s = m_services.settings;
    s.player.CallBack = values.selected("optCPU") == 1;
    if (m_services.playerState.Playing && m_services.player)
        m_services.player->setTimer2Enabled(!s.player.CallBack);
    batch.writeBool(Options, "CallBack", s.player.CallBack);
    if (!m_services.engine)
        return;
    const int result =
        m_services.engine->mMidiOutInit(0, flag(s.player.ChorusEmulator), flag(s.player.RealTime),
                                        flag(s.player.CallBack), s.player.TimerAccuracy);
    if (result == 0)
        showBox(MessageNumber::EngineNotRestarted);
}

void OptionsSaver::saveLyricAndReset(const OptionsValues &values, IniFile::Batch &batch)
{
    Settings &s = m_services.settings;
    switch (values.selected("optReText")) {
    case 0:
        s.display.CompleteReformat = false;
        s.display.LineBreakTime = 0;
        break;
    case 1:
        s.display.CompleteReformat = false;
        s.display.LineBreakTime = values.bar("HSReFix");
        break;
    default:
        s.display.CompleteReformat = true;
        s.display.LineBreakTime = values.bar("HSReFix");
        break;
    }
    batch.writeBool(Options, "CompleteReformat", s.display.CompleteReformat);
    batch.writeInt(Options, "LineBreakTime", s.display.LineBreakTime);
    if (values.selected("optDefLyr") >= 0)
        s.display.DefaultLyric = values.selected("optDefLyr");
    batch.writeInt(Options, "DefaultLyric", s.display.DefaultLyric);
    const Rows rows{values, batch, Options};
    rows.tick("chkFilterLyrics", "FilterLyrics", s.display.FilterLyrics);
    rows.tick("chkWB", "WordBoxSyllables", s.display.WordBoxSyllables);
    rows.tick("chkMeta", "MetaSyllables", s.display.MetaSyllables);
    rows.tick("chkDCont", "ContinuedLine", s.display.ContinuedLine);
    rows.tick("chkLine", "EntireLine", s.display.EntireLine);
    s.player.ResetType = values.working.ResetTypeChoice;
    batch.writeInt(Options, "ResetType", s.player.ResetType);
    rows.tick("chkReset", "ResetStart", s.player.ResetStart);
    rows.tick("chkBank", "NoBank", s.player.NoBank);
}

void OptionsSaver::saveCapture(const OptionsValues &values, IniFile::Batch &batch)
{
    Settings &s = m_services.settings;
    const Rows rows{values, batch, Capture};
    rows.bar("HSCaptureRate", "CaptureRate", s.capture.CaptureRate);
    rows.bar("HSPreviewRate", "PreviewRate", s.capture.PreviewRate);
    if (m_services.captureDevice)
        m_services.captureDevice->setPreviewRate(s.capture.PreviewRate);
    rows.bar("HSMaxTime", "MaxTime", s.capture.MaxTime);
    if (values.check("chkVideoOverlay") != 2) // grey keeps the setting
        s.capture.VideoOverlay = values.ticked("chkVideoOverlay");
    batch.writeBool(Capture, "VideoOverlay", s.capture.VideoOverlay);
    rows.tick("chkAudioCapture", "AudioCapture", s.capture.AudioCapture);
    rows.tick("chkSavePhoto", "SavePhoto", s.capture.SavePhoto);
    rows.tick("chkPhotoOnWindow", "PhotoOnWindow", s.capture.PhotoOnWindow);
    rows.number("CapSave", s.capture.CapSave, values.working.CapSaveChoice);
    rows.tick("chkAudioFmtHard", "AudioFmtHard", s.capture.AudioFmtHard);
    rows.tick("chkShowCompression", "ShowCompression", s.capture.ShowCompression);
    s.capture.AudioEncoder = values.txtAudioEncoder.trimmed();
    batch.writeString(Capture, "AudioEncoder", s.capture.AudioEncoder);
    s.capture.AudioEncoderParam = values.txtEncParams;
    batch.writeString(Capture, "AudioEncoderParam", s.capture.AudioEncoderParam);
    rows.number("YieldValue", s.capture.YieldValue, boundedNumber(values.txtCapYield, 1, 5, 2));
    rows.number("FPSView", s.capture.FPSView, boundedNumber(values.txtFPSView, 1, 9, 3));
    if (m_services.recorder)
        m_services.recorder->ShowRecordSettings();
}

void OptionsSaver::saveVocalist(const OptionsValues &values, IniFile::Batch &batch)
{
    Settings &s = m_services.settings;
    s.player.ChorusProgram = values.working.VocalistProgramChoice;
    s.player.ChorusLSB = values.working.VocalistLSBChoice;
    s.player.ChorusMSB = values.working.VocalistMSBChoice;
    s.player.VocalistChannel = values.bar("HSVoc") - 1;
    batch.writeInt(Chorus, "Program", s.player.ChorusProgram);
    batch.writeInt(Chorus, "LSB", s.player.ChorusLSB);
    batch.writeInt(Chorus, "MSB", s.player.ChorusMSB);
    batch.writeInt(Chorus, "VocalistChannel", s.player.VocalistChannel + 1);
    if (m_services.playerState.Playing && m_services.player)
        m_services.player->SendInstrument(s.player.ChorusMSB & 0xFF, s.player.ChorusLSB & 0xFF,
                                          s.player.ChorusProgram & 0xFF, s.player.VocalistChannel,
                                          0);
}

void OptionsSaver::saveKaraokeLook(const OptionsValues &values, IniFile::Batch &batch)
{
    Settings &s = m_services.settings;
    const KaraokeLook &look = values.look;
    // While the live background runs, the settings name the camera: the look is compared with
    // the picture the camera replaced.
    const KaraokeLook current =
        KaraokeLook::fromSettings(s, m_services.captureBackground, m_services.savedBackPicture);
    if (look == current && look.DesktopName == current.DesktopName)
        return;
    s.display.KaraokeFont = look.FontName;
    s.display.KaraokeForeColor = int(look.ForeColor);
    s.display.KaraokeBackColor = int(look.BackColor);
    s.display.KaraokeBackPicture = look.BackPicture;
    s.display.KaraokePlayColor = int(look.PlayColor);
    s.display.KaraokeCenteredH = look.CenteredH;
    s.display.KaraokeCenteredV = look.CenteredV;
    s.display.KaraokeStretched = look.Stretched;
    s.display.KaraokeDesktop = look.DesktopName;
    batch.writeString(Options, "KaraokeFont", s.display.KaraokeFont);
    batch.writeInt(Options, "KaraokeForecolor", s.display.KaraokeForeColor);
    batch.writeInt(Options, "KaraokeBackcolor", s.display.KaraokeBackColor);
    batch.writeString(Options, "KaraokeBackPicture", s.display.KaraokeBackPicture);
    batch.writeInt(Options, "KaraokePlaycolor", s.display.KaraokePlayColor);
    batch.writeBool(Options, "KaraokeCenteredH", s.display.KaraokeCenteredH);
    batch.writeBool(Options, "KaraokeCenteredV", s.display.KaraokeCenteredV);
    batch.writeBool(Options, "KaraokeStretched", s.display.KaraokeStretched);
    batch.writeString(Options, "KaraokeDesktop", s.display.KaraokeDesktop);
    if (m_services.captureBackground) {
        // The camera stays the background; the host's picture waits to come back.
        m_newSavedBackPicture = s.display.KaraokeBackPicture;
        s.display.KaraokeBackPicture = QStringLiteral("FrameCap");
    }
    if (m_services.lyricWindow)
        m_services.lyricWindow->ReinitLyricWindow();
}

void OptionsSaver::saveOutputDevice(const OptionsValues &values, IniFile::Batch &batch)
{
    PlayerServices *player = m_services.player;
    if (!values.outputDevicesEnabled || !player)
        return;
    player->setMidiOutDevice(values.outputDeviceRow - 1);
    player->OpenMidiOutDevice(); // reports a failure itself and falls back to the mapper
    batch.writeInt("LOAD", "MIDIDEVICE", player->MidiOutDevice());
}

void OptionsSaver::applyMixerAndLyricControls()
{
    if (m_services.mixer)
        m_services.mixer->ApplyChannelDisplays();
    if (m_services.lyricWindow)
        m_services.lyricWindow->showDesktop(m_services.settings.display.KaraokeDesktop,
                                            m_services.settings.display.KaraokeStretched);
}
