/*
 * Tests the name and author normaliser: the pure text cleaner, restoring a song file from its
 * backup folder, the database search for similar authors, and the frmAutName window that proposes
 * and writes an author and a name for the grid's current row. The window tests fill [All Songs],
 * point the library at it and call Form_Load by hand, then drive the buttons and read back both
 * the database and the grid model. RememberedAuthors is a shared store of past corrections; it is
 * emptied around every window test so one test's corrections cannot leak into another.
 */
#include "DbToolsFixture.h"

#include "dbtools/normaliser/AuthorSearch.h"
#include "dbtools/normaliser/NameAuthorCleaner.h"
#include "dbtools/normaliser/frmAutName.h"
#include "library/SongBackups.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

// Each case gives the stored author and name and the texts the cleaner proposes; names come back
// in sentence case, e.g. "Night Sky_K" after the author part becomes "Night sky".
TEST(NameAuthorCleaner, CleansImportedNamesTable)
{
    struct Case {
        QString author, name, authorText, nameText;
    };
    const Case cases[] = {
        {"", "01 - Blue Moon Band - Night Sky_K", "Blue Moon Band", "Night sky"},
        {"", "BlueMoon", "Blue Moon", "Blue moon"},
        {"", "Night Sky (Blue-Moon_Band)", "Blue Moon Band", "Night sky"},
        {"", "Night Sky (2)", "Night Sky", "Night sky"},
        {"", "Night Sky-MLIVE", "Night Sky", "Night sky"},
        {"", "Red Moon_Morning Star", "Red Moon", "Morning star"},
        {"", "Track2Go", "Track2 Go", "Track2 go"},
        // An author beginning with 883 keeps its edges; an author keeps trailing digits.
        {"883 -", "Song 12", "883 -", "Song"},
        {"- Band 2 -", "Song", "Band 2", "Song"},
        {"", "A1-Red Moon-Night live", "Red Moon", "Night"},
    };
    for (const Case &c : cases) {
        const NameAuthorProposal p = NameAuthorCleaner::clean(c.author, c.name);
        EXPECT_EQ(p.authorText, c.authorText) << c.name.toStdString();
        EXPECT_EQ(p.nameText, c.nameText) << c.name.toStdString();
    }
    // A run-together word yields two alternatives, the word case-folded first and the split form
    // second, in both lists.
    const NameAuthorProposal joined = NameAuthorCleaner::clean("", "BlueMoon");
    EXPECT_EQ(joined.authors, (QStringList{"Bluemoon", "Blue Moon"}));
    EXPECT_EQ(joined.names, (QStringList{"Bluemoon", "Blue moon"}));
}

