#include "core/settings/DisplaySettings.h"

namespace {

using namespace settingskeys;
using KeyRow = settingskeys::Key<DisplayValues>;
using Number = NumberKey<DisplayValues>;
using Flag = FlagKey<DisplayValues>;
using Text = TextKey<DisplayValues>;
using V = DisplayValues;

// A path cut short names another file, so the picture keeps a whole Linux path.
constexpr int PathBuffer = 4096;

constexpr ReadStep Setup = ReadStep::SetupAndEngine;
constexpr ReadStep Display = ReadStep::Display;

int rowsWithin2To4(int rows)
{
    return rows < 2 || rows > 4 ? 3 : rows;
}

// A stored value shorter than thirty characters leaves the remaining file types shown.
QString overAllShown(const QString &stored)
{
    QString all(30, QChar('*'));
    all.replace(0, stored.size(), stored);
    return all;
}

const QString Digits = QStringLiteral("0123456789");

// Brings a table from an older file up to date and appends the digit keys. Files from
// before position 36 held 35 characters; positions 10, 15, 16, 24 and 25 were added later
// and are given their letters when still blank. A value shorter than 25 characters is
// padded with blanks first, so those positions exist.
QString migrateShortCuts(const QString &stored)
{
    QString table = stored;
    if (table.size() == 35)
        table += 'Q';
    if (table.size() < 25)
        table = table.leftJustified(25, ' ');
    auto fillBlank = [&table](int position, char letter) {
        if (table[position - 1] == ' ')
            table[position - 1] = QChar(letter);
    };
    fillBlank(16, 'E');
    fillBlank(15, 'B');
    fillBlank(24, 'Y');
    fillBlank(25, 'G');
    fillBlank(10, 'I');
    return table + Digits;
}

// The file holds the letters only.
QString shortCutsLetters(const QString &held)
{
    return held.endsWith(Digits) ? held.chopped(Digits.size()) : held;
}

// Some keys are spelled as the options save writes them ("karaokevertical", "Karaoke...color");
// names are matched without case, so start-up reads them all the same.
// clang-format off
const KeyRow Keys[] = {
    Number{Setup,   "SETUP",   "Language",           &V::CurrentLanguage,    -1},
    Number{Display, "OPTIONS", "MarkersVisible",     &V::MarkersVisible,     1},
    Flag  {Display, "OPTIONS", "karaokevertical",    &V::karaokeVertical,    false},
    Flag  {Display, "OPTIONS", "VideoAlternate",     &V::VideoAlternate,     false},
    Flag  {Display, "OPTIONS", "VideoFullScreen",    &V::VideoFullScreen,    false},
    Number{Display, "OPTIONS", "LineBreakTime",      &V::LineBreakTime,      1000},
    Flag  {Display, "OPTIONS", "CompleteReformat",   &V::CompleteReformat,   true},
    Flag  {Display, "OPTIONS", "WordBoxSyllables",   &V::WordBoxSyllables,   true},
    Flag  {Display, "OPTIONS", "MetaSyllables",      &V::MetaSyllables,      true},
    Flag  {Display, "OPTIONS", "EntireLine",         &V::EntireLine,         false},
    Flag  {Display, "OPTIONS", "ContinuedLine",      &V::ContinuedLine,      true},
    Text  {Display, "OPTIONS", "ActiveExtensions",   &V::ActiveExtensions,
           "******************************", 30, overAllShown},
    Text  {Display, "OPTIONS", "ShortCuts",          &V::ShortCuts,
           "PHWFNASROIVTKMB     -+DYG     CL   Q    ", 40, migrateShortCuts, shortCutsLetters},
    Number{Display, "OPTIONS", "KaraokeBackcolor",   &V::KaraokeBackColor,   16777215},
    Number{Display, "OPTIONS", "KaraokeForecolor",   &V::KaraokeForeColor,   0},
    Number{Display, "OPTIONS", "KaraokePlaycolor",   &V::KaraokePlayColor,   255},
    Flag  {Display, "OPTIONS", "KaraokeCenteredH",   &V::KaraokeCenteredH,   true},
    Flag  {Display, "OPTIONS", "KaraokeCenteredV",   &V::KaraokeCenteredV,   true},
    Flag  {Display, "OPTIONS", "KaraokeStretched",   &V::KaraokeStretched,   false},
    Text  {Display, "OPTIONS", "KaraokeDesktop",     &V::KaraokeDesktop,     "", 128},
    Number{Display, "OPTIONS", "KaraokeRows",        &V::KaraokeRows,        2, rowsWithin2To4},
    Number{Display, "OPTIONS", "KaraokeFontSize",    &V::KaraokeFontSize,    14},
    Text  {Display, "OPTIONS", "KaraokeFont",        &V::KaraokeFont,        "Arial", 128},
    Text  {Display, "OPTIONS", "KaraokeBackPicture", &V::KaraokeBackPicture, "", PathBuffer},
    Flag  {Display, "OPTIONS", "KaraokeEnlarged",    &V::KaraokeEnlarged,    false},
    Number{Display, "OPTIONS", "DefaultLyric",       &V::DefaultLyric,       0},
    Flag  {Display, "OPTIONS", "FilterLyrics",       &V::FilterLyrics,       false},
    Flag  {Display, "OPTIONS", "ItalianNotation",    &V::ItalianNotation,    false},
};
// clang-format on

} // namespace

template <> std::span<const settingskeys::Key<DisplayValues>> SettingsPartOf<DisplayValues>::keys()
{
    return Keys;
}

void DisplaySettings::writeKaraokeLook(IniFile::Batch &batch) const
{
    writeKey(batch, &V::KaraokeFont);
    writeKey(batch, &V::KaraokeForeColor);
    writeKey(batch, &V::KaraokeBackColor);
    writeKey(batch, &V::KaraokeBackPicture);
    writeKey(batch, &V::KaraokePlayColor);
    writeKey(batch, &V::KaraokeCenteredH);
    writeKey(batch, &V::KaraokeCenteredV);
    writeKey(batch, &V::KaraokeStretched);
    writeKey(batch, &V::KaraokeDesktop);
}
