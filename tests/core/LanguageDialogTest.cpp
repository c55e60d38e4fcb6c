/*
 * Tests the language-choice dialog in a temporary program folder whose data starts with only an
 * English catalogue. Each test first adds catalogues, settings file contents or a current
 * language, then builds the dialog. The fixture's FakeMessageBoxes records every box the dialog
 * raises, so tests check the exact settings file bytes, the notices shown and CurrentLanguage
 * together. The cases cover which options are enabled, the first choice, keeping the language in
 * use, changing it, cancelling, a settings file that cannot be written, and an out-of-range
 * current language.
 */
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/frmLanguage.h"
#include "platform/messages/MessageCatalogue.h"
#include "support/FakeMessageBoxes.h"
#include "support/FileBytes.h"
#include "support/TempAppHome.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A program folder whose installed data holds only the English catalogue.
class LanguageDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The returned data path is joined straight to "lang", so it already ends with a
        // separator.
        const QString data = m_home.useOwnDataFolder();
        QDir().mkpath(data + "lang");
        QFile english(data + "lang/ZelMessE.txt");
        ASSERT_TRUE(english.open(QIODevice::WriteOnly));
        english.write("1\teng\n674\tRestart to use the new language.\n");
        english.close();
        // InitLanguages runs only after the English file exists, so the language setup it does can
        // find that catalogue.
        InitLanguages();
    }
    // Clearing the catalogue path keeps a catalogue chosen by one test, through the dialog or
    // useLanguageCatalogue, from reaching the next test.
    void TearDown() override { setMessageCataloguePath(QString()); }

    // The letter becomes part of the name ZelMess<letter>.txt. The default contents hold only
    // message 1, and that is enough for the dialog to enable that language's option.
    void addCatalogue(char letter, const QByteArray &contents = "1\tx\n")
    {
        m_home.writeFile(QStringLiteral("lang/ZelMess%1.txt").arg(letter), contents);
    }
    // writeSettings writes the same relative name into the app folder, so settingsPath and
    // writeSettings always refer to the same file.
    QString settingsPath() const { return m_home.appFolder() + "ZELVIO.INI"; }
    QString writeSettings(const QByteArray &contents)
    {
        return m_home.writeFile("ZELVIO.INI", contents);
    }

    TempAppHome m_home;
    FakeMessageBoxes m_boxes;
    Settings m_settings;
};

// Collects the indices of every enabled option among the LanguageCount radio buttons, so a test
// can compare against an exact list such as {0, 1}.
std::vector<int> enabledOptions(const frmLanguage &dialog)
{
    std::vector<int> enabled;
    for (int i = 0; i < LanguageCount; ++i) {
        if (dialog.optLanguage[i]->isEnabled())
            enabled.push_back(i);
    }
    return enabled;
}

} // namespace

TEST_F(LanguageDialog, OffersEachLanguageWhoseCatalogueIsPresent)
{
    frmLanguage onlyEnglish(m_settings.display, IniFile(settingsPath()));
    EXPECT_EQ(enabledOptions(onlyEnglish), std::vector<int>{0});

    // Adding the 'I' catalogue enables option 1. The dialog's own texts still come from the
    // English catalogue, as the title and Cancel checks show.
    addCatalogue('I');
    frmLanguage withItalian(m_settings.display, IniFile(settingsPath()));
    EXPECT_EQ(enabledOptions(withItalian), (std::vector<int>{0, 1}));
    EXPECT_EQ(withItalian.windowTitle(), "Language");
    EXPECT_EQ(withItalian.optLanguage[5]->text(), "Portuguêses");
    EXPECT_EQ(withItalian.cmdAnnulla->text(), "Cancel");
}

TEST_F(LanguageDialog, FirstChoiceIsSavedWithoutARestartNotice)
{
    addCatalogue('S');
    // With -1 no language has been chosen yet: the dialog checks option 0, and saving the first
    // choice raises no restart notice.
    m_settings.display.CurrentLanguage = -1;
    frmLanguage dialog(m_settings.display, IniFile(settingsPath()));
    dialog.show();
    EXPECT_TRUE(dialog.optLanguage[0]->isChecked());

    // Option 2 is enabled here only because the 'S' catalogue was added above.
    dialog.optLanguage[2]->click();
    dialog.cmdLanguage->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(IniFile(settingsPath()).readInt("SETUP", "Language", -1), 2);
    EXPECT_EQ(m_settings.display.CurrentLanguage, 2);
    EXPECT_TRUE(m_boxes.shown.isEmpty());
}

