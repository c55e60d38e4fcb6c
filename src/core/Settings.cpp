#include "core/Settings.h"

#include "platform/IniFile.h"

#include <algorithm>
#include <limits>
#include <span>
#include <variant>

namespace {

using NumberCorrection = int (*)(int);
using TextCorrection = QString (*)(const QString &);

// One key of the file: where it is, the member it fills, its default as the file would
// hold it, and the correction applied right after the read (the file keeps its text).
struct NumberKey {
    const char *section;
    const char *key;
    int Settings::*member;
    int def;
    NumberCorrection correct = nullptr;
};

struct FlagKey {
    const char *section;
    const char *key;
    bool Settings::*member;
    bool def;
};

struct TextKey {
    const char *section;
    const char *key;
    QString Settings::*member;
    const char *def;
    int buffer; // characters kept of the stored value
    TextCorrection correct = nullptr;
};

using Key = std::variant<NumberKey, FlagKey, TextKey>;

// A path cut short names another file, so the two path keys keep a whole Linux path.
constexpr int PathBuffer = 4096;

int timeLoadWithin2To7(int seconds)
{
    return std::clamp(seconds, 2, 7);
}

int rowsWithin2To4(int rows)
{
    return rows < 2 || rows > 4 ? 3 : rows;
}

int volumeWithin0To127(int volume)
{
    return volume < 0 || volume > 127 ? 127 : volume;
}

int patchNotNegative(int patch)
{
    return patch < 0 ? 53 : patch;
}

int channelFromOneBased(int channel)
{
    return channel - 1;
}

int yieldWithin1To5(int value)
{
    return value < 1 || value > 5 ? 2 : value;
}

int fpsWithin1To9(int value)
{
    return value < 1 || value > 9 ? 3 : value;
}

// A stored value shorter than thirty characters leaves the remaining file types shown.
QString overAllShown(const QString &stored)
{
    QString all(30, QChar('*'));
    all.replace(0, stored.size(), stored);
    return all;
}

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
    return table + QStringLiteral("0123456789");
}

// clang-format off
const Key SetupAndEngineKeys[] = {
    NumberKey{"SETUP",   "Language",      &Settings::CurrentLanguage, -1},
    FlagKey  {"OPTIONS", "RealTime",      &Settings::RealTime,       false},
    FlagKey  {"OPTIONS", "CallBack",      &Settings::CallBack,       false},
    NumberKey{"OPTIONS", "TimerAccuracy", &Settings::TimerAccuracy,  10},
    FlagKey  {"CHORUS",  "On",            &Settings::ChorusOn,       true},
    FlagKey  {"CHORUS",  "Emulator",      &Settings::ChorusEmulator, true},
};

