/*
 * Tests the query builder: the pure rules that turn a choice of conditions and order terms into
 * query text, and the frmSelect window that builds that text from its controls, lets it be edited
 * freely, applies it to the grid or saves it as a named query. The fixture inserts five known
 * songs and points the library at the default source, so each test can read the grid's names to
 * see which statement was applied. Fake dialogs and a fake beeper record prompts, answers and
 * beeps. Message boxes are checked by text, buttons and icon.
 */
#include "DbToolsFixture.h"

#include "dbtools/DbEngine.h"
#include "dbtools/select/SelectBuilder.h"
#include "dbtools/select/StatementRule.h"
#include "dbtools/select/frmSelect.h"
#include "library/FakeLibraryDialogs.h"
#include "library/SongFields.h"
#include "support/FakeBeeper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace SelectBuilder;

namespace {

// The text fillExample produces; each condition value is followed by two spaces before the next
// keyword.
const char *const Example = "[All Songs] Where Name Like 'A*'  And Codes = 'K'  Order by Name "
                            "Asc, Author Desc;";

} // namespace

// A condition row counts only when both its field and its value are set: the first case has no
// field in row 0 and no value in row 1, so no Where is written.
TEST(SelectBuilderRules, ConditionsCountOnlyWithAFieldAndAValue)
{
    struct Case {
        Condition row0, row1;
        bool joinWithAnd;
        QString expected;
    };
    const Case cases[] = {
        {{"", "Like", "A*"}, {"Codes", "=", ""}, true, "[All Songs];"},
        {{}, {"Codes", "=", "K"}, true, "[All Songs] Where Codes = 'K' ;"},
        {{"Name", "Like", "A*"},
         {"Codes", "<>", "K"},
         false,
         "[All Songs] Where Name Like 'A*'  Or Codes <> 'K' ;"},
        {{"Name", "Like", "A*"},
         {"Codes", "=", "K"},
         true,
         "[All Songs] Where Name Like 'A*'  And Codes = 'K' ;"},
    };
    for (const Case &c : cases) {
        Choice choice;
        choice.source = "All Songs";
        choice.rows = {c.row0, c.row1};
        choice.joinWithAnd = c.joinWithAnd;
        EXPECT_EQ(BuildSql(choice), c.expected);
    }
}

// Checking a field appends "Field Asc" in checking order and unchecking removes that field's term;
// toggling a term flips Asc and Desc.
TEST(SelectBuilderRules, OrderTermsFollowCheckingOrderAndToggleDirection)
{
    QStringList terms;
    for (const char *field : {"Name", "Codes", "Quality"})
        OrderFieldChanged(terms, field, true);
    OrderFieldChanged(terms, "Codes", false);
    EXPECT_EQ(terms, QStringList({"Name Asc", "Quality Asc"}));
    OrderFieldChanged(terms, "Author", false);
    EXPECT_EQ(terms.size(), 2) << "unchecking a field without a term removes nothing";

    EXPECT_EQ(ToggledOrderTerm("Name Asc"), "Name Desc");
    EXPECT_EQ(ToggledOrderTerm(ToggledOrderTerm("Name Asc")), "Name Asc");
}