TEST_F(DbToolsFixture, RestoreFromBackupOnlyOntoAFreeAbsolutePath)
{
    // The backup folder is derived from the database's name, here ending in DB_songs under the app
    // folder's Backups/Songs.
    const QString folder = BackupFolder(sharedState().library.DatabaseName);
    EXPECT_EQ(folder, home.appFolder() + "Backups/Songs/DB_songs/");
    touch("app/Backups/Songs/DB_songs/Hit.mid", "backup bytes");
    const QString path = home.root() + "/songs/Hit.mid";
    QDir().mkpath(home.root() + "/songs");

    // With the second argument false the call only reports whether a backup exists for that file
    // name and copies nothing.
    EXPECT_TRUE(RestoreSongFromBackup(path, false));
    EXPECT_FALSE(QFile::exists(path)) << "only asked whether a copy exists";
    EXPECT_FALSE(RestoreSongFromBackup(home.root() + "/songs/Other.mid", false));

    // Refused, and not offered: a relative path, a folder that is gone, a file already there.
    for (bool now : {false, true}) {
        EXPECT_FALSE(RestoreSongFromBackup("songs/Hit.mid", now));
        EXPECT_FALSE(RestoreSongFromBackup(home.root() + "/gone/Hit.mid", now));
    }
    // A refused restore creates no folder.
    EXPECT_FALSE(QDir(home.root() + "/gone").exists());
    touch("present/Hit.mid", "mine");
    // An existing file is never overwritten; its bytes are checked to be unchanged.
    EXPECT_FALSE(RestoreSongFromBackup(home.root() + "/present/Hit.mid", true));
    QFile present(home.root() + "/present/Hit.mid");
    ASSERT_TRUE(present.open(QIODevice::ReadOnly));
    EXPECT_EQ(present.readAll(), "mine");

    ASSERT_TRUE(RestoreSongFromBackup(path, true));
    QFile restored(path);
    ASSERT_TRUE(restored.open(QIODevice::ReadOnly));
    EXPECT_EQ(restored.readAll(), "backup bytes");
    // Hidden files are included in the listing so a leftover temporary copy would be counted.
    EXPECT_EQ(QDir(home.root() + "/songs").entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file left";
}

TEST_F(DbToolsFixture, AuthorSearchBindsEscapedTermsAndAddsNewAuthors)
{
    // For a three-word author the patterns are the whole author, each word alone, and the first
    // two words reversed, each wrapped in wildcards.
    EXPECT_EQ(AuthorSearch::patterns("Blue Moon Band"),
              (QStringList{"*Blue Moon Band*", "*Blue*", "*Moon*", "*Band*", "*Moon Blue*"}));
    // A two-letter author gives no patterns, so no search runs.
    EXPECT_TRUE(AuthorSearch::patterns("Ab").isEmpty()) << "no query for short authors";

    struct Case {
        QString author;
        QStringList inDatabase, added;
    };
    // Case one: an author differing only in case is not added. Case two: "?" is matched literally,
    // so "Whom Band" is not found. Case three: an apostrophe in the author still matches.
    const Case cases[] = {
        {"Blue Moon Band", {"blue moon band", "Blue Moon Band", "Red Band"}, {"Red Band"}},
        {"Who?", {"Whom Band", "Who? Band"}, {"Who? Band"}},
        {"Rock 'n' Roll", {"Rock 'n' Roll Band"}, {"Rock 'n' Roll Band"}},
    };
    for (const Case &c : cases) {
        // Each case gets a fresh database so rows from earlier cases cannot match.
        sharedState().library.DatabaseName = makeDatabase("authors.db");
        auto db = connect();
        for (const QString &a : c.inDatabase)
            db->exec("INSERT INTO [All Songs] (Author, MidiFile) VALUES (?, ?)", {a, a});
        QStringList authors{c.author};
        int added = 0;
        ASSERT_FALSE(
            AuthorSearch::run(sharedState().library.DatabaseName, c.author, authors, added));
        // run appends found authors after the entries already in the list and counts only those it
        // added.
        EXPECT_EQ(authors.mid(1), c.added) << c.author.toStdString();
        EXPECT_EQ(added, c.added.size());
    }
}

class NormaliserWindowTest : public DbToolsFixture {
protected:
    void SetUp() override
    {
        DbToolsFixture::SetUp();
        RememberedAuthors() = {};
    }
    void TearDown() override
    {
        RememberedAuthors() = {};
        DbToolsFixture::TearDown();
    }

    // The rows in the order added; the grid's current row is `row`.
    void songs(const QList<QStringList> &authorName, int row = 0)
    {
        auto db = connect();
        for (const QStringList &s : authorName)
            db->exec("INSERT INTO [All Songs] (Author, Name, MidiFile) VALUES (?, ?, ?)",
                     {s[0], s[1], s[0] + s[1]});
        // Rows are ordered by ID so grid row n is the n-th song inserted; library.row then picks
        // the current row the window reads.
        ASSERT_FALSE(library.setRecordSource("SELECT * FROM [All Songs] ORDER BY ID"));
        library.row = row;
    }
    std::unique_ptr<frmAutName> open()
    {
        // Form_Load is what fills the combos from the current row, so every window is opened
        // through here.
        auto window = std::make_unique<frmAutName>(library);
        window->Form_Load();
        return window;
    }
    QStringList stored(int id)
    {
        QVariant author, name;
        // Author and Name are read in two queries straight from the table, independent of the
        // grid.
        connect()->scalar("SELECT Author FROM [All Songs] WHERE ID = ?", {id}, author);
        connect()->scalar("SELECT Name FROM [All Songs] WHERE ID = ?", {id}, name);
        return {author.toString(), name.toString()};
    }
};

TEST_F(NormaliserWindowTest, OkWritesTheChosenTextsCancelAndEscNothing)
{
    songs({{"Blue Moon Band", "Night Sky"}, {"blue moon band", "x"}, {"Red Band", "y"}});
    auto window = open();
    // The stored author is offered as is, while the name is proposed in sentence case.
    EXPECT_EQ(window->cmbAut->currentText(), "Blue Moon Band");
    EXPECT_EQ(window->cmbName->currentText(), "Night sky");
    // A similar author found in the database is appended last; the lowercase duplicate is not, so
    // the label reports one author added.
    EXPECT_EQ(window->cmbAut->findText("Red Band"), window->cmbAut->count() - 1);
    EXPECT_EQ(window->lblAdded->text(), GetMessageText(1087) + "1 Authors");

    window->cmbAut->setEditText("blue moon band");
    window->cmbName->setEditText("night SKY");
    window->cmdOK_Click();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // The author typed in lowercase is stored with the casing of the existing "Blue Moon Band",
    // while the typed name is kept exactly; the grid model is updated too.
    EXPECT_EQ(stored(1), (QStringList{"Blue Moon Band", "night SKY"}));
    EXPECT_EQ(library.data1.model().fieldText(0, SongField::Name), "night SKY");

    // Cancel and the Escape key both reject the dialog and leave the row as written by OK.
    for (bool esc : {false, true}) {
        window = open();
        window->cmbAut->setEditText("Other");
        if (esc) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(window.get(), &key);
        } else {
            window->cmdAnnulla->click();
        }
        EXPECT_EQ(window->result(), QDialog::Rejected);
        EXPECT_EQ(stored(1), (QStringList{"Blue Moon Band", "night SKY"}));
    }
}