const Key DisplayKeys[] = {
    NumberKey{"OPTIONS", "MarkersVisible",     &Settings::MarkersVisible,     1},
    FlagKey  {"OPTIONS", "karaokeVertical",    &Settings::karaokeVertical,    false},
    FlagKey  {"OPTIONS", "VideoAlternate",     &Settings::VideoAlternate,     false},
    FlagKey  {"OPTIONS", "VideoFullScreen",    &Settings::VideoFullScreen,    false},
    NumberKey{"OPTIONS", "LineBreakTime",      &Settings::LineBreakTime,      1000},
    FlagKey  {"OPTIONS", "CompleteReformat",   &Settings::CompleteReformat,   true},
    FlagKey  {"OPTIONS", "WordBoxSyllables",   &Settings::WordBoxSyllables,   true},
    FlagKey  {"OPTIONS", "MetaSyllables",      &Settings::MetaSyllables,      true},
    FlagKey  {"OPTIONS", "EntireLine",         &Settings::EntireLine,         false},
    FlagKey  {"OPTIONS", "ContinuedLine",      &Settings::ContinuedLine,      true},
    FlagKey  {"OPTIONS", "MelodySet",          &Settings::MelodySet,          false},
    NumberKey{"OPTIONS", "MelodyPatch",        &Settings::MelodyPatch,        53, patchNotNegative},
    NumberKey{"OPTIONS", "MelodyVolume",       &Settings::MelodyVolume,       127, volumeWithin0To127},
    TextKey  {"OPTIONS", "ActiveExtensions",   &Settings::ActiveExtensions,
              "******************************", 30, overAllShown},
    TextKey  {"OPTIONS", "ShortCuts",          &Settings::ShortCuts,
              "PHWFNASROIVTKMB     -+DYG     CL   Q    ", 40, migrateShortCuts},
    NumberKey{"OPTIONS", "KaraokeBackColor",   &Settings::KaraokeBackColor,   16777215},
    NumberKey{"OPTIONS", "KaraokeForeColor",   &Settings::KaraokeForeColor,   0},
    NumberKey{"OPTIONS", "KaraokePlayColor",   &Settings::KaraokePlayColor,   255},
    FlagKey  {"OPTIONS", "KaraokeCenteredH",   &Settings::KaraokeCenteredH,   true},
    FlagKey  {"OPTIONS", "KaraokeCenteredV",   &Settings::KaraokeCenteredV,   true},
    FlagKey  {"OPTIONS", "KaraokeStretched",   &Settings::KaraokeStretched,   false},
    TextKey  {"OPTIONS", "KaraokeDesktop",     &Settings::KaraokeDesktop,     "", 128},
    NumberKey{"OPTIONS", "KaraokeRows",        &Settings::KaraokeRows,        2, rowsWithin2To4},
    NumberKey{"OPTIONS", "KaraokeFontSize",    &Settings::KaraokeFontSize,    14},
    TextKey  {"OPTIONS", "KaraokeFont",        &Settings::KaraokeFont,        "Arial", 128},
    TextKey  {"OPTIONS", "KaraokeBackPicture", &Settings::KaraokeBackPicture, "", PathBuffer},
    FlagKey  {"OPTIONS", "KaraokeEnlarged",    &Settings::KaraokeEnlarged,    false},
    NumberKey{"OPTIONS", "DefaultLyric",       &Settings::DefaultLyric,       0},
    FlagKey  {"OPTIONS", "FilterLyrics",       &Settings::FilterLyrics,       false},
    FlagKey  {"OPTIONS", "ItalianNotation",    &Settings::ItalianNotation,    false},
};

const Key PlayerMixerAndCaptureKeys[] = {
    NumberKey{"OPTIONS",      "ResetType",         &Settings::ResetType,         1},
    FlagKey  {"OPTIONS",      "ResetStart",        &Settings::ResetStart,        true},
    FlagKey  {"OPTIONS",      "NoBank",            &Settings::NoBank,            true},
    FlagKey  {"OPTIONS",      "TurboStart",        &Settings::TurboStart,        true},
    FlagKey  {"OPTIONS",      "ProgBar",           &Settings::ProgBar,           true},
    FlagKey  {"OPTIONS",      "VolumeExpand",      &Settings::VolumeExpand,      false},
    FlagKey  {"OPTIONS",      "SkipData",          &Settings::SkipData,          true},
    NumberKey{"OPTIONS",      "TimeLoad",          &Settings::TimeLoad,          4, timeLoadWithin2To7},
    FlagKey  {"OPTIONS",      "SysExOut",          &Settings::SysExOut,          false},
    FlagKey  {"OPTIONS",      "SysExWBOut",        &Settings::SysExWBOut,        false},
    NumberKey{"OPTIONS",      "TempoChange",       &Settings::TempoChange,       0},
    NumberKey{"OPTIONS",      "KeyChange",         &Settings::KeyChange,         0},
    NumberKey{"OPTIONS",      "SoloLevel",         &Settings::SoloLevel,         32},
    NumberKey{"OPTIONS",      "FadeOutTime",       &Settings::FadeOutTime,       4},
    NumberKey{"OPTIONS",      "ScanTime",          &Settings::ScanTime,          10},
    NumberKey{"OPTIONS",      "MelodyChannel",     &Settings::MelodyChannel,     4, channelFromOneBased},
    NumberKey{"CHORUS",       "VocalistChannel",   &Settings::VocalistChannel,   16, channelFromOneBased},
    NumberKey{"CHORUS",       "MSB",               &Settings::ChorusMSB,         0},
    NumberKey{"CHORUS",       "LSB",               &Settings::ChorusLSB,         0},
    NumberKey{"CHORUS",       "Program",           &Settings::ChorusProgram,     52},
    NumberKey{"OPTIONS",      "DelayTimeReset",    &Settings::DelayTimeReset,    0},
    NumberKey{"VideoCapture", "DriverIndex",       &Settings::DriverIndex,       0},
    NumberKey{"VideoCapture", "CaptureRate",       &Settings::CaptureRate,       15},
    NumberKey{"VideoCapture", "PreviewRate",       &Settings::PreviewRate,       3},
    NumberKey{"VideoCapture", "MaxTime",           &Settings::MaxTime,           30},
    FlagKey  {"VideoCapture", "AudioCapture",      &Settings::AudioCapture,      true},
    FlagKey  {"VideoCapture", "VideoOverlay",      &Settings::VideoOverlay,      false},
    FlagKey  {"VideoCapture", "SavePhoto",         &Settings::SavePhoto,         true},
    FlagKey  {"VideoCapture", "PhotoOnWindow",     &Settings::PhotoOnWindow,     true},
    NumberKey{"VideoCapture", "CapSave",           &Settings::CapSave,           2},
    FlagKey  {"VideoCapture", "AudioFmtHard",      &Settings::AudioFmtHard,      false},
    FlagKey  {"VideoCapture", "ShowCompression",   &Settings::ShowCompression,   false},
    NumberKey{"VideoCapture", "YieldValue",        &Settings::YieldValue,        2, yieldWithin1To5},
    NumberKey{"VideoCapture", "FPSView",           &Settings::FPSView,           3, fpsWithin1To9},
    NumberKey{"VideoCapture", "AudioBufferSize",   &Settings::AudioBufferSize,   0},
    TextKey  {"VideoCapture", "AudioEncoder",      &Settings::AudioEncoder,      "", PathBuffer},
    TextKey  {"VideoCapture", "AudioEncoderParam", &Settings::AudioEncoderParam, "", 255},
};
// clang-format on

