#include "core/Settings.h"
#include "platform/IniFile.h"
#include "support/TempAppHome.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

Settings readFrom(const TempAppHome &home, const QByteArray &contents)
{
    Settings s;
    s.readAll(IniFile(home.writeFile("ZELVIO.INI", contents)));
    return s;
}

struct Case {
    QByteArray file;
    std::function<QVariant(const Settings &)> value;
    QVariant expected;
};

void expectCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        TempAppHome home;
        Settings s = readFrom(home, c.file);
        EXPECT_EQ(c.value(s), c.expected) << c.file.constData();
        EXPECT_EQ(readAll(home.appFolder() + "ZELVIO.INI"), c.file) << "the read changed the file";
    }
}

const QString DefaultShortCuts = "PHWFNASROIVTKMBE    -+DYG     CL   Q    0123456789";

} // namespace

TEST(Settings, MissingFileGivesEveryDefault)
{
    TempAppHome home;
    Settings s;
    s.CurrentLanguage = 5;
    s.TimeLoad = 0;
    s.readAll(IniFile(home.appFolder() + "ZELVIO.INI"));
    for (const Settings &x : {s, Settings()}) {
        EXPECT_EQ(x.CurrentLanguage, -1);
        EXPECT_EQ(x.TimeLoad, 4);
        EXPECT_EQ(x.TimeLoadCurrent, 4);
        EXPECT_EQ(x.KaraokeRows, 2);
        EXPECT_EQ(x.KaraokeFont, "Arial");
        EXPECT_EQ(x.MelodyChannel, 3);
        EXPECT_EQ(x.VocalistChannel, 15);
        EXPECT_TRUE(x.ResetStart);
        EXPECT_EQ(x.ActiveExtensions, QString(30, '*'));
        EXPECT_EQ(x.ShortCuts, DefaultShortCuts);
        EXPECT_EQ(x.TimerAccuracy, 10);
        EXPECT_TRUE(x.ChorusOn);
        EXPECT_EQ(x.KaraokeBackColor, 16777215);
        EXPECT_EQ(x.KaraokePlayColor, 255);
        EXPECT_EQ(x.ChorusProgram, 52);
        EXPECT_EQ(x.CapSave, 2);
        EXPECT_EQ(x.KaraokeDesktop, "");
        EXPECT_FALSE(x.AutoStart);
        EXPECT_FALSE(x.ExternalMCI);
    }
    EXPECT_FALSE(QFile::exists(home.appFolder() + "ZELVIO.INI"));
}

TEST(Settings, OutOfRangeNumbersAreCorrectedAndTheFileKept)
{
    expectCases({
        {"[options]\r\ntimeload=1\r\n", [](auto &s) { return s.TimeLoad; }, 2},
        {"[options]\r\ntimeload=1\r\n", [](auto &s) { return s.TimeLoadCurrent; }, 2},
        {"[OPTIONS]\nTimeLoad=9\n", [](auto &s) { return s.TimeLoadCurrent; }, 7},
        {"[OPTIONS]\nTimeLoad=5\n", [](auto &s) { return s.TimeLoad; }, 5},
        {"[OPTIONS]\nKaraokeRows=5\n", [](auto &s) { return s.KaraokeRows; }, 3},
        {"[OPTIONS]\nKaraokeRows=1\n", [](auto &s) { return s.KaraokeRows; }, 3},
        {"[OPTIONS]\nKaraokeRows=4\n", [](auto &s) { return s.KaraokeRows; }, 4},
        {"[OPTIONS]\nMelodyVolume=200\n", [](auto &s) { return s.MelodyVolume; }, 127},
        {"[OPTIONS]\nMelodyVolume=-1\n", [](auto &s) { return s.MelodyVolume; }, 127},
        {"[OPTIONS]\nMelodyVolume=0\n", [](auto &s) { return s.MelodyVolume; }, 0},
        {"[OPTIONS]\nMelodyPatch=-5\n", [](auto &s) { return s.MelodyPatch; }, 53},
        {"[OPTIONS]\nMelodyChannel=1\n", [](auto &s) { return s.MelodyChannel; }, 0},
        {"[CHORUS]\nVocalistChannel=10\n", [](auto &s) { return s.VocalistChannel; }, 9},
        {"[videocapture]\nYieldValue=0\n", [](auto &s) { return s.YieldValue; }, 2},
        {"[VideoCapture]\nYieldValue=5\n", [](auto &s) { return s.YieldValue; }, 5},
        {"[VideoCapture]\nFPSView=10\n", [](auto &s) { return s.FPSView; }, 3},
    });
}

