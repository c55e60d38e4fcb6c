#pragma once

#include "core/settings/SettingsPart.h"

#include <QString>

// The look of lyrics and karaoke, the main window's display choices and the message language:
// [SETUP] Language and the display keys of [OPTIONS]. Colours are RGB values.
struct DisplayValues {
    int CurrentLanguage; // [SETUP] Language: index of the message language, -1 = not chosen
    int MarkersVisible;  // 0 never, 1 always, 2 only while the main window is maximized
    bool karaokeVertical;
    bool VideoAlternate;
    bool VideoFullScreen;
    int LineBreakTime; // ms
    bool CompleteReformat;
    bool WordBoxSyllables;
    bool MetaSyllables;
    bool EntireLine;
    bool ContinuedLine;
    QString ActiveExtensions; // 30 characters, one per file type: "*" shown, "-" hidden
    QString ShortCuts;        // command letters by position, then "0123456789"
    int KaraokeBackColor;
    int KaraokeForeColor;
    int KaraokePlayColor;
    bool KaraokeCenteredH;
    bool KaraokeCenteredV;
    bool KaraokeStretched;
    QString KaraokeDesktop;
    int KaraokeRows;
    int KaraokeFontSize;
    QString KaraokeFont;
    QString KaraokeBackPicture;
    bool KaraokeEnlarged;
    int DefaultLyric; // 0 word box, 1 text events, 2 both
    bool FilterLyrics;
    bool ItalianNotation;

    bool operator==(const DisplayValues &) const = default;
    void afterRead(ReadStep) {}
};

template <> std::span<const settingskeys::Key<DisplayValues>> SettingsPartOf<DisplayValues>::keys();

class DisplaySettings : public SettingsPartOf<DisplayValues> {
public:
    // The karaoke look's nine keys in the order a desktop file lists them: font, text and
    // background colours, background picture, sung colour, centring, stretching, desktop name.
    void writeKaraokeLook(IniFile::Batch &batch) const;
};
