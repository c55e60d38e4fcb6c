#include "options/OptionsLoad.h"

#include "core/Settings.h"

namespace {
constexpr int ReFixMin = 500;
constexpr int ReFixMax = 2000;
constexpr int ReFixDefault = 1000;

class Fills {
public:
    explicit Fills(std::vector<ControlFill> &out) : m_out(out) {}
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
    return program >= 0 && program < programNames.size() ? programNames.at(program) : QString();
}

OptionsLoad OptionsLoad::from(const Settings &s, const QStringList &programNames, bool markersShown,
                              const QString &audioFormat)
{
    OptionsLoad load;
    OptionsWorkingValues &w = load.working;
    Fills f(load.fills);

    f.option("chkMarkers", s.MarkersVisible);
    w.MarkersShownAtLoad = markersShown;
    f.check("chkVertical", s.karaokeVertical);
    w.ResetTypeChoice = s.ResetType;
    f.option("optReset", s.ResetType);
    f.check("chkReset", s.ResetStart);
    f.check("chkBank", s.NoBank);
    f.check("chkVideoFullScreen", s.VideoFullScreen);
    f.check("chkVideoAlternate", s.VideoAlternate);
    f.check("chkCent", s.KaraokeCenteredH);
    f.check("chkCentV", s.KaraokeCenteredV);
    f.check("chkStretch", s.KaraokeStretched);
    f.check("chkFilterLyrics", s.FilterLyrics);
    f.check("chkItalian", s.ItalianNotation);
    f.check("chkTurboStart", s.TurboStart);
    f.check("chkAutoStart", !s.AutoStart);
    f.bar("HSPrepTime", s.TimeLoad); // held in seconds already
    f.bar("HSAccuracy", s.TimerAccuracy);
    f.bar("HSScan", s.ScanTime);
    f.bar("HSFadeOut", s.FadeOutTime);
    f.bar("HSTempo", s.TempoChange);
    f.bar("HSKey", s.KeyChange);
    f.bar("HSSolo", s.SoloLevel);
    f.bar("HSMelody", s.MelodyChannel + 1);
    f.bar("HSDelay", s.DelayTimeReset);
    f.check("chkMelSet", s.MelodySet);
    w.MelodyPatchChoice = s.MelodyPatch;
    f.caption("lblPMelody", programName(programNames, s.MelodyPatch));
    f.add(ControlFill::Slider, "sliVolMel", s.MelodyVolume);
    f.check("chkMCI", s.ExternalMCI);
    f.check("chkPBar", s.ProgBar);
    f.check("chkCVol", s.VolumeExpand);
    f.check("chkReal", s.RealTime);
    f.check("chkSkip", s.SkipData);
    f.option("optCPU", s.CallBack ? 1 : 0);
    const bool inRange = s.LineBreakTime >= ReFixMin && s.LineBreakTime <= ReFixMax;
    f.bar("HSReFix", inRange ? s.LineBreakTime : ReFixDefault);
    f.option("optReText", s.CompleteReformat ? 2 : s.LineBreakTime < 1 ? 0 : 1);
    f.option("optDefLyr", s.DefaultLyric);
    f.check("chkWB", s.WordBoxSyllables);
    f.check("chkMeta", s.MetaSyllables);
    f.check("chkLine", s.EntireLine);
    f.check("chkDCont", s.ContinuedLine);
    f.check("chkSysex", s.SysExOut);
    f.check("chkSysexWB", s.SysExWBOut);
    f.caption("lblVocProgram", programName(programNames, s.ChorusProgram));
    f.caption("lblLSB", bankText(s.ChorusLSB));
    f.caption("lblMSB", bankText(s.ChorusMSB));
    w.VocalistProgramChoice = s.ChorusProgram;
    w.VocalistLSBChoice = s.ChorusLSB;
    w.VocalistMSBChoice = s.ChorusMSB;
    f.bar("HSVoc", s.VocalistChannel + 1);
    f.caption("lblAudioFormat", audioFormat);
    f.bar("HSCaptureRate", s.CaptureRate);
    f.bar("HSPreviewRate", s.PreviewRate);
    f.bar("HSMaxTime", s.MaxTime);
    f.check("chkAudioCapture", s.AudioCapture);
    f.check("chkVideoOverlay", s.VideoOverlay);
    f.check("chkSavePhoto", s.SavePhoto);
    f.check("chkPhotoOnWindow", s.PhotoOnWindow);
    w.CapSaveChoice = s.CapSave;
    f.option("optCapSave", s.CapSave);
    f.check("chkAudioFmtHard", s.AudioFmtHard);
    f.check("chkShowCompression", s.ShowCompression);
    f.text("txtAudioEncoder", s.AudioEncoder);
    f.text("txtEncParams", s.AudioEncoderParam);
    return load;
}