TEST_F(LanguageDialog, OkWithTheLanguageInUseWritesNothing)
{
    addCatalogue('I');
    // The comment line and CRLF endings in `before` make the byte comparison prove the file was
    // not rewritten at all.
    const QByteArray before = "; mine\r\n[SETUP]\r\nLanguage=1\r\n";
    writeSettings(before);
    m_settings.display.CurrentLanguage = 1;
    frmLanguage dialog(m_settings.display, IniFile(settingsPath()));
    dialog.show();
    EXPECT_TRUE(dialog.optLanguage[1]->isChecked());

    dialog.cmdLanguage->click();

    EXPECT_EQ(readAll(settingsPath()), before);
    EXPECT_EQ(m_settings.display.CurrentLanguage, 1);
    EXPECT_TRUE(m_boxes.shown.isEmpty());
}

TEST_F(LanguageDialog, NewLanguageIsSavedAndTakesEffectAtTheNextStart)
{
    // The Italian catalogue carries message 674, so the notice text shows it comes from the
    // catalogue in use (index 1), not from the one just chosen. Message 1 still reads "ita"
    // afterwards, so the live catalogue is not switched.
    addCatalogue('I', "1\tita\n674\tRiavviare il programma.\n");
    addCatalogue('D');
    // The other section and the CRLF endings must survive; only the Language value may change,
    // from 1 to 3.
    writeSettings("[SETUP]\r\nLanguage=1\r\n[OPTIONS]\r\nTimeLoad=5\r\n");
    m_settings.display.CurrentLanguage = 1;
    useLanguageCatalogue(1);
    frmLanguage dialog(m_settings.display, IniFile(settingsPath()));
    dialog.show();

    dialog.optLanguage[3]->click();
    dialog.cmdLanguage->click();

    EXPECT_EQ(readAll(settingsPath()),
              QByteArray("[SETUP]\r\nLanguage=3\r\n[OPTIONS]\r\nTimeLoad=5\r\n"));
    ASSERT_EQ(m_boxes.shown.size(), 1);
    const MessageBoxes::Box &box = m_boxes.shown[0];
    EXPECT_EQ(box.text, "Riavviare il programma.");
    EXPECT_EQ(box.title, "Zelvio");
    EXPECT_EQ(box.icon, MessageBoxes::Exclamation);
    EXPECT_EQ(box.buttons, MessageBoxes::Ok);
    EXPECT_EQ(m_settings.display.CurrentLanguage, 3);
    EXPECT_EQ(GetMessageText(1), "ita");
}

TEST_F(LanguageDialog, EscAndCancelLeaveEverythingAsItWas)
{
    addCatalogue('I');
    const QByteArray before = "[SETUP]\r\nLanguage=1\r\n";
    writeSettings(before);
    m_settings.display.CurrentLanguage = 1;
    // Both ways of closing run in turn against the same settings. Each must reject the dialog and
    // hide it, leaving the file, CurrentLanguage and the boxes untouched, even though option 0 was
    // clicked first.
    for (bool useEsc : {true, false}) {
        frmLanguage dialog(m_settings.display, IniFile(settingsPath()));
        dialog.show();
        dialog.optLanguage[0]->click();
        if (useEsc)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.cmdAnnulla->click();

        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(readAll(settingsPath()), before);
        EXPECT_EQ(m_settings.display.CurrentLanguage, 1);
        EXPECT_TRUE(m_boxes.shown.isEmpty());
    }
}

TEST_F(LanguageDialog, ChoiceThatCannotBeSavedIsReported)
{
    addCatalogue('I');
    QDir().mkpath(settingsPath()); // a folder holds the file's name
    m_settings.display.CurrentLanguage = 1;
    // With the English catalogue in use, both boxes have English texts. The write failure is
    // reported first, with the path, and the restart notice comes second. CurrentLanguage still
    // becomes 0 although saving failed.
    useLanguageCatalogue(0);
    frmLanguage dialog(m_settings.display, IniFile(settingsPath()));
    dialog.show();

    dialog.optLanguage[0]->click();
    dialog.cmdLanguage->click();

    ASSERT_EQ(m_boxes.shown.size(), 2);
    EXPECT_EQ(m_boxes.shown[0].text, "The settings file could not be written: " + settingsPath());
    EXPECT_EQ(m_boxes.shown[0].icon, MessageBoxes::Exclamation);
    EXPECT_EQ(m_boxes.shown[0].title, "Zelvio");
    EXPECT_EQ(m_boxes.shown[1].text, "Restart to use the new language.");
    EXPECT_EQ(m_settings.display.CurrentLanguage, 0);
}

TEST_F(LanguageDialog, LanguageOutsideTheTableOpensOnEnglish)
{
    // 9 is beyond the options, so the dialog checks option 0 instead.
    m_settings.display.CurrentLanguage = 9;
    frmLanguage dialog(m_settings.display, IniFile(settingsPath()));
    EXPECT_TRUE(dialog.optLanguage[0]->isChecked());
}