TEST(Settings, ValuesFollowTheFileFormatRules)
{
    const QString desktop200 = QString(128, 'd') + QString(72, 'x');
    expectCases({
        {"[OPTIONS]\nSysExOut=1\n", [](auto &s) { return s.SysExOut; }, true},
        {"[OPTIONS]\nResetStart=True\n", [](auto &s) { return s.ResetStart; }, false},
        {"[OPTIONS]\nResetStart=0\n", [](auto &s) { return s.ResetStart; }, false},
        {"[CHORUS]\nOn=-1\n", [](auto &s) { return s.ChorusOn; }, true},
        {"[OPTIONS]\nTimerAccuracy=12abc\n", [](auto &s) { return s.TimerAccuracy; }, 12},
        {"[OPTIONS]\nTimerAccuracy=abc\n", [](auto &s) { return s.TimerAccuracy; }, 0},
        {"[OPTIONS]\nKaraokeFont=\n", [](auto &s) { return s.KaraokeFont; }, QString()},
        {"[OPTIONS]\nKaraokeFontSize=20\n", [](auto &s) { return s.KaraokeFont; }, "Arial"},
        {"[OPTIONS]\nActiveExtensions=*-*\n", [](auto &s) { return s.ActiveExtensions; },
         "*-*" + QString(27, '*')},
        {"[OPTIONS]\nActiveExtensions=" + QByteArray(35, '-') + "\n",
         [](auto &s) { return s.ActiveExtensions; }, QString(30, '-')},
        {"[OPTIONS]\nKaraokeDesktop=" + desktop200.toUtf8() + "\n",
         [](auto &s) { return s.KaraokeDesktop; }, QString(128, 'd')},
        {"[SETUP]\nLanguage=3\n", [](auto &s) { return s.CurrentLanguage; }, 3},
    });
}

TEST(Settings, PathKeysKeepAWholeLinuxPath)
{
    const QString longPath = "/media/songs/" + QString(400, 'p') + "/back.png";
    expectCases({
        {"[OPTIONS]\nKaraokeBackPicture=" + longPath.toUtf8() + "\n",
         [](auto &s) { return s.KaraokeBackPicture; }, longPath},
        {"[VideoCapture]\nAudioEncoder=" + longPath.toUtf8() + "\n",
         [](auto &s) { return s.AudioEncoder; }, longPath},
        {"[VideoCapture]\nAudioEncoder=" + QByteArray(5000, 'e') + "\n",
         [](auto &s) { return s.AudioEncoder; }, QString(4096, 'e')},
        {"[VideoCapture]\nAudioEncoderParam=" + QByteArray(300, 'a') + "\n",
         [](auto &s) { return s.AudioEncoderParam; }, QString(255, 'a')},
    });
}

TEST(Settings, ShortCutsFromOlderFilesAreMigrated)
{
    auto shortCuts = [](auto &s) { return s.ShortCuts; };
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
        {"[OPTIONS]\nShortCuts=" + DefaultShortCuts.toUtf8() + "\n", shortCuts, DefaultShortCuts},
    });
}

TEST(Settings, EachGroupReadsOnlyItsOwnKeys)
{
    TempAppHome home;
    IniFile ini(home.writeFile("ZELVIO.INI", "[SETUP]\nLanguage=2\n[OPTIONS]\nCallBack=-1\n"
                                             "KaraokeRows=4\nTimeLoad=6\nAutoStart=-1\n"
                                             "ExternalMCI=-1\n[VideoCapture]\nMaxTime=9\n"));
    Settings s;
    s.AutoStart = true;
    s.ExternalMCI = true;

    s.readSetupAndEngine(ini);
    EXPECT_EQ(s.CurrentLanguage, 2);
    EXPECT_TRUE(s.CallBack);
    EXPECT_EQ(s.KaraokeRows, 2);
    EXPECT_EQ(s.TimeLoad, 4);

    s.readDisplay(ini);
    EXPECT_EQ(s.KaraokeRows, 4);
    EXPECT_EQ(s.TimeLoad, 4);

    s.readPlayerMixerAndCapture(ini);
    EXPECT_EQ(s.TimeLoad, 6);
    EXPECT_EQ(s.TimeLoadCurrent, 6);
    EXPECT_EQ(s.MaxTime, 9);
    EXPECT_FALSE(s.AutoStart);
    EXPECT_FALSE(s.ExternalMCI);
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
    for (const auto &c : cases) {
        TempAppHome home;
        EXPECT_EQ(Settings::registryUpdateRequested(IniFile(home.writeFile("ZELVIO.INI", c.file))),
                  c.requested)
            << c.file.constData();
    }
}
