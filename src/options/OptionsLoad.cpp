/*
 * Turns the settings into the initial state of the options dialog. The result is an ordered list
 * of control fills, each a control name, a kind and a value or text, plus working values for the
 * choices that the dialog's pickers change later. Fills appends entries in the order it is called.
 * A few values are converted on the way: inverted, shifted by one, clamped or derived from other
 * settings.
 */
#include "options/OptionsLoad.h"

#include "core/Settings.h"

namespace {
// The accepted range for the line break time shown on HSReFix. A stored value outside it shows the
// default.
constexpr int ReFixMin = 500;
constexpr int ReFixMax = 2000;
constexpr int ReFixDefault = 1000;

class Fills {
public:
    explicit Fills(std::vector<ControlFill> &out) : m_out(out) {}
    // Booleans become 1 or 0.
    void check(const char *name, bool on) { add(ControlFill::Check, name, on ? 1 : 0); }
    void bar(const char *name, int value) { add(ControlFill::ScrollBar, name, value); }
    void option(const char *name, int index) { add(ControlFill::Option, name, index); }
    void caption(const char *name, const QString &text)
    {
        m_out.push_back({ControlFill::Caption, QString::fromLatin1(name), 0, text});
    }
    void text(const char *name, const QString &text)
    {
        m_out.push_back({ControlFill::Text, QString::fromLatin1(name), 0, text});
    }
    void add(ControlFill::Kind kind, const char *name, int value)
    {
        m_out.push_back({kind, QString::fromLatin1(name), value, QString()});
    }

private:
    std::vector<ControlFill> &m_out;
};
} // namespace

QString OptionsLoad::programName(const QStringList &programNames, int program)
{
    // A program outside the list, negative included, gives an empty caption.
    return program >= 0 && program < programNames.size() ? programNames.at(program) : QString();
}

OptionsLoad OptionsLoad::from(const Settings &s, const QStringList &programNames, bool markersShown,
                              const QString &audioFormat)
{
    OptionsLoad load;
    OptionsWorkingValues &w = load.working;
    Fills f(load.fills);

    f.option("chkMarkers", s.display.MarkersVisible);
    // The markers' state at load is kept so that a later save can compare against it.
    w.MarkersShownAtLoad = markersShown;
    f.check("chkVertical", s.display.karaokeVertical);
    w.ResetTypeChoice = s.player.ResetType;
    f.option("optReset", s.player.ResetType);
    f.check("chkReset", s.player.ResetStart);
    f.check("chkBank", s.player.NoBank);
    f.check("chkVideoFullScreen", s.display.VideoFullScreen);
    f.check("chkVideoAlternate", s.display.VideoAlternate);
    f.check("chkCent", s.display.KaraokeCenteredH);
    f.check("chkCentV", s.display.KaraokeCenteredV);
    f.check("chkStretch", s.display.KaraokeStretched);
    f.check("chkFilterLyrics", s.display.FilterLyrics);
    f.check("chkItalian", s.display.ItalianNotation);
    f.check("chkTurboStart", s.player.TurboStart);
    // The box shows the opposite of the stored flag.
    f.check("chkAutoStart", !s.player.AutoStart);
    f.bar("HSPrepTime", s.player.TimeLoad); // held in seconds already
    f.bar("HSAccuracy", s.player.TimerAccuracy);
    f.bar("HSScan", s.player.ScanTime);
    f.bar("HSFadeOut", s.mixer.FadeOutTime);
    f.bar("HSTempo", s.player.TempoChange);
    f.bar("HSKey", s.player.KeyChange);
    f.bar("HSSolo", s.mixer.SoloLevel);
    // The bar counts channels from 1. Example: stored channel 9 shows 10.
    f.bar("HSMelody", s.player.MelodyChannel + 1);
    f.bar("HSDelay", s.player.DelayTimeReset);
    f.check("chkMelSet", s.player.MelodySet);
    w.MelodyPatchChoice = s.player.MelodyPatch;
    f.caption("lblPMelody", programName(programNames, s.player.MelodyPatch));
    f.add(ControlFill::Slider, "sliVolMel", s.player.MelodyVolume);
    f.check("chkMCI", s.player.ExternalMCI);
    f.check("chkPBar", s.mixer.ProgBar);
    f.check("chkCVol", s.mixer.VolumeExpand);
    f.check("chkReal", s.player.RealTime);
    f.check("chkSkip", s.player.SkipData);
    // Option 1 means callback timing and option 0 the other mode.
    f.option("optCPU", s.player.CallBack ? 1 : 0);
    const bool inRange = s.display.LineBreakTime >= ReFixMin && s.display.LineBreakTime <= ReFixMax;
    // Example: a stored 300 shows 1000, and 1500 shows as is.
    f.bar("HSReFix", inRange ? s.display.LineBreakTime : ReFixDefault);
    // Complete reformat wins and gives 2. Otherwise a time under 1 gives 0 and any other time
    // gives 1. A stored 0 therefore selects option 0 while the bar shows the default 1000.
    f.option("optReText", s.display.CompleteReformat ? 2 : s.display.LineBreakTime < 1 ? 0 : 1);
    f.option("optDefLyr", s.display.DefaultLyric);
    f.check("chkWB", s.display.WordBoxSyllables);
    f.check("chkMeta", s.display.MetaSyllables);
    f.check("chkLine", s.display.EntireLine);
    f.check("chkDCont", s.display.ContinuedLine);
    f.check("chkSysex", s.player.SysExOut);
    f.check("chkSysexWB", s.player.SysExWBOut);
    f.caption("lblVocProgram", programName(programNames, s.player.ChorusProgram));
    f.caption("lblLSB", bankText(s.player.ChorusLSB));
    f.caption("lblMSB", bankText(s.player.ChorusMSB));
    // The vocalist program and bank are kept apart from their captions, because the instrument
    // picker changes them while the dialog is open.
    w.VocalistProgramChoice = s.player.ChorusProgram;
    w.VocalistLSBChoice = s.player.ChorusLSB;
    w.VocalistMSBChoice = s.player.ChorusMSB;
    f.bar("HSVoc", s.player.VocalistChannel + 1);
    f.caption("lblAudioFormat", audioFormat);
    f.bar("HSCaptureRate", s.capture.CaptureRate);
    f.bar("HSPreviewRate", s.capture.PreviewRate);
    f.bar("HSMaxTime", s.capture.MaxTime);
    f.check("chkAudioCapture", s.capture.AudioCapture);
    f.check("chkVideoOverlay", s.capture.VideoOverlay);
    f.check("chkSavePhoto", s.capture.SavePhoto);
    f.check("chkPhotoOnWindow", s.capture.PhotoOnWindow);
    // The choice is kept as a working value as well as filling the option group.
    w.CapSaveChoice = s.capture.CapSave;
    f.option("optCapSave", s.capture.CapSave);
    f.check("chkAudioFmtHard", s.capture.AudioFmtHard);
    f.check("chkShowCompression", s.capture.ShowCompression);
    f.text("txtAudioEncoder", s.capture.AudioEncoder);
    f.text("txtEncParams", s.capture.AudioEncoderParam);
    return load;
}
