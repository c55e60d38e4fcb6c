/*
 * Tests the quick-search window and the SQL statement it builds. SetUp puts five songs into [All
 * Songs]. The tests then build statements with BuildQuickSearchSql, drive frmQuickSelect's text
 * box and five check boxes, and read the rows that come back through the library grid's model. The
 * remembered search is reset before each test, because the window reads it when it opens and
 * writes it on OK. The last test wires frmMain to the library and tools windows through
 * neighbours() and answers the modal window from a timer.
 */
#include "DbToolsFixture.h"

#include "core/Settings.h"
#include "core/mainwindow/frmMain.h"
#include "core/neighbours/Neighbours.h"
#include "dbtools/DbToolsWindows.h"
#include "dbtools/QuickSearch.h"
#include "dbtools/frmQuickSelect.h"
#include "library/LibraryWindowServices.h"
#include "library/SongFields.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

class QuickSearch : public DbToolsFixture {
protected:
    void SetUp() override
    {
        DbToolsFixture::SetUp();
        // The window opens with the remembered choice, so without this reset one test's search
        // would become the next test's starting state.
        RememberedSearch() = QuickSearchChoice();
        auto db = connect();
        // The rows differ in case ('N' against 'n'), in the field that matches (Blue matches only
        // through its author), and in whether Codes contains K: the third row has an empty Codes.
        const char *songs[][3] = {
            {"Rock 'n' Roll Baby", "Someone", "K"}, {"Blue", "The rock 'N' roll band", "xk"},
            {"Rock 'n' Roll", "Other", ""},         {"Tea", "Nobody", "K"},
            {"Let It Roll", "Band", "K"},
        };
        // i numbers the MidiFile paths /s/0.kar to /s/4.kar, so each row gets its own file.
        int i = 0;
        for (auto &s : songs)
            EXPECT_FALSE(db->exec("INSERT INTO [All Songs] (Name, Author, Codes, MidiFile) "
                                  "VALUES (?, ?, ?, ?)",
                                  {s[0], s[1], s[2], QStringLiteral("/s/%1.kar").arg(i++)}));
    }

    QStringList gridNames()
    {
        QStringList out;
        const int name = library.data1.model().columnCount() > 0 ? 1 : 0;
        for (int r = 0; r < library.data1.model().rowCount(); ++r)
            out << library.data1.model().index(r, name).data().toString();
        // Sorting makes the comparisons independent of the order in which the query returns rows.
        out.sort();
        return out;
    }
};

TEST_F(QuickSearch, StatementQuotesTheTextAndFindsMatchesInAnyCase)
{
    QuickSearchChoice choice;
    choice.text = "Rock 'n' Roll";
    // Boxes 0 and 1 search Name and Author, and box 4 adds the Codes filter, as the expected
    // statement shows. "Rock 'n' Roll" drops out on its empty Codes, and Blue comes in through its
    // author, in another case, and its code "xk".
    choice.boxes = {1, 1, 0, 0, 1};
    const QString sql = BuildQuickSearchSql(BuildSelectClause(), choice);
    EXPECT_EQ(sql, BuildSelectClause() +
                       " FROM [ALL SONGS] Where ([Name] Like '*Rock ''n'' Roll*' OR [Author] "
                       "Like '*Rock ''n'' Roll*') AND [Codes] Like '*K*'");
    ASSERT_FALSE(library.setRecordSource(sql));
    EXPECT_EQ(gridNames(), QStringList({"Blue", "Rock 'n' Roll Baby"}));

    // With the Codes box off, the statement ends at the closing parenthesis and a blank, with no
    // AND clause.
    choice.boxes[4] = 0;
    EXPECT_TRUE(BuildQuickSearchSql(BuildSelectClause(), choice).endsWith(") "));
}