// Only the songs table, matched in any letter case, gets the built select clause; any other
// source, even one whose name begins with All Songs, gets SELECT *.
TEST(SelectBuilderRules, StatementOfTheText)
{
    const QString s = BuildSelectClause();
    struct Case {
        QString text, statement;
    };
    const Case cases[] = {
        {"[All Songs];", s + " FROM [All Songs];"},
        {"[all songs] Order by Name Asc;", s + " FROM [all songs] Order by Name Asc;"},
        {"[All Songs Old];", "SELECT * FROM [All Songs Old];"},
        {"[Hits];", "SELECT * FROM [Hits];"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StatementFromText(c.text, s), c.statement) << c.text.toStdString();
}

class QueryBuilder : public DbToolsFixture {
protected:
    void SetUp() override
    {
        DbToolsFixture::SetUp();
        auto db = connect();
        // Names beginning with A are Apple and Always, code K marks Apple, blue and Cold, and
        // authors containing "band" are Garage band and Big Band; the tests' expected grids follow
        // from these.
        const char *songs[][3] = {
            {"Apple", "Garage band", "K"}, {"blue", "Solo", "K"},   {"Bright", "Big Band", ""},
            {"Cold", "Someone", "K"},      {"Always", "Other", ""},
        };
        int i = 0;
        for (auto &s : songs)
            EXPECT_FALSE(db->exec("INSERT INTO [All Songs] (Name, Author, Codes, MidiFile) "
                                  "VALUES (?, ?, ?, ?)",
                                  {s[0], s[1], s[2], QStringLiteral("/s/%1.kar").arg(i++)}));
        sharedState().library.CurrentSQL = DefaultRecordSource();
        ASSERT_FALSE(library.setRecordSource(sharedState().library.CurrentSQL));
        // The counter is zeroed after the fixture's own setRecordSource so tests count only what
        // the window does.
        library.sourcesSet = 0;
    }

    std::unique_ptr<frmSelect> openWindow()
    {
        auto w = std::make_unique<frmSelect>(library, dialogs);
        w->Form_Load();
        // The window is shown so visibility can be checked and mouse clicks reach its list.
        w->show();
        return w;
    }

    static void tick(QListWidget *list, const QString &field, bool checked = true)
    {
        // first() presumes the field is listed; every name passed is one of the song fields.
        list->findItems(field, Qt::MatchExactly)
            .first()
            ->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }

    // The example of the window: Name Like A*, AND, Codes = K, Name ascending, Author
    // descending.
    static void fillExample(frmSelect &w)
    {
        tick(w.lstWhere[0], "Name");
        w.txtWhere[0]->setText("A*");
        tick(w.lstWhere[1], "Codes");
        // Button 8 picks the = operator for row 1, matching "Codes = 'K'" in Example; the default
        // would be Like.
        w.optWhere[8]->click();
        w.txtWhere[1]->setText("K");
        // OptANDOR[0] joins with And; the window starts with OptANDOR[1], Or, checked.
        w.OptANDOR[0]->click();
        tick(w.lstOrder, "Name");
        tick(w.lstOrder, "Author");
        // Clicking the second order term, "Author Asc", toggles it to Desc.
        QListWidgetItem *author = w.lstOrderAD->item(1);
        QTest::mouseClick(w.lstOrderAD->viewport(), Qt::LeftButton, {},
                          w.lstOrderAD->visualItemRect(author).center());
    }

    // The Name column is found by its name, and the names are sorted case-sensitively, so "Bright"
    // comes before "blue".
    QStringList gridNames()
    {
        SongTableModel &model = library.data1.model();
        int name = -1;
        for (int c = 0; c < model.columnCount(); ++c)
            if (model.columnName(c) == "Name")
                name = c;
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.index(r, name).data().toString();
        out.sort();
        return out;
    }

    void freeEdit(frmSelect &w, const QString &text)
    {
        // Clicking the box switches to free edit before the text is replaced.
        w.chkSQL->click();
        w.lblSql->setPlainText(text);
    }

    qint64 songCount()
    {
        QVariant n;
        connect()->scalar("SELECT COUNT(*) FROM [All Songs]", {}, n);
        return n.toLongLong();
    }

    QStringList lastBoxLines() const
    {
        // Box lines are split on carriage return only.
        return boxes.shown.isEmpty() ? QStringList() : boxes.shown.last().text.split('\r');
    }

    FakeLibraryDialogs dialogs;
    FakeBeeper beeper;
};

TEST_F(QueryBuilder, TheWindowBuildsTheExampleText)
{
    auto w = openWindow();
    // The query list starts on the songs table entry and the text shows just the table.
    EXPECT_EQ(w->lstQuery->currentText(), "0=T) All Songs");
    EXPECT_EQ(w->lblSql->toPlainText(), "[All Songs];");
    EXPECT_TRUE(w->lblSql->isReadOnly());
    EXPECT_TRUE(w->OptANDOR[1]->isChecked());
    fillExample(*w);
    EXPECT_EQ(w->lblSql->toPlainText(), Example);
    EXPECT_EQ(beeper.count, 0);
}

// Checking a second field in the same row unchecks the first; with no operator chosen the
// condition uses Like.
TEST_F(QueryBuilder, ARowKeepsOneFieldAndTheOrButtonJoinsWithOr)
{
    auto w = openWindow();
    tick(w->lstWhere[0], "Name");
    tick(w->lstWhere[0], "Author");
    QStringList checked;
    for (int i = 0; i < w->lstWhere[0]->count(); ++i)
        if (w->lstWhere[0]->item(i)->checkState() == Qt::Checked)
            checked << w->lstWhere[0]->item(i)->text();
    EXPECT_EQ(checked, QStringList{"Author"});

    w->txtWhere[0]->setText("x");
    tick(w->lstWhere[1], "Codes");
    w->txtWhere[1]->setText("K");
    EXPECT_EQ(w->lblSql->toPlainText(), "[All Songs] Where Author Like 'x'  Or Codes Like 'K' ;");

    tick(w->lstOrder, "Name");
    tick(w->lstOrder, "Codes");
    tick(w->lstOrder, "Quality");
    tick(w->lstOrder, "Codes", false);
    ASSERT_EQ(w->lstOrderAD->count(), 2);
    EXPECT_EQ(w->lstOrderAD->item(0)->text(), "Name Asc");
    EXPECT_EQ(w->lstOrderAD->item(1)->text(), "Quality Asc");
}

TEST_F(QueryBuilder, QuotesInAValueAreRemovedWithOneBeepEach)
{
    auto w = openWindow();
    tick(w->lstWhere[0], "Name");
    w->txtWhere[0]->setFocus();
    QTest::keyClicks(w->txtWhere[0], "O'Brien");
    // Each typed quote is dropped with one beep.
    EXPECT_EQ(w->txtWhere[0]->text(), "OBrien");
    EXPECT_EQ(beeper.count, 1);

    w->txtWhere[0]->clear();
    // Inserting text acts as a paste: both quotes are removed and each beeps, taking the count
    // from 1 to 3.
    w->txtWhere[0]->insert("a'b'c"); // a paste
    EXPECT_EQ(w->txtWhere[0]->text(), "abc");
    EXPECT_EQ(beeper.count, 3);
    EXPECT_EQ(w->lblSql->toPlainText(), "[All Songs] Where Name Like 'abc' ;");
}

TEST_F(QueryBuilder, FreeEditKeepsTheTextUntilTheBoxIsUnchecked)
{
    auto w = openWindow();
    freeEdit(*w, "[All Songs] WHERE 1;");
    EXPECT_FALSE(w->lblSql->isReadOnly());
    // In free edit the text box takes the editable background of the other lists.
    EXPECT_EQ(w->lblSql->palette().color(QPalette::Base),
              w->lstOrder->palette().color(QPalette::Base));
    // While free edit is on, changing a control beeps and leaves the typed text alone; two changes
    // give two beeps.
    tick(w->lstOrder, "Name");
    w->OptANDOR[0]->click();
    EXPECT_EQ(beeper.count, 2);
    EXPECT_EQ(w->lblSql->toPlainText(), "[All Songs] WHERE 1;");
    w->chkSQL->click();
    EXPECT_TRUE(w->lblSql->isReadOnly());
    // Unchecking rebuilds the text from the controls, including the Name order ticked during free
    // edit.
    EXPECT_EQ(w->lblSql->toPlainText(), "[All Songs] Order by Name Asc;");
}

TEST_F(QueryBuilder, ApplyShowsTheRowsAndCancelPutsTheSourceBack)
{
    auto w = openWindow();
    tick(w->lstWhere[0], "Name");
    w->txtWhere[0]->setText("B*");
    w->cmdApplica->click();
    // "B*" matches both "Bright" and "blue", so the pattern ignores letter case.
    EXPECT_EQ(gridNames(), QStringList({"Bright", "blue"}));
    EXPECT_EQ(library.captions, 1);
    EXPECT_TRUE(w->isVisible());
    // Apply changes only the grid and its caption, not the stored current source, and keeps the
    // window open.
    EXPECT_EQ(sharedState().library.CurrentSQL, DefaultRecordSource());

    w->txtWhere[0]->setText("C*");
    w->cmdApplica->click();
    EXPECT_EQ(gridNames(), QStringList{"Cold"});
    w->cmdAnnulla->click();
    EXPECT_FALSE(w->isVisible());
    // Cancel after an Apply puts the grid back on the current source and refills the query list
    // once.
    EXPECT_EQ(library.data1.recordSource(), sharedState().library.CurrentSQL);
    EXPECT_EQ(gridNames().size(), 5);
    EXPECT_EQ(library.queryListRefills, 1);
}

TEST_F(QueryBuilder, CancelWithoutApplyRefreshesNothingAndOkAppliesAndCloses)
{
    {
        auto w = openWindow();
        w->cmdAnnulla->click();
        // Without an Apply, Cancel sets no source and changes no caption.
        EXPECT_EQ(library.sourcesSet, 0);
        EXPECT_EQ(library.captions, 0);
    }
    auto w = openWindow();
    tick(w->lstWhere[0], "Codes");
    w->txtWhere[0]->setText("K");
    w->cmdOK->click();
    EXPECT_FALSE(w->isVisible());
    // OK applies the statement and closes, but like Apply it leaves the stored current source as
    // it was.
    EXPECT_EQ(gridNames(), QStringList({"Apple", "Cold", "blue"}));
    EXPECT_EQ(sharedState().library.CurrentSQL, DefaultRecordSource());
}

TEST_F(QueryBuilder, TypedSqlCanOnlyRead)
{
    auto w = openWindow();
    const QString attached = home.root() + "/x.db";
    // Each text carries a second statement, one writing and one attaching a file.
    const QString refused[] = {
        "[All Songs]; DELETE FROM [All Songs];",
        "[All Songs] WHERE 0; ATTACH DATABASE '" + attached + "' AS x",
    };
    for (const QString &text : refused) {
        boxes.shown.clear();
        freeEdit(*w, text);
        w->cmdApplica->click();
        const QStringList lines = lastBoxLines();
        ASSERT_EQ(lines.size(), 2) << text.toStdString();
        EXPECT_EQ(lines[0], "Error on SQL:");
        // The second line is the error number 3129, a space and a message.
        EXPECT_TRUE(lines[1].startsWith("3129 ") && lines[1].size() > 5);
        EXPECT_EQ(boxes.shown.last().icon, MessageBoxes::Exclamation);
        EXPECT_TRUE(w->isVisible());
        // Nothing ran: the five songs remain and no attached file was created.
        EXPECT_EQ(songCount(), 5);
        EXPECT_FALSE(QFile::exists(attached));
        // Free edit is switched off so the next pass can switch it on again.
        w->chkSQL->click();
    }
    freeEdit(*w, "[All Songs] WHERE Author Like '*band*';");
    w->cmdApplica->click();
    // A read-only free text is applied; "*band*" matches both authors in any case.
    EXPECT_EQ(gridNames(), QStringList({"Apple", "Bright"}));
}

TEST_F(QueryBuilder, SaveAsQueryStoresAppliesAndAsksBeforeReplacing)
{
    auto w = openWindow();
    fillExample(*w);
    // The stored statement is the select clause joined to the example text.
    const QString statement = BuildSelectClause() + " FROM " + Example;
    dialogs.inputAnswers = {QString("Hits")};
    w->cmdSaveSQL->click();
    EXPECT_EQ(dialogs.inputs.last().prompt, "Please input Query name:");
    // Saving also applies: the window closes and both the current source and the grid use the
    // statement.
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(sharedState().library.CurrentSQL, statement);
    EXPECT_EQ(library.data1.recordSource(), statement);
    EXPECT_EQ(gridNames(), QStringList{"Apple"});
    {
        SongDb db(connect());
        QString stored;
        ASSERT_FALSE(QueryDefs(db).SQL("Hits", stored));
        EXPECT_EQ(stored, statement);
        ResultTable rows;
        // The saved query can itself be read by name, returning the one song that matches.
        ASSERT_FALSE(db.connection().query("SELECT Name FROM [Hits]", {}, rows));
        EXPECT_EQ(rows.rowCount(), 1);
    }

    // Saving again under another letter case: No keeps the stored query and still applies.
    const QString stored = statement;
    // Saving under "hits" asks before replacing, with No as default; with either answer the window
    // closes and the new statement is applied, but only Yes replaces the stored text.
    for (MessageBoxes::Answer answer : {MessageBoxes::No, MessageBoxes::Yes}) {
        auto again = openWindow();
        // The saved query is listed last in the query list.
        EXPECT_TRUE(again->lstQuery->itemText(again->lstQuery->count() - 1).endsWith("=Q) Hits"));
        tick(again->lstWhere[0], "Name");
        again->txtWhere[0]->setText("C*");
        dialogs.inputAnswers = {QString("hits")};
        boxes.answers = {answer};
        again->cmdSaveSQL->click();
        ASSERT_EQ(boxes.shown.size(), 1);
        const MessageBoxes::Box &box = boxes.shown.takeFirst();
        EXPECT_EQ(box.text, "Query: 'hits' already exists !\r\nDo you want update ?");
        EXPECT_EQ(box.buttons, MessageBoxes::YesNo);
        EXPECT_EQ(box.defaultButton, MessageBoxes::No);
        EXPECT_FALSE(again->isVisible());
        EXPECT_EQ(gridNames(), QStringList{"Cold"});
        SongDb songs(connect());
        QString now;
        ASSERT_FALSE(QueryDefs(songs).SQL("Hits", now));
        if (answer == MessageBoxes::No)
            EXPECT_EQ(now, stored);
        else
            EXPECT_EQ(now, library.data1.recordSource());
    }

    auto last = openWindow();
    // An empty name stores nothing, shows no box and leaves the window open.
    dialogs.inputAnswers = {QString()};
    last->cmdSaveSQL->click();
    EXPECT_TRUE(last->isVisible());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(QueryBuilder, RefusedNamesAndStatementsStoreNothing)
{
    // Counts views in the database plus rows of the side table, so any trace of a stored query
    // shows as a nonzero total.
    auto queryRows = [this] { // views and side rows
        QVariant views, rows;
        connect()->scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'view'", {}, views);
        connect()->scalar("SELECT COUNT(*) FROM MSysZelQueries", {}, rows);
        return views.toInt() + rows.toInt();
    };
    struct Case {
        QString name, text;
        int number; // 0: any
    };
    // A name holding a statement is refused with 3125, a text with a second statement with 3129,
    // and the songs table's own name with any number even when the box is answered Yes.
    const Case cases[] = {
        {"a]; DROP TABLE [All Songs]; --", "", 3125},
        {"Typed", "[All Songs]; DELETE FROM [All Songs];", 3129},
        {"All Songs", "", 0}, // a table's name: Yes cannot replace a table
    };
    for (const Case &c : cases) {
        auto w = openWindow();
        if (!c.text.isEmpty())
            freeEdit(*w, c.text);
        dialogs.inputAnswers = {c.name};
        boxes.shown.clear();
        boxes.answers = {MessageBoxes::Yes};
        w->cmdSaveSQL->click();
        // Here the box lines are split on carriage return and line feed together.
        const QStringList lines = boxes.shown.last().text.split("\r\n");
        ASSERT_EQ(lines.size(), 2) << c.name.toStdString();
        EXPECT_EQ(lines[0], "Error on Create Query:");
        if (c.number)
            EXPECT_TRUE(lines[1].startsWith(QString::number(c.number) + " "))
                << lines[1].toStdString();
        // After every refusal the window stays open, all five songs remain and no query, view or
        // saved entry exists.
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(songCount(), 5);
        EXPECT_EQ(queryRows(), 0);
        EXPECT_TRUE(SongDb(connect()).savedQueries().isEmpty());
    }
}