// Numbers in the file are read as 64-bit; a Long holds 32.
int toLong(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

// Fills the members of `keys` from `ini`, or with every default when there is no file.
class KeyReader {
public:
    KeyReader(Settings &settings, const IniFile *ini) : m_settings(settings), m_ini(ini) {}

    void read(std::span<const Key> keys)
    {
        for (const Key &key : keys)
            std::visit(*this, key);
    }

    void operator()(const NumberKey &k)
    {
        int value = m_ini ? toLong(m_ini->readInt(k.section, k.key, k.def)) : k.def;
        m_settings.*k.member = k.correct ? k.correct(value) : value;
    }

    void operator()(const FlagKey &k)
    {
        const int def = k.def ? -1 : 0;
        m_settings.*k.member = (m_ini ? m_ini->readInt(k.section, k.key, def) : def) != 0;
    }

    void operator()(const TextKey &k)
    {
        const QString def = QString::fromUtf8(k.def);
        QString value = m_ini ? m_ini->readString(k.section, k.key, def, k.buffer) : def;
        m_settings.*k.member = k.correct ? k.correct(value) : value;
    }

private:
    Settings &m_settings;
    const IniFile *m_ini;
};

void readSetupAndEngineFrom(Settings &s, const IniFile *ini)
{
    KeyReader(s, ini).read(SetupAndEngineKeys);
}

void readDisplayFrom(Settings &s, const IniFile *ini)
{
    KeyReader(s, ini).read(DisplayKeys);
}

void readPlayerMixerAndCaptureFrom(Settings &s, const IniFile *ini)
{
    KeyReader(s, ini).read(PlayerMixerAndCaptureKeys);
    s.TimeLoadCurrent = s.TimeLoad;
    s.AutoStart = false;
    s.ExternalMCI = false;
}

} // namespace

Settings::Settings()
{
    readSetupAndEngineFrom(*this, nullptr);
    readDisplayFrom(*this, nullptr);
    readPlayerMixerAndCaptureFrom(*this, nullptr);
}

void Settings::readSetupAndEngine(const IniFile &ini)
{
    readSetupAndEngineFrom(*this, &ini);
}

void Settings::readDisplay(const IniFile &ini)
{
    readDisplayFrom(*this, &ini);
}

void Settings::readPlayerMixerAndCapture(const IniFile &ini)
{
    readPlayerMixerAndCaptureFrom(*this, &ini);
}

void Settings::readAll(const IniFile &ini)
{
    readSetupAndEngine(ini);
    readDisplay(ini);
    readPlayerMixerAndCapture(ini);
}

bool Settings::registryUpdateRequested(const IniFile &ini)
{
    return ini.readInt("SETUP", "RegistryUpdate", -1) != 0;
}

int Settings::midiDevice(const IniFile &ini)
{
    return toLong(ini.readInt("LOAD", "MIDIDEVICE", -1));
}

Settings &Settings::instance()
{
    static Settings settings;
    return settings;
}
