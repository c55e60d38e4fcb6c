/*
 * Runs StartUp against a TempAppHome whose data folder holds one seed file and an English
 * catalogue, and checks what is copied into the program folder, which language and settings end up
 * in force, and whether the language dialog is shown. The dialog callback counts its calls and
 * then either confirms a LanguageChoice or returns at once, which acts as Cancel.
 */
#include "core/StartUp.h"
#include "core/LanguageChoice.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "platform/AppFolder.h"
#include "platform/messages/MessageCatalogue.h"
#include "support/FakeMessageBoxes.h"
#include "support/TempAppHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The open result is not checked, so a missing file reads as empty bytes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeTo(const QString &path, const QByteArray &contents)
{
    // Creates the parent folder first so the open below can succeed.
    QDir().mkpath(path.left(path.lastIndexOf('/')));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contents);
}

// An empty program folder and an installed data folder with one seed and English texts.
class StartUpSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString data = m_home.useOwnDataFolder();
        writeTo(data + "seed/programs.txt", "Acoustic Grand Piano\n");
        writeTo(data + "lang/ZelMessE.txt", "1\teng\n");
    }
    // Clears the catalogue path so the next test does not read this test's texts.
    void TearDown() override { setMessageCataloguePath(QString()); }

    // Starts the program's steps with a language dialog that picks `pick` and presses OK,
    // or presses Cancel when `pick` is negative. Returns how often the dialog was shown.
    int start(Settings &settings, int pick)
    {
        int shown = 0;
        StartUp steps(settings, [&](Settings &s, IniFile &ini) {
            ++shown;
            EXPECT_TRUE(QFile::exists(m_home.appFolder() + "programs.txt"))
                << "the folder is seeded before the dialog";
            if (pick < 0)
                return;
            LanguageChoice choice(s, ini);
            choice.choose(pick);
            choice.confirm();
        });
        steps.run();
        return shown;
    }

    TempAppHome m_home;
    FakeMessageBoxes m_boxes;
};

} // namespace

TEST_F(StartUpSteps, FirstStartSeedsAsksForTheLanguageAndKeepsUserChanges)
{
    const QString before = QDir::currentPath();
    const QString programs = m_home.appFolder() + "programs.txt";

    Settings first;
    EXPECT_EQ(start(first, 0), 1);
    EXPECT_EQ(readAll(programs), QByteArray("Acoustic Grand Piano\n"));
    EXPECT_EQ(IniFile(AppFolder::settingsFile()).readInt("SETUP", "Language", -1), 0);
    EXPECT_EQ(first.CurrentLanguage, 0);
    EXPECT_EQ(GetMessageText(1), "eng");
    EXPECT_EQ(QDir::currentPath(), before);

    writeTo(programs, "My Piano\n");
    Settings second;
    // The language is now saved, so the dialog stays away and the edited programs.txt is not
    // seeded over.
    EXPECT_EQ(start(second, 0), 0);
    EXPECT_EQ(readAll(programs), QByteArray("My Piano\n"));
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_TRUE(m_boxes.shown.isEmpty());
}

TEST_F(StartUpSteps, CancelledFirstChoiceRunsInEnglishAndAsksAgainNextTime)
{
    Settings first;
    // A cancelled dialog leaves English in force and writes no settings file, so the second start
    // shows the dialog again.
    EXPECT_EQ(start(first, -1), 1);
    EXPECT_EQ(first.CurrentLanguage, 0);
    EXPECT_FALSE(QFile::exists(m_home.appFolder() + "ZELVIO.INI"));

    Settings second;
    EXPECT_EQ(start(second, -1), 1);
}

TEST_F(StartUpSteps, ChosenLanguageAndEverySettingAreInForce)
{
    m_home.writeFile("lang/ZelMessI.txt", "1\tita\n");
    // Section names are in mixed case; TimeLoad=9 is expected as TimeLoadCurrent 7 and
    // VocalistChannel=10 as 9.
    m_home.writeFile("Zelvio.ini", "[Setup]\nLanguage=1\n[OPTIONS]\nTimeLoad=9\nKaraokeRows=4\n"
                                   "[CHORUS]\nVocalistChannel=10\n");
    Settings settings;
    EXPECT_EQ(start(settings, 0), 0);
    EXPECT_EQ(settings.CurrentLanguage, 1);
    EXPECT_EQ(GetMessageText(1), "ita");
    EXPECT_EQ(settings.TimeLoadCurrent, 7);
    EXPECT_EQ(settings.KaraokeRows, 4);
    EXPECT_EQ(settings.VocalistChannel, 9);
}
