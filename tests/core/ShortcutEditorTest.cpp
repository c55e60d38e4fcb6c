/*
 * Drives the shortcut editor dialog with real key clicks and checks what it shows, refuses and
 * stores. The fixture writes a small message catalogue and a settings file whose ShortCuts entry
 * is DefaultShortCuts before it builds the editor, because the editor reads its captions and keys
 * when it is constructed. Each test types into a box by index, then reads the error label, the OK
 * button's state, EditedKeys() or the table written back to ZELVIO.INI. Tests that need a fresh
 * dialog build a second one from the same display settings.
 */
#include "ShortcutFixture.h"

#include "core/shortcuteditor/frmShortcuts.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/messages/MessageCatalogue.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Box indexes (position - 1).
constexpr int PlayBox = 0;
constexpr int RewindBox = 2;
// The defaults these tests rely on: the Play box holds 'P', Rewind holds 'W', and Tempo holds 'T'.
constexpr int TempoBox = 11;
constexpr int VocalistBox = 15;
// Index 20 is one of the list-scroll boxes, which accept the signs + and -.
constexpr int ListUpBox = 20;

class ShortcutEditor : public ShortcutTest {
protected:
    ShortcutEditor()
    {
        // The catalogue must exist before AppFolder::resolve() and the editor are set up. Its
        // entry 1258 is the duplicate-key message checked in
        // AKeyThatAnEarlierPositionUsesIsRefused.
        setMessageCataloguePath(home.writeFile("lang/test.txt", catalogue));
        AppFolder::resolve();
        home.writeFile("ZELVIO.INI", "[OPTIONS]\nShortCuts=" + QByteArray(DefaultShortCuts) + "\n");
        editor = std::make_unique<frmShortcuts>(Settings::instance().display);
        editor->show();
    }
    // Clears the catalogue path so that later tests stop reading this test's file.
    ~ShortcutEditor() override { setMessageCataloguePath(QString()); }

    // Reads the table back from the settings file rather than from memory, so a test sees exactly
    // what OK wrote to disk.
    QString storedTable() const
    {
        return IniFile(AppFolder::settingsFile())
            .readString(QStringLiteral("OPTIONS"), QStringLiteral("ShortCuts"), QString());
    }
    // Types one character into a box, as the user would.
    void type(int box, char key) { QTest::keyClick(editor->txtKey(box), key); }
    // A hidden label counts as no error, so the tests compare with "" whenever the label is not
    // visible.
    QString error() const
    {
        return editor->lblError()->isVisible() ? editor->lblError()->text() : QString();
    }

    static constexpr const char *catalogue = "1258\tThis key is already used.\n"
                                             "974\tList Scroll UP\n"
                                             "983\tKey (+/-)\n"
                                             "984\tTempo (% +/-)\n";
    std::unique_ptr<frmShortcuts> editor; // after the catalogue it reads its captions from
};

TEST_F(ShortcutEditor, ALetterTypedIntoTheTempoBoxShowsInUpperCase)
{
    // The letter is upper-cased both in the box and in the keys the editor would store.
    type(TempoBox, 't');
    EXPECT_EQ(editor->txtKey(TempoBox)->text(), "T");
    EXPECT_EQ(editor->EditedKeys().at(TempoBox), 'T');
    EXPECT_EQ(error(), "");
    EXPECT_TRUE(editor->cmdOK()->isEnabled());
}

TEST_F(ShortcutEditor, AnUpDownBoxRefusesAnythingButALetter)
{
    // The Tempo box is an up/down box. Each digit or sign it refuses beeps once, shows the
    // letters-only message and leaves "T" in the box.
    for (char key : {'5', '+'}) {
        const int beeps = beeper.count;
        type(TempoBox, key);
        EXPECT_EQ(error(), "Only letter (A-Z) for Upper/Lower case Key !") << key;
        EXPECT_EQ(beeper.count, beeps + 1);
        EXPECT_EQ(editor->txtKey(TempoBox)->text(), "T") << key;
    }
    EXPECT_EQ(editor->EditedKeys().at(TempoBox), 'T');
}

TEST_F(ShortcutEditor, ADigitInAnotherBoxIsTakenThenRefusedByTheCheck)
{
    // Outside the up/down boxes a digit is accepted into the box. The check then flags it and
    // disables OK, and typing a letter clears the error again.
    type(PlayBox, '5');
    EXPECT_EQ(editor->txtKey(PlayBox)->text(), "5");
    EXPECT_EQ(error(), "Shortcut cannot be a number !");
    EXPECT_EQ(beeper.count, 1);
    EXPECT_FALSE(editor->cmdOK()->isEnabled());

    type(PlayBox, 'p');
    EXPECT_EQ(error(), "");
    EXPECT_TRUE(editor->cmdOK()->isEnabled());
}

TEST_F(ShortcutEditor, TheListScrollBoxesTakeSigns)
{
    type(ListUpBox, '-');
    EXPECT_EQ(editor->txtKey(ListUpBox)->text(), "-");
    EXPECT_EQ(error(), "");
    EXPECT_TRUE(editor->cmdOK()->isEnabled());
}

TEST_F(ShortcutEditor, AnEmptiedBoxMustBeSetAndKeepsItsKey)
{
    // End then Backspace empties the box. The box must be set again before OK is enabled, and
    // EditedKeys still holds the old 'W'.
    QTest::keyClick(editor->txtKey(RewindBox), Qt::Key_End);
    QTest::keyClick(editor->txtKey(RewindBox), Qt::Key_Backspace);
    EXPECT_EQ(editor->txtKey(RewindBox)->text(), "");
    EXPECT_EQ(error(), "Shortcut must be set !");
    EXPECT_FALSE(editor->cmdOK()->isEnabled());
    EXPECT_EQ(editor->EditedKeys().at(RewindBox), 'W');
}