TEST_F(NormaliserWindowTest, ExchangeSwapsTheTextsAndAllowsAnotherSearch)
{
    songs({{"Blue Moon Band", "Night Sky"}});
    auto window = open();
    // After a search the button is disabled; swapping the texts sentence-cases the new name and
    // enables the search again.
    window->cmdCercaNelDB_Click();
    EXPECT_FALSE(window->cmdCercaNelDB->isEnabled());
    window->cmdInverti_Click();
    EXPECT_EQ(window->cmbAut->currentText(), "Night Sky");
    EXPECT_EQ(window->cmbName->currentText(), "Blue moon band");
    EXPECT_TRUE(window->cmdCercaNelDB->isEnabled());
}

TEST_F(NormaliserWindowTest, ACorrectionMadeOnceIsProposedAgain)
{
    // Row 0's author comes from splitting its name; row 1 already has "Red Moon" as its author,
    // the same proposal.
    songs({{"", "Red Moon_Morning Star"}, {"Red Moon", "Other Song"}});
    auto window = open();
    EXPECT_EQ(window->cmbAut->currentText(), "Red Moon");
    window->cmbAut->setEditText("The Red Moon");
    window->cmdOK_Click();
    EXPECT_EQ(stored(1)[0], "The Red Moon");

    // The source is reloaded so the grid reflects the write before row 1 is opened.
    ASSERT_FALSE(library.setRecordSource("SELECT * FROM [All Songs] ORDER BY ID"));
    library.row = 1;
    window = open();
    // The correction made for the proposal "Red Moon" is offered again for row 1.
    EXPECT_EQ(window->cmbAut->currentText(), "The Red Moon");
}

