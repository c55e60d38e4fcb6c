/*
 * Tests the song grid's cell rules and editing through the library window. checkCell turns typed
 * text either into the text to store or into message numbers. The grid's model applies that
 * verdict only in edit mode, which the chkUpd check box switches. The EditingRows fixture reads
 * values back from the database file, showing that an accepted edit is written and a refused one
 * is not. Message boxes are recorded in boxes and answered from it.
 */
#include "LibraryWindowFixture.h"

#include "core/neighbours/SharedState.h"
#include "library/CellRules.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

TEST(CellRules, EachFieldKeepsItsValuesAndRefusesTheRest)
{
    struct Case {
        SongField field;
        const char *typed;
        std::optional<QString> stored;
        QList<int> messages;
    };
    // Trans keeps whole numbers, trimming blanks and a leading plus, and a half goes to the even
    // number: 2.5 gives 2 and 3.5 gives 4. Text that is no number becomes 0, -12 is kept, and 13
    // is refused with 1115. Muted channels are de-duplicated and sorted, so "3 1,3" gives "1,3".
    // 17 or a semicolon brings both 1119 and 1120. ID is always refused, and Name stores free text
    // untouched.
    const Case cases[] = {
        {SongField::Trans, " 7 ", "7", {}},
        {SongField::Trans, "+5", "5", {}},
        {SongField::Trans, "2.5", "2", {}},
        {SongField::Trans, "3.5", "4", {}},
        {SongField::Trans, "abc", "0", {}},
        {SongField::Trans, "13", std::nullopt, {1115}},
        {SongField::Trans, "-12", "-12", {}},
        {SongField::Tempo, "101", std::nullopt, {1116}},
        {SongField::Tempo, "40000", std::nullopt, {1116}},
        {SongField::Vol, "-101", std::nullopt, {1117}},
        {SongField::Vol, "-100", "-100", {}},
        {SongField::Mel, "16", "16", {}},
        {SongField::Mel, "17", std::nullopt, {1118}},
        {SongField::Mel, "-1", std::nullopt, {1118}},
        {SongField::Qty, "100", "100", {}},
        {SongField::Qty, "101", std::nullopt, {1121}},
        {SongField::Muted, "3 1,3", "1,3", {}},
        {SongField::Muted, "", "", {}},
        {SongField::Muted, "17", std::nullopt, {1119, 1120}},
        {SongField::Muted, "1;2", std::nullopt, {1119, 1120}},
        {SongField::ID, "5", std::nullopt, {1114}},
        {SongField::Name, " Free text; 13 ", " Free text; 13 ", {}},
    };
    for (const Case &c : cases) {
        // Adds the typed text and the field's number to any failure, since every case runs in one
        // test.
        SCOPED_TRACE(std::string(c.typed) + " in field " + std::to_string(int(c.field)));
        const CellVerdict v = checkCell(c.field, c.typed);
        // nullopt means the text was refused and nothing is to be stored.
        EXPECT_EQ(v.text, c.stored);
        EXPECT_EQ(v.messages, c.messages);
    }
}

// The grid of the library window in edit mode.
class EditingRows : public LibraryWindowFixture {
protected:
    // Edit mode follows the chkUpd check box; called with no argument it turns edit mode on.
    void edit(bool on = true) { window().chkUpd->setChecked(on); }
    QModelIndex cell(int row, SongField field)
    {
        const auto &m = window().Data1().model();
        // Maps the field to its column through the model, because a source can place fields in
        // another order than SongField's.
        return m.index(row, m.columns()[field]);
    }
    // The stored value of a field of the song named `name`, as the file holds it.
    QVariant stored(const QString &field, const QString &name)
    {
        QVariant v;
        // Opens the file anew, so the value is what was written, not what the grid shows.
        const DbError e = open(path)->connection().scalar(
            QString("SELECT [%1] FROM [All Songs] WHERE Name = ?").arg(field), {name}, v);
        EXPECT_FALSE(e) << e.description.toStdString();
        return v;
    }
    qint64 songCount()
    {
        QVariant v;
        // The error is not checked here; a failed query leaves v null, and toLongLong() then gives
        // 0.
        open(path)->connection().scalar("SELECT COUNT(*) FROM [All Songs]", {}, v);
        return v.toLongLong();
    }
    QAbstractItemModel *model() { return grid()->model(); }
    // Ordered by ID, so row 0 is Alpha and row 1 is Moon in these tests.
    const QString source = "SELECT * FROM [All Songs] ORDER BY ID";
};

