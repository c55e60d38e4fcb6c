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
    if (batch.commit())
        return true;
    showBox(MessageNumber::SettingsNotWritten, m_services.settingsFile.path());
    return false;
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
        s.MarkersVisible = values.selected("chkMarkers");
    batch.writeInt(Options, "MarkersVisible", s.MarkersVisible);

    if (!m_services.optionShown)
        return;
    const bool shown = m_services.optionShown(s.MarkersVisible);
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
    rows.tick("chkVertical", "karaokevertical", s.karaokeVertical);
    rows.tick("chkVideoAlternate", "VideoAlternate", s.VideoAlternate);
    rows.tick("chkVideoFullScreen", "VideoFullScreen", s.VideoFullScreen);
    rows.tick("chkSysex", "SysExOut", s.SysExOut);
    rows.tick("chkSysexWB", "SysExWBOut", s.SysExWBOut);
    rows.tick("chkItalian", "ItalianNotation", s.ItalianNotation);
    rows.tick("chkTurboStart", "TurboStart", s.TurboStart);
    // A ticked box starts songs at once; the setting holds whether they wait paused.
    s.AutoStart = values.check("chkAutoStart") == 0;
    batch.writeBool(Options, "AutoStart", s.AutoStart);
    rows.bar("HSPrepTime", "Timeload", s.TimeLoad);
    s.TimeLoadCurrent = s.TimeLoad;
    rows.bar("HSFadeOut", "FadeOutTime", s.FadeOutTime);
    rows.bar("HSScan", "ScanTime", s.ScanTime);
    rows.bar("HSAccuracy", "TimerAccuracy", s.TimerAccuracy);
    rows.bar("HSTempo", "TempoChange", s.TempoChange);
    rows.bar("HSKey", "KeyChange", s.KeyChange);
    rows.bar("HSSolo", "SoloLevel", s.SoloLevel);
    batch.writeInt(Options, "MelodyChannel", values.bar("HSMelody"));
    s.MelodyChannel = values.bar("HSMelody") - 1;
    s.MelodyVolume = values.sliVolMel;
    batch.writeInt(Options, "MelodyVolume", s.MelodyVolume);
    rows.bar("HSDelay", "DelayTimeReset", s.DelayTimeReset);
    rows.tick("chkMCI", "ExternalMCI", s.ExternalMCI);
    rows.tick("chkPBar", "ProgBar", s.ProgBar);
    rows.tick("chkCVol", "VolumeExpand", s.VolumeExpand);
    rows.tick("chkMelSet", "MelodySet", s.MelodySet);
    s.MelodyPatch = values.working.MelodyPatchChoice;
    batch.writeInt(Options, "MelodyPatch", s.MelodyPatch);
    rows.tick("chkSkip", "SkipData", s.SkipData);
    rows.tick("chkReal", "RealTime", s.RealTime);
}

void OptionsSaver::saveTimingAndInitEngine(const OptionsValues &values, IniFile::Batch &batch)
{
    Settings &s = m_services.settings;
    s.CallBack = values.selected("optCPU") == 1;
    if (m_services.playerState.Playing && m_services.player)
        m_services.player->setTimer2Enabled(!s.CallBack);
    batch.writeBool(Options, "CallBack", s.CallBack);
    if (!m_services.engine)
        return;
    const int result = m_services.engine->mMidiOutInit(0, flag(s.ChorusEmulator), flag(s.RealTime),
                                                       flag(s.CallBack), s.TimerAccuracy);
    if (result == 0)
        showBox(MessageNumber::EngineNotRestarted);
}

void OptionsSaver::saveLyricAndReset(const OptionsValues &values, IniFile::Batch &batch)
{
    Settings &s = m_services.settings;
    switch (values.selected("optReText")) {
    case 0:
        s.CompleteReformat = false;
        s.LineBreakTime = 0;
        break;
    case 1:
        s.CompleteReformat = false;
        s.LineBreakTime = values.bar("HSReFix");
        break;
    default:
        s.CompleteReformat = true;
        s.LineBreakTime = values.bar("HSReFix");
        break;
    }
    batch.writeBool(Options, "CompleteReformat", s.CompleteReformat);
    batch.writeInt(Options, "LineBreakTime", s.LineBreakTime);
    if (values.selected("optDefLyr") >= 0)
        s.DefaultLyric = values.selected("optDefLyr");
    batch.writeInt(Options, "DefaultLyric", s.DefaultLyric);
    const Rows rows{values, batch, Options};
    rows.tick("chkFilterLyrics", "FilterLyrics", s.FilterLyrics);
    rows.tick("chkWB", "WordBoxSyllables", s.WordBoxSyllables);
    rows.tick("chkMeta", "MetaSyllables", s.MetaSyllables);
    rows.tick("chkDCont", "ContinuedLine", s.ContinuedLine);
    rows.tick("chkLine", "EntireLine", s.EntireLine);
    s.ResetType = values.working.ResetTypeChoice;
    batch.writeInt(Options, "ResetType", s.ResetType);
    rows.tick("chkReset", "ResetStart", s.ResetStart);
    rows.tick("chkBank", "NoBank", s.NoBank);
}