TEST_F(QuickSearch, OkNeedsATextAndAFieldAndAStarIsTheUsersPattern)
{
    frmQuickSelect w(library, BuildSelectClause());
    // The boxes as a fresh window opens them: every one is checked except index 3.
    const bool initial[] = {true, true, true, false, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.chkFind[i]->isChecked(), initial[i]) << i;
    EXPECT_FALSE(w.cmdOK->isEnabled());
    w.txtFind->setText("   ");
    EXPECT_FALSE(w.cmdOK->isEnabled());
    w.txtFind->setText("*Roll");
    EXPECT_TRUE(w.cmdOK->isEnabled());
    for (int i = 0; i < 4; ++i)
        w.chkFind[i]->setChecked(false);
    // After unchecking 0 to 3, only box 4 is left, and it names no searchable field.
    EXPECT_FALSE(w.cmdOK->isEnabled()) << "the karaoke box alone";
    w.chkFind[0]->setChecked(true);
    w.chkFind[4]->setChecked(false);
    w.cmdOK_Click();
    // "Rock 'n' Roll Baby" is missing, so a text that holds a star is used as the whole pattern:
    // it matches names that end in Roll.
    EXPECT_EQ(gridNames(), QStringList({"Let It Roll", "Rock 'n' Roll"}));
    EXPECT_TRUE(library.dbView);
    EXPECT_EQ(library.captions, 1);
}

TEST_F(QuickSearch, TheNextOpeningShowsTheLastSearch)
{
    {
        frmQuickSelect w(library, BuildSelectClause());
        // The blanks around the text are kept: the next opening shows the text exactly as it was
        // typed.
        w.txtFind->setText("  Rock ");
        w.chkFind[0]->setChecked(false);
        w.chkFind[2]->setChecked(false);
        w.cmdOK_Click();
    }
    frmQuickSelect w(library, BuildSelectClause());
    EXPECT_EQ(w.txtFind->text(), "  Rock ");
    EXPECT_EQ(w.txtFind->selectedText(), "  Rock ");
    const bool expected[] = {false, true, false, false, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.chkFind[i]->isChecked(), expected[i]) << i;
}

TEST_F(QuickSearch, ABadPatternIsReportedAndTheWindowStillCloses)
{
    frmQuickSelect w(library, BuildSelectClause());
    // An unclosed bracket makes the Like pattern fail in the database. The search is still
    // remembered, and the grid is reset once with no caption set.
    w.txtFind->setText("[a");
    w.cmdOK_Click();
    ASSERT_EQ(boxes.shown.size(), 1);
    // The fixed text, CR, the error's number, a blank and its description.
    static const QRegularExpression shape("^Error on SQL:\r[1-9][0-9]* \\S.*$");
    EXPECT_TRUE(shape.match(boxes.shown[0].text).hasMatch()) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Exclamation);
    EXPECT_EQ(RememberedSearch().text, "[a");
    EXPECT_EQ(library.gridResets, 1);
    EXPECT_EQ(library.captions, 0);
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(QuickSearch, TheSongPopupItemOpensTheWindowOverTheLibrary)
{
    // The lyric-check callback returns an empty result. Registering both windows in neighbours()
    // lets the menu item reach them.
    LibraryWindowServices libraryWindow{Settings::instance().display};
    DbToolsWindows tools(library, Settings::instance().display,
                         [](const QString &, bool, bool) { return LyricCheckResult(); });
    neighbours().library = &libraryWindow;
    neighbours().dbtools = &tools;
    frmMain frame;

    // The window is modal: answer it from the event loop it runs.
    int opened = 0;
    // The timer fires inside the event loop that the modal window runs. So the window is the
    // active modal widget there, and opened counts real openings.
    auto answer = [&] {
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<frmQuickSelect *>(QApplication::activeModalWidget());
            if (!w)
                return;
            ++opened;
            w->txtFind->setText("tea");
            w->cmdOK->click();
        });
    };
    answer();
    // Item 6 of the mnupData popup. The lowercase "tea" still finds "Tea".
    frame.menuItem("mnupData", 6)->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(gridNames(), QStringList({"Tea"}));

    // Without a database there is nothing to search.
    sharedState().library.DatabaseName.clear();
    answer();
    frame.mnupData_Click(6);
    // With no database name the window never opens. processEvents lets the queued timer run, find
    // no modal widget and return, so opened stays 1.
    QApplication::processEvents();
    EXPECT_EQ(opened, 1);
    // Resets the registry so it keeps no pointers to this test's local windows.
    neighbours() = Neighbours();
}