// A correction is offered again only where the cleaning proposes the author it corrected,
// whichever rows were opened in between; a Cancel or an OK as proposed remembers nothing.
TEST_F(NormaliserWindowTest, ACorrectionIsOfferedOnlyForTheProposalItCorrected)
{
    // The enum values are the grid rows of the five songs inserted below, in that order.
    enum Row { A, B, SameAsB, Empty, AnotherEmpty };
    constexpr const char *Cancel = nullptr;
    constexpr const char *AsProposed = "";
    struct Opening {
        Row row;
        QString offered;    // the author the window opens with
        const char *answer; // Cancel, OK as proposed, or OK with this author typed
    };
    struct Case {
        const char *name;
        QList<Opening> openings;
    };
    const Case cases[] = {
        {"OK as proposed, then another row opened twice",
         {{A, "Blue Band", AsProposed}, {B, "Corrupção", Cancel}, {B, "Corrupção", AsProposed}}},
        {"a correction, then another row with the same proposal",
         {{B, "Corrupção", "Y Band"}, {SameAsB, "Y Band", AsProposed}}},
        {"a correction, then a row with another proposal",
         {{B, "Corrupção", "Y Band"}, {A, "Blue Band", Cancel}, {A, "Blue Band", AsProposed}}},
        {"a correction serves its proposal after other rows",
         {{B, "Corrupção", "Y Band"}, {A, "Blue Band", AsProposed}, {SameAsB, "Y Band", Cancel}}},
        {"a correction taken back",
         {{B, "Corrupção", "Y Band"},
          {SameAsB, "Y Band", "Corrupção"},
          {SameAsB, "Corrupção", Cancel}}},
        {"an empty row's author is no proposal to correct",
         {{Empty, "", "Y Band"}, {AnotherEmpty, "", Cancel}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The memory of corrections and the table are emptied so each case starts alone.
        RememberedAuthors() = {};
        connect()->exec("DELETE FROM [All Songs]");
        // Row A's name proposes "Blue Band", rows B and SameAsB both propose "Corrupção", and the
        // last two rows have no author or name.
        songs({{"", "02 Sky Song (Blue Band)"},
               {"", "Corrupção - truncated"},
               {"", "Corrupção - Other Song"},
               {"", ""},
               {"", ""}});
        for (const Opening &o : c.openings) {
            library.row = o.row;
            auto window = open();
            EXPECT_EQ(window->cmbAut->currentText().toStdString(), o.offered.toStdString())
                << "row " << o.row;
            if (o.answer == Cancel) {
                window->cmdAnnulla->click();
                continue;
            }
            const QString written = *o.answer ? QString::fromUtf8(o.answer) : o.offered;
            window->cmbAut->setEditText(written);
            window->cmdOK->click();
            ASSERT_EQ(window->result(), QDialog::Accepted);
            // After OK the grid's Author field for that row holds exactly the text written.
            EXPECT_EQ(library.data1.model().fieldText(o.row, SongField::Author), written);
        }
    }
}

TEST_F(NormaliserWindowTest, ARefusedWriteKeepsTheWindowOpen)
{
    songs({{"Blue Moon Band", "Night Sky"}});
    // A source with only Name and Author columns is the case used here for a write that the
    // database refuses.
    ASSERT_FALSE(library.setRecordSource("SELECT Name, Author FROM [All Songs]"));
    auto window = open();
    window->cmbAut->setEditText("Typed Author");
    window->cmdOK_Click();
    // One error box is shown, the dialog is not accepted, the typed author stays in the combo and
    // the table is untouched.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Error on DB:"));
    EXPECT_NE(window->result(), QDialog::Accepted);
    EXPECT_EQ(window->cmbAut->currentText(), "Typed Author");
    EXPECT_EQ(stored(1), (QStringList{"Blue Moon Band", "Night Sky"}));
}