void OptionsSaver::saveCapture(const OptionsValues &values, IniFile::Batch &batch)
{
    Settings &s = m_services.settings;
    const Rows rows{values, batch, Capture};
    rows.bar("HSCaptureRate", "CaptureRate", s.CaptureRate);
    rows.bar("HSPreviewRate", "PreviewRate", s.PreviewRate);
    if (m_services.captureDevice)
        m_services.captureDevice->setPreviewRate(s.PreviewRate);
    rows.bar("HSMaxTime", "MaxTime", s.MaxTime);
    if (values.check("chkVideoOverlay") != 2) // grey keeps the setting
        s.VideoOverlay = values.ticked("chkVideoOverlay");
    batch.writeBool(Capture, "VideoOverlay", s.VideoOverlay);
    rows.tick("chkAudioCapture", "AudioCapture", s.AudioCapture);
    rows.tick("chkSavePhoto", "SavePhoto", s.SavePhoto);
    rows.tick("chkPhotoOnWindow", "PhotoOnWindow", s.PhotoOnWindow);
    rows.number("CapSave", s.CapSave, values.working.CapSaveChoice);
    rows.tick("chkAudioFmtHard", "AudioFmtHard", s.AudioFmtHard);
    rows.tick("chkShowCompression", "ShowCompression", s.ShowCompression);
    s.AudioEncoder = values.txtAudioEncoder.trimmed();
    batch.writeString(Capture, "AudioEncoder", s.AudioEncoder);
    s.AudioEncoderParam = values.txtEncParams;
    batch.writeString(Capture, "AudioEncoderParam", s.AudioEncoderParam);
    rows.number("YieldValue", s.YieldValue, boundedNumber(values.txtCapYield, 1, 5, 2));
    rows.number("FPSView", s.FPSView, boundedNumber(values.txtFPSView, 1, 9, 3));
    if (m_services.recorder)
        m_services.recorder->ShowRecordSettings();
}

void OptionsSaver::saveVocalist(const OptionsValues &values, IniFile::Batch &batch)
{
    Settings &s = m_services.settings;
    s.ChorusProgram = values.working.VocalistProgramChoice;
    s.ChorusLSB = values.working.VocalistLSBChoice;
    s.ChorusMSB = values.working.VocalistMSBChoice;
    s.VocalistChannel = values.bar("HSVoc") - 1;
    batch.writeInt(Chorus, "Program", s.ChorusProgram);
    batch.writeInt(Chorus, "LSB", s.ChorusLSB);
    batch.writeInt(Chorus, "MSB", s.ChorusMSB);
    batch.writeInt(Chorus, "VocalistChannel", s.VocalistChannel + 1);
    if (m_services.playerState.Playing && m_services.player)
        m_services.player->SendInstrument(s.ChorusMSB & 0xFF, s.ChorusLSB & 0xFF,
                                          s.ChorusProgram & 0xFF, s.VocalistChannel, 0);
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
    s.KaraokeFont = look.FontName;
    s.KaraokeForeColor = int(look.ForeColor);
    s.KaraokeBackColor = int(look.BackColor);
    s.KaraokeBackPicture = look.BackPicture;
    s.KaraokePlayColor = int(look.PlayColor);
    s.KaraokeCenteredH = look.CenteredH;
    s.KaraokeCenteredV = look.CenteredV;
    s.KaraokeStretched = look.Stretched;
    s.KaraokeDesktop = look.DesktopName;
    batch.writeString(Options, "KaraokeFont", s.KaraokeFont);
    batch.writeInt(Options, "KaraokeForecolor", s.KaraokeForeColor);
    batch.writeInt(Options, "KaraokeBackcolor", s.KaraokeBackColor);
    batch.writeString(Options, "KaraokeBackPicture", s.KaraokeBackPicture);
    batch.writeInt(Options, "KaraokePlaycolor", s.KaraokePlayColor);
    batch.writeBool(Options, "KaraokeCenteredH", s.KaraokeCenteredH);
    batch.writeBool(Options, "KaraokeCenteredV", s.KaraokeCenteredV);
    batch.writeBool(Options, "KaraokeStretched", s.KaraokeStretched);
    batch.writeString(Options, "KaraokeDesktop", s.KaraokeDesktop);
    if (m_services.captureBackground) {
        // The camera stays the background; the host's picture waits to come back.
        m_newSavedBackPicture = s.KaraokeBackPicture;
        s.KaraokeBackPicture = QStringLiteral("FrameCap");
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
        m_services.lyricWindow->showDesktop(m_services.settings.KaraokeDesktop,
                                            m_services.settings.KaraokeStretched);
}
