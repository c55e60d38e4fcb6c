/*
 * Tests Settings against ZELVIO.INI files written into a temporary home: readAll fills every group
 * from an IniFile, values() gives a comparable copy, and each group's writeTo puts its keys back.
 * The cases cover defaults for a missing file, correction of out-of-range numbers, the file's
 * number and text rules, length limits, migration of older shortcut tables, which keys each
 * partial read takes, the RegistryUpdate check and a write-then-read round trip. expectCases also
 * checks that reading leaves the file's bytes unchanged.
 */
#include "core/Settings.h"
#include "platform/IniFile.h"
#include "support/FileBytes.h"
#include "support/TempAppHome.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Reads into a fresh Settings, so only the file and the defaults decide the result.
SettingsValues readFrom(const TempAppHome &home, const QByteArray &contents)
{
    Settings s;
    s.readAll(IniFile(home.writeFile("ZELVIO.INI", contents)));
    return s.values();
}

struct Case {
    QByteArray file;
    std::function<QVariant(const SettingsValues &)> value;
    QVariant expected;
};

void expectCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        TempAppHome home;
        const SettingsValues s = readFrom(home, c.file);
        EXPECT_EQ(c.value(s), c.expected) << c.file.constData();
        EXPECT_EQ(readAll(home.appFolder() + "ZELVIO.INI"), c.file) << "the read changed the file";
    }
}

// The default shortcut table, 50 characters ending in the digits 0 to 9; the migration test
// compares against it as well.
const QString SettingsDefaultShortCuts = "PHWFNASROIVTKMBE    -+DYG     CL   Q    0123456789";

} // namespace

TEST(Settings, MissingFileGivesEveryDefault)
{
    TempAppHome home;
    Settings s;
    // Two values are changed first, so the checks show that reading a missing file resets them;
    // the file must also not be created by the read.
    s.display.CurrentLanguage = 5;
    s.player.TimeLoad = 0;
    s.readAll(IniFile(home.appFolder() + "ZELVIO.INI"));
    for (const SettingsValues &x : {s.values(), Settings().values()}) {
        EXPECT_EQ(x.display.CurrentLanguage, -1);
        EXPECT_EQ(x.player.TimeLoad, 4);
        EXPECT_EQ(x.display.KaraokeRows, 2);
        EXPECT_EQ(x.display.KaraokeFont, "Arial");
        EXPECT_EQ(x.player.MelodyChannel, 3);
        EXPECT_EQ(x.player.VocalistChannel, 15);
        EXPECT_TRUE(x.player.ResetStart);
        EXPECT_EQ(x.display.ActiveExtensions, QString(30, '*'));
        EXPECT_EQ(x.display.ShortCuts, SettingsDefaultShortCuts);
        EXPECT_EQ(x.player.TimerAccuracy, 10);
        EXPECT_TRUE(x.player.ChorusOn);
        EXPECT_EQ(x.display.KaraokeBackColor, 16777215);
        EXPECT_EQ(x.display.KaraokePlayColor, 255);
        EXPECT_EQ(x.player.ChorusProgram, 52);
        EXPECT_EQ(x.capture.CapSave, 2);
        EXPECT_EQ(x.display.KaraokeDesktop, "");
        EXPECT_FALSE(x.player.AutoStart);
        EXPECT_FALSE(x.player.ExternalMCI);
    }
    EXPECT_FALSE(QFile::exists(home.appFolder() + "ZELVIO.INI"));
}

TEST(Settings, OutOfRangeNumbersAreCorrectedAndTheFileKept)
{
    // Section and key names match in any case, and CRLF lines read like LF. TimeLoad 1 becomes 2
    // and 9 becomes 7 while 5 stays; KaraokeRows 5 or 1 falls back to 3 and MelodyVolume 200 or -1
    // to 127, while 0 is kept. A file value of 1 for MelodyChannel reads as 0, and VocalistChannel
    // 10 as 9.
    expectCases({
        {"[options]\r\ntimeload=1\r\n", [](auto &s) { return s.player.TimeLoad; }, 2},
        {"[OPTIONS]\nTimeLoad=9\n", [](auto &s) { return s.player.TimeLoad; }, 7},
        {"[OPTIONS]\nTimeLoad=5\n", [](auto &s) { return s.player.TimeLoad; }, 5},
        {"[OPTIONS]\nKaraokeRows=5\n", [](auto &s) { return s.display.KaraokeRows; }, 3},
        {"[OPTIONS]\nKaraokeRows=1\n", [](auto &s) { return s.display.KaraokeRows; }, 3},
        {"[OPTIONS]\nKaraokeRows=4\n", [](auto &s) { return s.display.KaraokeRows; }, 4},
        {"[OPTIONS]\nMelodyVolume=200\n", [](auto &s) { return s.player.MelodyVolume; }, 127},
        {"[OPTIONS]\nMelodyVolume=-1\n", [](auto &s) { return s.player.MelodyVolume; }, 127},
        {"[OPTIONS]\nMelodyVolume=0\n", [](auto &s) { return s.player.MelodyVolume; }, 0},
        {"[OPTIONS]\nMelodyPatch=-5\n", [](auto &s) { return s.player.MelodyPatch; }, 53},
        {"[OPTIONS]\nMelodyChannel=1\n", [](auto &s) { return s.player.MelodyChannel; }, 0},
        {"[CHORUS]\nVocalistChannel=10\n", [](auto &s) { return s.player.VocalistChannel; }, 9},
        {"[videocapture]\nYieldValue=0\n", [](auto &s) { return s.capture.YieldValue; }, 2},
        {"[VideoCapture]\nYieldValue=5\n", [](auto &s) { return s.capture.YieldValue; }, 5},
        {"[VideoCapture]\nFPSView=10\n", [](auto &s) { return s.capture.FPSView; }, 3},
    });
}