TEST_F(ShortcutEditor, AKeyThatAnEarlierPositionUsesIsRefused)
{
    // 'P' already belongs to Play, an earlier position, so the key is refused and focus stays in
    // the Rewind box.
    type(RewindBox, 'P');
    EXPECT_EQ(error(), "This key is already used.");
    EXPECT_FALSE(editor->cmdOK()->isEnabled());
    EXPECT_EQ(editor->focusWidget(), editor->txtKey(RewindBox));
}

TEST_F(ShortcutEditor, TheVocalistBoxMayBeEmptiedAndOkKeepsItsLetter)
{
    // A fresh editor is built after 'E' is put into the vocalist position. That box alone may be
    // emptied without an error, and OK then stores 'E'.
    Settings::instance().display.ShortCuts.replace(VocalistBox, 1, QChar('E'));
    frmShortcuts fresh{Settings::instance().display};
    QTest::keyClick(fresh.txtKey(VocalistBox), Qt::Key_End);
    QTest::keyClick(fresh.txtKey(VocalistBox), Qt::Key_Backspace);
    EXPECT_FALSE(fresh.lblError()->isVisibleTo(&fresh));
    EXPECT_TRUE(fresh.cmdOK()->isEnabled());
    fresh.cmdOK()->click();
    EXPECT_EQ(storedTable().at(VocalistBox), 'E');
}

TEST_F(ShortcutEditor, OkRightAfterOpeningStoresTheTableUnchanged)
{
    editor->cmdOK()->click();
    // DefaultShortCuts leaves the vocalist position blank, and OK writes 'E' there even when
    // nothing was edited.
    EXPECT_EQ(storedTable(), QString::fromLatin1(DefaultShortCuts).replace(VocalistBox, 1, 'E'));
    // The file holds only the 40 key positions.
    EXPECT_EQ(storedTable().size(), 40);
    EXPECT_EQ(editor->result(), QDialog::Accepted);
}

TEST_F(ShortcutEditor, OkStoresFortyCharactersAndPutsTheNewTableInForce)
{
    type(TempoBox, 'j');
    editor->cmdOK()->click();

    QString expected = QString::fromLatin1(DefaultShortCuts).replace(VocalistBox, 1, 'E');
    expected[TempoBox] = 'J';
    EXPECT_EQ(storedTable(), expected);
    // In memory the digits 0-9 follow the 40 positions, making 50 characters, so the new table
    // takes effect without reopening the file.
    EXPECT_EQ(Settings::instance().display.ShortCuts, expected + "0123456789");

    // After OK, 'J' raises the tempo from 0 to 1, and 'T' no longer moves it.
    fakes.channels.tempoPercent = 0;
    press("J");
    EXPECT_EQ(fakes.channels.tempoPercent, 1);
    press("T");
    EXPECT_EQ(fakes.channels.tempoPercent, 1);
}

TEST_F(ShortcutEditor, EscapeAndCancelChangeNeitherTheFileNorTheTable)
{
    const QString before = Settings::instance().display.ShortCuts;
    type(TempoBox, 'j');
    QTest::keyClick(editor.get(), Qt::Key_Escape);
    EXPECT_EQ(editor->result(), QDialog::Rejected);

    // A second editor opened from the same settings still shows "T", so the Escape left nothing
    // behind.
    frmShortcuts again{Settings::instance().display};
    again.show();
    EXPECT_EQ(again.txtKey(TempoBox)->text(), "T");
    QTest::keyClick(again.txtKey(TempoBox), 'j');
    again.cmdAnnulla()->click();

    EXPECT_EQ(Settings::instance().display.ShortCuts, before);
    // The file still holds DefaultShortCuts as written by the fixture, without the 'E' that OK
    // would add.
    EXPECT_EQ(storedTable(), QString::fromLatin1(DefaultShortCuts));
}

TEST_F(ShortcutEditor, ASettingsFileThatCannotBeWrittenIsReportedAndTheKeysStayInForce)
{
    // A folder in the place of the settings file: nothing can replace it.
    QFile::remove(AppFolder::settingsFile());
    // A folder with the settings file's name makes the write fail.
    QDir().mkpath(AppFolder::path() + "ZELVIO.INI");
    type(TempoBox, 'j');
    editor->cmdOK()->click();

    ASSERT_EQ(boxes.shown.size(), 1);
    // The one message ends with the file's path and uses the exclamation icon. The new key is
    // already in force in memory.
    EXPECT_TRUE(boxes.shown[0].text.endsWith(AppFolder::path() + "ZELVIO.INI"))
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Exclamation);
    EXPECT_EQ(Settings::instance().display.ShortCuts.at(TempoBox), 'J');
}

TEST_F(ShortcutEditor, OnlyTheUpDownCaptionsHoldThePlusMinusMark)
{
    // Uses the real English catalogue from the data folder instead of the test one.
    setMessageCataloguePath(AppFolder::dataFolder() + "lang/ZelMessE.txt");
    frmShortcuts english{Settings::instance().display};
    for (int index : frmShortcuts::BoxIndexes) {
        // Only boxes 10, 11, 12 and 30 are up/down boxes, so only their captions contain "+/-". No
        // caption may equal "!!?!!".
        const bool upDown = index == 10 || index == 11 || index == 12 || index == 30;
        EXPECT_EQ(english.lblDescr(index)->text().contains("+/-"), upDown)
            << index << english.lblDescr(index)->text().toStdString();
        EXPECT_NE(english.lblDescr(index)->text(), "!!?!!") << index;
    }
    EXPECT_EQ(english.windowTitle(), "Shortcuts Key select");
}

} // namespace