TEST_F(EditingRows, AcceptedEditsReachTheFileAndRefusedOnesShowTheirMessage)
{
    load(Songs, source);
    // Outside edit mode the cell is not editable.
    EXPECT_FALSE(model()->flags(cell(0, SongField::Trans)) & Qt::ItemIsEditable);
    edit();

    // 13 is out of range: setData fails, one exclamation box shows message 1115, and the file
    // keeps 0.
    EXPECT_FALSE(model()->setData(cell(0, SongField::Trans), "13"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(1115));
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Exclamation);
    EXPECT_EQ(stored("Transpose", "Alpha"), 0);

    // Accepted text is stored trimmed and as a number: the cell shows -7 and the file holds -7.
    EXPECT_TRUE(model()->setData(cell(0, SongField::Trans), " -7 "));
    EXPECT_EQ(cell(0, SongField::Trans).data().toString(), "-7");
    EXPECT_EQ(stored("Transpose", "Alpha"), -7);

    EXPECT_FALSE(model()->setData(cell(0, SongField::Muted), "1;2"));
    // The two messages of one refusal share one box, joined by CR LF.
    EXPECT_EQ(boxes.shown.last().text, GetMessageText(1119) + "\r\n" + GetMessageText(1120));
    // Channels are sorted as numbers with duplicates dropped: "10 2,2" gives "2,10".
    EXPECT_TRUE(model()->setData(cell(0, SongField::Muted), "10 2,2"));
    EXPECT_EQ(stored("MutedCh", "Alpha"), "2,10");

    EXPECT_FALSE(model()->setData(cell(0, SongField::ID), "99"));
    EXPECT_EQ(boxes.shown.last().text, GetMessageText(1114));

    // Another row's file: the database refuses it, the cell keeps its path.
    boxes.shown.clear();
    EXPECT_FALSE(model()->setData(cell(0, SongField::Midifile), "/s/2.kar"));
    ASSERT_EQ(boxes.shown.size(), 1);
    // The box carries the database's error text, which includes 3022; both the cell and the file
    // keep /s/1.kar.
    EXPECT_TRUE(boxes.shown[0].text.contains("3022")) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(cell(0, SongField::Midifile).data().toString(), "/s/1.kar");
    EXPECT_EQ(stored("MidiFile", "Alpha"), "/s/1.kar");
}

TEST_F(EditingRows, TypingIntoACellGoesThroughItsRule)
{
    load(Songs, source);
    frame->show();
    // Key events need an active window, so the test stops if the frame never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    edit();
    grid()->setFocus();
    grid()->setCurrentIndex(cell(1, SongField::Tempo));
    QTest::keyClick(grid(), '2'); // the first key opens the cell's editor
    // The editor opened by the key holds the focus; the test stops if that is not a line edit.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    // The editor now holds 25: the 2 of the opening key followed by this 5.
    QTest::keyClicks(editor, "5");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor's value is committed by a queued call
    EXPECT_EQ(stored("ITempo", "Moon"), 25);

    // Browse mode: nothing is edited, and Tab leaves the grid.
    edit(false);
    grid()->setCurrentIndex(cell(1, SongField::Tempo));
    // In browse mode the key opens no editor, so the file still holds 25.
    QTest::keyClicks(grid(), "7");
    EXPECT_EQ(stored("ITempo", "Moon"), 25);
    // Tab moves between cells only in edit mode, and switching edit mode back on restores it.
    EXPECT_FALSE(grid()->tabKeyNavigation());
    edit();
    EXPECT_TRUE(grid()->tabKeyNavigation());
}