TEST(Settings, ValuesFollowTheFileFormatRules)
{
    const QString desktop200 = QString(128, 'd') + QString(72, 'x');
    // 1 and -1 read as true, 0 and the text True as false; a number takes its leading digits, and
    // none gives 0. An empty KaraokeFont stays empty, Arial coming only when the key is missing.
    // ActiveExtensions is padded with * or cut to 30 characters, and KaraokeDesktop is cut to 128.
    expectCases({
        {"[OPTIONS]\nSysExOut=1\n", [](auto &s) { return s.player.SysExOut; }, true},
        {"[OPTIONS]\nResetStart=True\n", [](auto &s) { return s.player.ResetStart; }, false},
        {"[OPTIONS]\nResetStart=0\n", [](auto &s) { return s.player.ResetStart; }, false},
        {"[CHORUS]\nOn=-1\n", [](auto &s) { return s.player.ChorusOn; }, true},
        {"[OPTIONS]\nTimerAccuracy=12abc\n", [](auto &s) { return s.player.TimerAccuracy; }, 12},
        {"[OPTIONS]\nTimerAccuracy=abc\n", [](auto &s) { return s.player.TimerAccuracy; }, 0},
        {"[OPTIONS]\nKaraokeFont=\n", [](auto &s) { return s.display.KaraokeFont; }, QString()},
        {"[OPTIONS]\nKaraokeFontSize=20\n", [](auto &s) { return s.display.KaraokeFont; }, "Arial"},
        {"[OPTIONS]\nActiveExtensions=*-*\n", [](auto &s) { return s.display.ActiveExtensions; },
         "*-*" + QString(27, '*')},
        {"[OPTIONS]\nActiveExtensions=" + QByteArray(35, '-') + "\n",
         [](auto &s) { return s.display.ActiveExtensions; }, QString(30, '-')},
        {"[OPTIONS]\nKaraokeDesktop=" + desktop200.toUtf8() + "\n",
         [](auto &s) { return s.display.KaraokeDesktop; }, QString(128, 'd')},
        {"[SETUP]\nLanguage=3\n", [](auto &s) { return s.display.CurrentLanguage; }, 3},
    });
}

TEST(Settings, PathKeysKeepAWholeLinuxPath)
{
    const QString longPath = "/media/songs/" + QString(400, 'p') + "/back.png";
    // A path of over 400 characters is kept whole, while AudioEncoder is still cut at 4096
    // characters and AudioEncoderParam at 255.
    expectCases({
        {"[OPTIONS]\nKaraokeBackPicture=" + longPath.toUtf8() + "\n",
         [](auto &s) { return s.display.KaraokeBackPicture; }, longPath},
        {"[VideoCapture]\nAudioEncoder=" + longPath.toUtf8() + "\n",
         [](auto &s) { return s.capture.AudioEncoder; }, longPath},
        {"[VideoCapture]\nAudioEncoder=" + QByteArray(5000, 'e') + "\n",
         [](auto &s) { return s.capture.AudioEncoder; }, QString(4096, 'e')},
        {"[VideoCapture]\nAudioEncoderParam=" + QByteArray(300, 'a') + "\n",
         [](auto &s) { return s.capture.AudioEncoderParam; }, QString(255, 'a')},
    });
}

TEST(Settings, ShortCutsFromOlderFilesAreMigrated)
{
    auto shortCuts = [](auto &s) { return s.display.ShortCuts; };
    // Blanks in the repaired positions are filled and 0 to 9 appended: the 35-character table also
    // gains Q and ends at 46 characters, the 12-character one is padded to 25 and ends at 35, and
    // the user's 40-character table only gains the digits, reaching 50.
    expectCases({
        // 35 characters, blank at 10, 15, 16, 24 and 25: "Q" and the letters of later commands.
        {"[OPTIONS]\nShortCuts=PHWFNASRO VTKM      -+D       CL   \n", shortCuts,
         "PHWFNASROIVTKMBE    -+DYG     CL   Q0123456789"},
        // Shorter than 25: padded so the repaired positions exist.
        {"[OPTIONS]\nShortCuts=PHWFNASRO VT\n", shortCuts, "PHWFNASROIVT  BE       YG0123456789"},
        {"[OPTIONS]\nShortCuts=\n", shortCuts, "         I    BE       YG0123456789"},
        // The user's own letters stay; trailing blanks are part of the table.
        {"[OPTIONS]\nShortCuts=ZHWFNASROXVTKMCD    -+DUV     CL   Q    \n", shortCuts,
         "ZHWFNASROXVTKMCD    -+DUV     CL   Q    0123456789"},
        {"[OPTIONS]\nShortCuts=" + SettingsDefaultShortCuts.toUtf8() + "\n", shortCuts,
         SettingsDefaultShortCuts},
    });
}

