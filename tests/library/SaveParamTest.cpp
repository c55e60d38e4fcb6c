/*
 * Tests the dialog that stores the mixer's volume, key transpose and tempo into a song row of the
 * library grid. SetUp loads two songs ordered by ID, so grid row 0 is ID 1 and row 1 is ID 2. Each
 * test builds the dialog on a model row with a set of mixer values, then reads the stored fields
 * back from the database file. The dialog ticks only the lines whose mixer value differs from
 * neutral (volume 100, transpose 0, tempo 0). OK writes only the ticked lines, to both the file
 * and the grid's model.
 */
#include "LibraryWindowFixture.h"

#include "core/neighbours/Neighbours.h"
#include "library/frmSaveParam.h"
#include "support/ReadOnlyFile.h"
#include "support/fakes/FakeChannelMixer.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

// The dialog on a row of the library grid.
class SaveParam : public LibraryWindowFixture {
protected:
    void SetUp() override
    {
        LibraryWindowFixture::SetUp();
        // Row 1 has padded name and author and an empty transpose. Row 2 has transpose 3, which is
        // the only old value that is neither zero nor empty.
        load({{" Alpha ", " Smith ", QVariant(), "", "/s/1.kar"}, {"Moon", "R", 3, "", "/s/2.kar"}},
             "SELECT * FROM [All Songs] ORDER BY ID");
    }
    // The mixer values are volume, transpose and tempo, in that order. The volume is stored as its
    // difference from 100, so 90 becomes -10.
    std::unique_ptr<frmSaveParam> dialog(int row, frmSaveParam::MixerValues mixer)
    {
        return std::make_unique<frmSaveParam>(window().Data1().model(), row, mixer);
    }
    QStringList lines(frmSaveParam &d)
    {
        QStringList out;
        // Appending " [x]" to checked items lets one list comparison check each line's text and
        // its tick state together.
        for (int i = 0; i < d.lstParam->count(); ++i)
            out << d.lstParam->item(i)->text() +
                       (d.lstParam->item(i)->checkState() == Qt::Checked ? " [x]" : "");
        return out;
    }
    QVariantList storedRow(int id)
    {
        ResultTable t;
        // Opening the file again reads what was written to disk rather than what the window's
        // model holds.
        open(path)->connection().query(
            "SELECT IVolume, Transpose, ITempo FROM [All Songs] WHERE ID = ?", {id}, t);
        return {t.value(0, 0), t.value(0, 1), t.value(0, 2)};
    }
};

TEST_F(SaveParam, TicksWhatTheMixerChangedAndStoresOnlyThat)
{
    auto d = dialog(0, {90, 0, 0});
    EXPECT_EQ(d->txtSong->toPlainText(), "Alpha\nSmith"); // the text box keeps CR LF as one break
    // A zero or empty old value is shown as None. Only the volume differs from neutral here, so it
    // alone is ticked.
    EXPECT_EQ(lines(*d), QStringList({"Volume (Old value=None - New Value=-10) [x]",
                                      "Key transpose (Old value=None - New Value=0)",
                                      "Tempo change (Old value=None - New Value=0)"}));
    EXPECT_EQ(d->windowTitle(), GetMessageText(942));
    EXPECT_EQ(d->lblWarning->text(), GetMessageText(945));
    d->cmdOK->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // Only the ticked volume is written. Transpose keeps its empty value, and tempo keeps the
    // stored 0.
    EXPECT_EQ(storedRow(1), QVariantList({-10, QVariant(), 0}));
    // The grid model shows the new volume without a reload.
    EXPECT_EQ(window().Data1().model().fieldText(0, SongField::Vol), "-10");

    // Ticking a line by hand stores it too.
    auto d2 = dialog(1, {100, -2, 15});
    EXPECT_EQ(lines(*d2), QStringList({"Volume (Old value=None - New Value=0)",
                                       "Key transpose (Old value=3 - New Value=-2) [x]",
                                       "Tempo change (Old value=None - New Value=15) [x]"}));
    d2->lstParam->item(0)->setCheckState(Qt::Checked);
    d2->lstParam->item(2)->setCheckState(Qt::Unchecked);
    d2->cmdOK->click();
    // The volume ticked by hand stores 100 - 100 = 0. The unticked tempo keeps its old 0 rather
    // than taking 15.
    EXPECT_EQ(storedRow(2), QVariantList({0, -2, 0}));
}

TEST_F(SaveParam, NeutralMixerOrCancelChangesNothing)
{
    auto d = dialog(1, {100, 0, 0});
    EXPECT_EQ(lines(*d).filter("[x]").size(), 0);
    d->cmdOK->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // With neutral values nothing is ticked, so accepting leaves the row as loaded.
    EXPECT_EQ(storedRow(2), QVariantList({0, 3, 0}));

    auto c = dialog(1, {60, 5, 5});
    c->cmdAnnulla->click();
    EXPECT_EQ(c->result(), QDialog::Rejected);
    EXPECT_EQ(storedRow(2), QVariantList({0, 3, 0}));
}

TEST_F(SaveParam, ARefusedUpdateIsShownAndTheDialogStaysOpen)
{
    ReadOnlyFile readOnly(path);
    if (!readOnly.active())
        GTEST_SKIP() << "the file system cannot make the file read-only";
    window().Data1().close(); // opened again, now read-only
    ASSERT_FALSE(window().Data1().refresh());
    // Showing the dialog makes the later isVisible check meaningful.
    auto again = dialog(1, {90, 0, 0});
    again->show();
    again->cmdOK->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(GetMessageText(1106)))
        << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(storedRow(2), QVariantList({0, 3, 0}));
}

TEST_F(SaveParam, TheButtonOpensTheDialogOnTheCurrentRowOrBeeps)
{
    // A master volume of 110 is later stored as 10.
    fakes.channels.master = 110;
    grid()->setCurrentIndex(QModelIndex());
    window().cmdSaveMidiOut->click();
    EXPECT_EQ(beeper.count, 1);

    grid()->setCurrentIndex(window().Data1().model().index(1, 1));
    QString shown;
    // The button runs the dialog modally and blocks, so a zero-delay timer is what drives the
    // dialog from inside its own event loop.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<frmSaveParam *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        shown = d->txtSong->toPlainText();
        d->cmdOK->click();
    });
    window().cmdSaveMidiOut->click();
    EXPECT_EQ(shown, "Moon\nR");
    EXPECT_EQ(storedRow(2), QVariantList({10, 3, 0}));
}