TEST_F(EditingRows, TheRulesFollowTheFieldsOfAnUpgradedTable)
{
    // An old database whose song table has an older layout; the upgrade must report no error.
    path = makeOldDatabase("old.zdb");
    ASSERT_FALSE(open(path)->UpgradeSongTable());
    openWindow("SELECT * FROM [All Songs] ORDER BY ID");
    edit();
    const auto &m = window().Data1().model();
    // After the upgrade Tempo's column differs from its SongField number, so the rule has to be
    // picked by field, not by column index.
    ASSERT_NE(m.columns()[SongField::Tempo], int(SongField::Tempo)); // not in grid order

    EXPECT_FALSE(model()->setData(cell(0, SongField::Tempo), "101"));
    EXPECT_EQ(boxes.shown.last().text, GetMessageText(1116));
    EXPECT_TRUE(model()->setData(cell(0, SongField::Tempo), "50"));
    EXPECT_EQ(stored("ITempo", "Song"), 50);
    // What stands where the grid's Tempo column would be is free text here.
    const int atTempoPosition = int(SongField::Tempo);
    // Category stands at that position and has no range, so 101 is stored as text.
    ASSERT_EQ(m.fieldOf(atTempoPosition), SongField::Category);
    EXPECT_TRUE(model()->setData(model()->index(0, atTempoPosition), "101"));
    EXPECT_EQ(stored("Category", "Song").toString(), "101");
}

TEST_F(EditingRows, EditModeHintsFollowTheColumnUnderThePointer)
{
    load(Songs, source);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    auto hover = [&](SongField field) {
        const int column = window().Data1().model().columns()[field];
        // Two pixels inside the column's left edge and five below the viewport's top; the global
        // point is mapped from it for the event.
        const QPoint at(grid()->columnViewportPosition(column) + 2, 5);
        QMouseEvent move(QEvent::MouseMove, at, grid()->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the move at once, so the tooltip is already set when it returns.
        QApplication::sendEvent(grid()->viewport(), &move);
        return grid()->toolTip();
    };
    // Outside edit mode no column has a hint.
    EXPECT_EQ(hover(SongField::Tempo), "");
    edit();
    EXPECT_EQ(hover(SongField::Tempo), GetMessageText(1125));
    // Name, free text, has no hint; ID has its own message, 1123.
    EXPECT_EQ(hover(SongField::Name), "");
    EXPECT_EQ(hover(SongField::ID), GetMessageText(1123));
    edit(false);
    // Leaving edit mode clears the hint without another mouse move.
    EXPECT_EQ(grid()->toolTip(), "");
}

TEST_F(EditingRows, DeletingSelectedRowsAsksUnlessTheProgramDeletes)
{
    load(Songs, source);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    edit();
    auto pressDelete = [&](int row) {
        grid()->setFocus();
        grid()->selectRow(row);
        QTest::keyClick(grid(), Qt::Key_Delete);
    };

    // The fake box answers No: the Yes/No question with message 1122 shows, and no row goes.
    boxes.answers = {MessageBoxes::No};
    pressDelete(0);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(1122));
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Question);
    EXPECT_EQ(boxes.shown[0].buttons, MessageBoxes::YesNo);
    EXPECT_EQ(songCount(), Songs.size());

    boxes.answers = {MessageBoxes::Yes};
    // Yes deletes row 0, so Moon, the next row, becomes current.
    pressDelete(0);
    EXPECT_EQ(songCount(), Songs.size() - 1);
    EXPECT_EQ(currentName(), "Moon");

    // While RecordsDeleted is set the key deletes without asking: the box count stays 2 and one
    // more row goes.
    sharedState().library.RecordsDeleted = true;
    pressDelete(0);
    sharedState().library.RecordsDeleted = false;
    EXPECT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(songCount(), Songs.size() - 2);
}