TEST(Settings, EachGroupReadsOnlyItsOwnKeys)
{
    TempAppHome home;
    IniFile ini(home.writeFile("ZELVIO.INI", "[SETUP]\nLanguage=2\n[OPTIONS]\nCallBack=-1\n"
                                             "KaraokeRows=4\nTimeLoad=6\nAutoStart=-1\n"
                                             "ExternalMCI=-1\n[VideoCapture]\nMaxTime=9\n"));
    Settings s;
    // AutoStart and ExternalMCI are preset true and end false after the player read, although the
    // file gives -1 for both.
    s.player.AutoStart = true;
    s.player.ExternalMCI = true;

    // readSetupAndEngine takes Language and CallBack but leaves KaraokeRows and TimeLoad at their
    // defaults; readDisplay then takes only KaraokeRows, and readPlayerMixerAndCapture takes
    // TimeLoad and MaxTime.
    s.readSetupAndEngine(ini);
    EXPECT_EQ(s.display.CurrentLanguage, 2);
    EXPECT_TRUE(s.player.CallBack);
    EXPECT_EQ(s.display.KaraokeRows, 2);
    EXPECT_EQ(s.player.TimeLoad, 4);

    s.readDisplay(ini);
    EXPECT_EQ(s.display.KaraokeRows, 4);
    EXPECT_EQ(s.player.TimeLoad, 4);

    s.readPlayerMixerAndCapture(ini);
    EXPECT_EQ(s.player.TimeLoad, 6);
    EXPECT_EQ(s.capture.MaxTime, 9);
    EXPECT_FALSE(s.player.AutoStart);
    EXPECT_FALSE(s.player.ExternalMCI);
}

TEST(Settings, RegistryUpdateRunsUntilTheKeyHoldsZero)
{
    struct {
        QByteArray file;
        bool requested;
    } cases[] = {{"", true},
                 {"[SETUP]\nRegistryUpdate=-1\n", true},
                 {"[SETUP]\nRegistryUpdate=0\n", false},
                 {"[setup]\nregistryupdate=1\n", true}};
    // Only a RegistryUpdate of 0 turns the request off; a missing file, -1 and 1 all request it,
    // with section and key matched in any case.
    for (const auto &c : cases) {
        TempAppHome home;
        EXPECT_EQ(Settings::registryUpdateRequested(IniFile(home.writeFile("ZELVIO.INI", c.file))),
                  c.requested)
            << c.file.constData();
    }
}

// Each group writes its keys in the file's forms, and reads them back as they were.
TEST(Settings, EachGroupWritesWhatItReadsBack)
{
    TempAppHome home;
    Settings written;
    written.readAll(IniFile(home.writeFile(
        "ZELVIO.INI", "[SETUP]\nLanguage=3\n[OPTIONS]\nKaraokeFont=DejaVu Serif\nKaraokeRows=4\n"
                      "MelodyChannel=10\nTempoChange=-5\nRealTime=-1\nFadeOutTime=7\nProgBar=0\n"
                      "ShortCuts=ABC\n[CHORUS]\nVocalistChannel=2\n[VideoCapture]\n"
                      "DriverIndex=2\nAudioEncoder=lame\n")));
    const QString copy = home.appFolder() + "COPY.INI";
    IniFile out(copy);
    EXPECT_TRUE(written.display.writeTo(out));
    EXPECT_TRUE(written.player.writeTo(out));
    EXPECT_TRUE(written.mixer.writeTo(out));
    EXPECT_TRUE(written.capture.writeTo(out));

    // Numbers are written as plain text and booleans as -1 or 0.
    EXPECT_EQ(out.readString("OPTIONS", "MelodyChannel", {}), "10");
    EXPECT_EQ(out.readString("CHORUS", "VocalistChannel", {}), "2");
    EXPECT_EQ(out.readString("OPTIONS", "RealTime", {}), "-1");
    EXPECT_EQ(out.readString("OPTIONS", "ProgBar", {}), "0");
    // The written ShortCuts lacks the last 10 characters, the digits that reading appends, so
    // reading the copy back gives the same table.
    EXPECT_EQ(out.readString("OPTIONS", "ShortCuts", {}), written.display.ShortCuts.chopped(10));
    Settings read;
    read.readAll(out);
    EXPECT_TRUE(read.values() == written.values());
}
