/*
 * Tests the association dialog frmAssociation in a temporary application home, with
 * useXdgMimeStandIn in place and message boxes captured by FakeMessageBoxes. Where a test needs
 * it, the store is first prepared with AssociateFiles. Each test then builds the dialog, sets its
 * check boxes and clicks one of its two register buttons. It checks the boxes shown, the dialog
 * result, the RegistryUpdate value in the settings file and GetAssociationState. The fixture's
 * home and boxes live for the whole test, so every file written and every message shown stays
 * inside it.
 */
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/ZelRegistry.h"
#include "core/frmAssociation.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/associations/AssociationStore.h"
#include "platform/associations/DesktopAssociations.h"
#include "support/FakeMessageBoxes.h"
#include "support/TempAppHome.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class AssociationDialog : public ::testing::Test {
protected:
    TempAppHome home;
    FakeMessageBoxes boxes;
    void SetUp() override
    {
        // The xdg-mime replacement is put in place before anything reads associations. Catalogue 0
        // is chosen so that GetMessageText here and inside the dialog read the same texts.
        home.useXdgMimeStandIn();
        InitLanguages();
        useLanguageCatalogue(0);
    }

    // Reads RegistryUpdate from the SETUP section of the settings file. The fallback "none" lets a
    // test tell an unwritten key from the written values "0" and "-1".
    QString registryUpdate()
    {
        return IniFile(AppFolder::settingsFile()).readString("SETUP", "RegistryUpdate", "none");
    }
};

} // namespace

TEST_F(AssociationDialog, ListsThePlayableTypesInTheirColoursWithTheRegisteredOnesFixed)
{
    // Registers position 1 first, so the dialog opens with a registered type.
    ASSERT_TRUE(AssociateFiles(true, "*"));
    frmAssociation dialog;
    EXPECT_EQ(dialog.size(), QSize(300, 384));
    ASSERT_EQ(dialog.chkFile.size(), 14);
    struct Case {
        int box;
        const char *caption;
        QColor colour;
    };
    const Case cases[] = {{0, "Midi sequence  (MID,MIDI)", QColor(0, 128, 128)},
                          {1, "Midi Karaoke  (KAR)", QColor(0, 128, 128)},
                          {3, "Encoded MPEG  (MP3)", QColor(128, 0, 0)},
                          {10, "MPEG Video  (MPE,MPEG)", QColor(0, 0, 128)},
                          {13, "CD Music  (CDA)", QColor(0, 128, 0)}};
    for (const Case &c : cases) {
        QCheckBox *box = dialog.chkFile[c.box];
        EXPECT_EQ(box->text(), c.caption);
        EXPECT_EQ(box->palette().color(QPalette::WindowText), c.colour) << c.caption;
    }
    // As the asserts show, the registered type's box opens partly checked and disabled, while an
    // unregistered one opens checked and enabled.
    EXPECT_EQ(dialog.chkFile[0]->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(dialog.chkFile[0]->isEnabled());
    EXPECT_EQ(dialog.chkFile[1]->checkState(), Qt::Checked);
    EXPECT_TRUE(dialog.chkFile[1]->isEnabled());
    // Clearing every enabled box leaves only the disabled boxes 0 and 2 in the mask: "* *" plus 11
    // blanks makes 14 positions. Box 2 is held because, as the message says, MID and RMI share
    // their type.
    for (QCheckBox *box : dialog.chkFile) {
        if (box->isEnabled())
            box->setCheckState(Qt::Unchecked);
    }
    EXPECT_EQ(dialog.mask(), "* *" + QString(11, ' ')) << "MID and RMI share their type";
}

TEST_F(AssociationDialog, RegisteringNothingStillMarksThePassDone)
{
    frmAssociation dialog;
    for (QCheckBox *box : dialog.chkFile)
        box->setCheckState(Qt::Unchecked);
    // With every box cleared the mask is 14 blanks, yet clicking register still writes
    // RegistryUpdate 0, shows message 609 as information and accepts the dialog.
    EXPECT_EQ(dialog.mask(), QString(14, ' '));
    dialog.cmdRegister[0]->click();
    EXPECT_EQ(registryUpdate(), "0");
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(609));
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Information);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(GetAssociationState(), QString(15, ' '));
}

TEST_F(AssociationDialog, AStoreThatCannotBeWrittenIsNamedInsteadOfSuccess)
{
    // Blocking the config home makes the store unwritable. The single box is then an exclamation
    // that names the store path, and RegistryUpdate stays unset.
    home.blockConfigHome();
    frmAssociation dialog;
    dialog.cmdRegister[0]->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Exclamation);
    EXPECT_TRUE(boxes.shown[0].text.contains(AssociationStore::storePath()))
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(registryUpdate(), "none") << "the next start tries again";
}

TEST_F(AssociationDialog, GivingBackAsksFirstThenRemovesAndRunsTheSoftPass)
{
    // Thirty '*' take over every type. The store's section names are kept as one string, so the No
    // answer can be shown to change nothing.
    ASSERT_TRUE(AssociateFiles(true, QString(30, '*')));
    const QString before = QFile::exists(AssociationStore::storePath())
                               ? IniFile(AssociationStore::storePath()).sections().join('|')
                               : QString();
    frmAssociation dialog;
    QSignalSpy finished(&dialog, &QDialog::finished);
    // cmdRegister[1] first asks with message 608 and defaults to No. Answering No leaves the
    // window open and leaves the setting and the store as they were.
    boxes.next = MessageBoxes::No;
    dialog.cmdRegister[1]->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(608));
    EXPECT_EQ(boxes.shown[0].defaultButton, MessageBoxes::No);
    EXPECT_EQ(finished.size(), 0) << "the window stays";
    EXPECT_EQ(registryUpdate(), "none");
    EXPECT_EQ(IniFile(AssociationStore::storePath()).sections().join('|'), before);

    // Answering Yes closes the dialog, writes -1 and shows no second message. It gives .MID back
    // to other.desktop, which keeps the playzelvio verb from the soft pass that follows.
    boxes.next = MessageBoxes::Yes;
    dialog.cmdRegister[1]->click();
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(registryUpdate(), "-1");
    EXPECT_EQ(boxes.shown.size(), 2) << "no closing message";
    DesktopAssociations desktop;
    AssociationStore store(desktop, {});
    EXPECT_EQ(store.GetKeyValue(".MID", ""), "other.desktop") << "given back";
    EXPECT_EQ(store.GetKeyValue("other.desktop\\Shell\\playzelvio", ""), "&Play in Zelvio");
    // KAR, MP3, WAV, WMA and the video and CD types had no program; AU and SND name a
    // missing one.
    EXPECT_EQ(GetAssociationState(), " * ***  ****** ") << "the soft pass took the unclaimed";
}

TEST_F(AssociationDialog, EscWritesNothingAndReopeningShowsTheStateAnew)
{
    {
        frmAssociation dialog;
        dialog.show();
        // Escape rejects the dialog, so no register step runs: no setting, no store file, no box.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(registryUpdate(), "none");
    EXPECT_FALSE(QFile::exists(AssociationStore::storePath()));
    EXPECT_TRUE(boxes.shown.isEmpty());

    // Registering position 2 alone swaps the two boxes: box 1 now opens partly checked, and box 0,
    // no longer registered, opens checked.
    ASSERT_TRUE(AssociateFiles(true, " *"));
    frmAssociation again;
    EXPECT_EQ(again.chkFile[1]->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(again.chkFile[0]->checkState(), Qt::Checked);
}
