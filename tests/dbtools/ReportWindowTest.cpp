/*
 * Tests frmReport, the window that prints the song list, using fake printers and a file chooser
 * that returns a fixed PDF path. window() builds the Services bundle (printer list, chooser, date,
 * per-page hook) and a ReportSource taken from the shared library state. cmdGO_Click runs a whole
 * print before it returns. Results are read from the dialog's widgets, the shared state, the
 * message boxes and the beeper count. Written PDFs are checked with pdfinfo and pdftotext, run as
 * child processes. ReadReportRows is also tested directly for its order and for the statements it
 * refuses.
 */
#include "DbToolsFixture.h"

#include "core/MessageNumbers.h"
#include "dbtools/report/ReportRows.h"
#include "dbtools/report/frmReport.h"
#include "platform/print/PrinterList.h"
#include "support/FakeBeeper.h"
#include "support/SmallFileSystem.h"
#include "support/TempAppHome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Printers as a test wants them: none of the system's, with or without the PDF entry.
class FakePrinterList : public PrinterList {
public:
    QStringList printerNames() const override { return names; }
    QString defaultPrinterName() const override { return current; }
    bool offersPdf() const override { return pdf; }
    // No printer object is made for any name.
    std::unique_ptr<QPrinter> printer(const QString &) const override { return nullptr; }

    QStringList names;
    QString current;
    bool pdf = true;
};

// Waits up to 30 s and returns only standard output. A tool that fails to start gives empty text,
// which makes pdfPages return 0.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString &path)
{
    const QString info = run("pdfinfo", {path});
    const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString pdfText(const QString &path, int first = 0, int last = 0)
{
    QStringList arguments;
    if (first > 0)
        arguments << "-f" << QString::number(first) << "-l" << QString::number(last);
    return run("pdftotext", arguments << path << "-");
}

class ReportWindowTest : public DbToolsFixture {
protected:
    void SetUp() override
    {
        DbToolsFixture::SetUp();
        // CurrentSQL is the record source each window reads its songs from.
        sharedState().library.CurrentSQL = "SELECT * FROM [All Songs]";
    }

    // The window on the fake printers, the PDF file `pdfPath`, a fixed date, and `onPage`
    // as the event-queue turn of each printed page.
    std::unique_ptr<frmReport> window(const QString &pdfPath = QString())
    {
        // chooserCalls shows whether a print got as far as asking for a file. onPage is read at
        // call time, so a test can set it after the window is built.
        frmReport::Services services{printers,
                                     [this, pdfPath] {
                                         ++chooserCalls;
                                         return pdfPath;
                                     },
                                     [] { return QDate(2026, 12, 13); },
                                     [this] {
                                         if (onPage)
                                             onPage();
                                     }};
        const LibraryState &library = sharedState().library;
        return std::make_unique<frmReport>(
            services,
            ReportSource{library.DatabaseName, library.CurrentSQL, library.SortOrder, true});
    }

    // `count` songs, each with its own author, in one transaction.
    void addSongs(int count)
    {
        auto db = connect();
        // An ASSERT inside this void helper returns only from the helper, not from the test.
        ASSERT_FALSE(db->begin());
        for (int i = 0; i < count; ++i)
            ASSERT_FALSE(db->exec(
                "INSERT INTO [All Songs] (Name, Author, MidiFile) VALUES (?, ?, ?)",
                {QString("Song number %1").arg(i, 4, 10, QChar('0')),
                 QString("Author %1").arg(i, 4, 10, QChar('0')), QString("/s/%1.kar").arg(i)}));
        ASSERT_FALSE(db->commit());
    }

    QString pdf(const QString &name) const { return home.root() + "/" + name; }

    FakePrinterList printers;
    FakeBeeper beeper;
    std::function<void()> onPage;
    int chooserCalls = 0;
};

TEST_F(ReportWindowTest, LoadsItsCaptionsAndFollowsTheScrollBars)
{
    auto w = window();
    const QString size = GetMessageText(1252);
    const QString quality = GetMessageText(1253);
    // The window opens at medium quality with size 9. Each scroll value then picks its own quality
    // word.
    EXPECT_EQ(w->lblQuality->text(), quality + "Medium");
    EXPECT_EQ(w->lblChar->text(), size + " 9");
    const std::pair<int, const char *> words[] = {{-1, "Bozza"}, {-2, "Draft"}, {-4, "High"}};
    for (const auto &[value, word] : words) {
        w->vsQuality->setValue(value);
        EXPECT_EQ(w->lblQuality->text(), quality + word);
    }
    w->vsChar->setValue(11);
    EXPECT_EQ(w->lblChar->text(), size + " 11");
    EXPECT_TRUE(w->optType[1]->isChecked());
    EXPECT_FALSE(w->chkColor->isChecked());
}

TEST_F(ReportWindowTest, PrinterListDecidesTheEntriesAndGo)
{
    // With no PDF entry and no printer names there is nothing to print to, so Go stays disabled.
    printers.pdf = false;
    EXPECT_FALSE(window()->cmdGO->isEnabled());

    printers.pdf = true;
    printers.current = "Office";
    auto w = window();
    EXPECT_TRUE(w->cmdGO->isEnabled());
    ASSERT_EQ(w->cmbPrinters->count(), 1);
    EXPECT_EQ(w->cmbPrinters->itemText(0), GetMessageText(MessageNumber::PdfFileEntry));
    // The default "Office" is not in the list, so no entry is selected. Once the names include it,
    // its index 1 is chosen.
    EXPECT_EQ(w->cmbPrinters->currentIndex(), -1);

    printers.names = {"Lab", "Office"};
    EXPECT_EQ(window()->cmbPrinters->currentIndex(), 1);
}

TEST_F(ReportWindowTest, AuthorOrderPutsNullAuthorsFirstAndIgnoresCase)
{
    auto db = connect();
    ASSERT_FALSE(db->exec("INSERT INTO [All Songs] (Name, Author, MidiFile) VALUES ('A', 'Zed', "
                          "'/a'), ('B', NULL, '/b'), ('C', 'alpha', '/c')"));
    std::vector<ReportSong> songs;
    ASSERT_FALSE(
        ReadReportRows({sharedState().library.DatabaseName, "All Songs", "", true}, songs));
    QStringList authors;
    for (const ReportSong &s : songs)
        authors << s.author;
    // A NULL author is read as "****" and sorts first, and "alpha" comes before "Zed" regardless
    // of case.
    EXPECT_EQ(authors, QStringList({"****", "alpha", "Zed"}));

    // The library's own order when the author order is off.
    ASSERT_FALSE(ReadReportRows(
        {sharedState().library.DatabaseName, "All Songs", "[Name] desc", false}, songs));
    EXPECT_EQ(songs.front().name, "C");
    // Only a read-only SELECT is run.
    EXPECT_TRUE(ReadReportRows(
        {sharedState().library.DatabaseName, "DELETE FROM [All Songs]", "", true}, songs));
    EXPECT_TRUE(ReadReportRows({sharedState().library.DatabaseName,
                                "SELECT * FROM [All Songs]; DELETE FROM [All Songs]", "", true},
                               songs));
    ResultTable left;
    ASSERT_FALSE(db->query("SELECT * FROM [All Songs]", {}, left));
    EXPECT_EQ(left.rowCount(), 3);
}

TEST_F(ReportWindowTest, PageRangePrintsTheSamePagesAsTheWholeReport)
{
    // 700 songs give at least 6 pages, so pages 3 and 4 lie inside the report.
    addSongs(700);
    auto full = window(pdf("full.pdf"));
    full->cmdGO_Click();
    const int pages = pdfPages(pdf("full.pdf"));
    ASSERT_GE(pages, 6);

    auto part = window(pdf("part.pdf"));
    part->txtFromPage->setText("3");
    part->txtToPage->setText("4");
    std::vector<QString> shown;
    onPage = [&] { shown.push_back(part->lblPage->text()); };
    part->cmdGO_Click();
    EXPECT_EQ(pdfPages(pdf("part.pdf")), 2);
    // The range reprints the same text as pages 3 and 4 of the full report, heading and page
    // number included.
    EXPECT_EQ(pdfText(pdf("part.pdf")), pdfText(pdf("full.pdf"), 3, 4));
    const QString first = pdfText(pdf("part.pdf"), 1, 1);
    EXPECT_TRUE(first.contains("ZELVIO Songs"));
    EXPECT_TRUE(first.contains(QRegularExpression("Page\\s+3")));
    EXPECT_EQ(shown, std::vector<QString>({"Now print page:  3", "Now print page:  4"}));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ReportWindowTest, ToPageBelowFromPageBeepsAndPrintsNothing)
{
    addSongs(3);
    // Each box is read from its leading number, an exponent included: "1e1" is page 10.
    const std::pair<const char *, const char *> ranges[] = {{"5", "2x"}, {" 1e1", "5"}};
    for (const auto &[from, to] : ranges) {
        // The beeper is reset for each case; chooserCalls is not, so it must stay 0 across both.
        beeper.count = 0;
        auto w = window(pdf("none.pdf"));
        w->show();
        w->txtFromPage->setText(from);
        w->txtToPage->setText(to);
        w->cmdGO_Click();
        EXPECT_EQ(beeper.count, 1) << from;
        // The focus goes back to the to-page box, Go stays usable, and the file chooser is never
        // asked.
        EXPECT_EQ(w->focusWidget(), w->txtToPage) << from;
        EXPECT_TRUE(w->cmdGO->isEnabled()) << from;
        EXPECT_EQ(chooserCalls, 0) << from;
        EXPECT_FALSE(QFile::exists(pdf("none.pdf"))) << from;
    }
}

TEST_F(ReportWindowTest, BreakOnPageTwoLeavesNoFile)
{
    addSongs(400);
    auto w = window(pdf("broken.pdf"));
    QSignalSpy closed(w.get(), &QDialog::finished);
    // Clicking Break while page 2 is being printed cancels the print. No file is left behind, and
    // the window finishes.
    onPage = [&] {
        if (w->lblPage->text().endsWith(" 2"))
            w->cmdBreak->click();
    };
    w->cmdGO_Click();
    EXPECT_TRUE(sharedState().dbtools.PrintCancelled);
    EXPECT_FALSE(QFile::exists(pdf("broken.pdf")));
    EXPECT_GE(closed.count(), 1);
    // The next opening starts afresh.
    EXPECT_FALSE((window(), sharedState().dbtools.PrintCancelled));
}

TEST_F(ReportWindowTest, EscClosesOnlyWhileNoPrintRuns)
{
    auto w = window();
    w->show();
    QSignalSpy closed(w.get(), &QDialog::finished);
    // A disabled Go stands for a running print, and Esc is ignored while it lasts. Once Go is
    // enabled, Esc closes the window and sets PrintCancelled.
    w->cmdGO->setEnabled(false);
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 0);
    w->cmdGO->setEnabled(true);
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(sharedState().dbtools.PrintCancelled);
}

TEST_F(ReportWindowTest, FailuresShowTheirBoxAndCloseTheWindow)
{
    // A record source that fails.
    sharedState().library.CurrentSQL = "SELECT * FROM [No Such Table]";
    auto bad = window(pdf("bad.pdf"));
    QSignalSpy badClosed(bad.get(), &QDialog::finished);
    bad->cmdGO_Click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Error on Database!!");
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Information);
    EXPECT_EQ(badClosed.count(), 1);
    EXPECT_FALSE(QFile::exists(pdf("bad.pdf")));
    // An older file of the chosen name is left as it was.
    touch("kept.pdf", "old");
    // The source still fails here, so the print stops before it writes, and the old contents of
    // kept.pdf stay.
    window(pdf("kept.pdf"))->cmdGO_Click();
    QFile kept(pdf("kept.pdf"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");

    // No rows: the document is ended and the window closes, with no box.
    boxes.shown.clear();
    sharedState().library.CurrentSQL = "SELECT * FROM [All Songs]";
    auto empty = window(pdf("empty.pdf"));
    QSignalSpy emptyClosed(empty.get(), &QDialog::finished);
    // With an empty table, the window closes with no message box.
    empty->cmdGO_Click();
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(emptyClosed.count(), 1);

    // A file in a folder that cannot be written (here: below a plain file).
    addSongs(3);
    // A plain file named "plain" makes plain/report.pdf impossible to create.
    touch("plain");
    const QString unwritable = home.root() + "/plain/report.pdf";
    auto denied = window(unwritable);
    denied->cmdGO_Click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(MessageNumber::PdfNotWritten).arg(unwritable));
    EXPECT_FALSE(QFileInfo::exists(unwritable));
}

} // namespace

TEST_F(ReportWindowTest, APdfWhoseDiskFillsPartWayLeavesTheOldFileAndSaysSo)
{
    addSongs(400);
    window(pdf("whole.pdf"))->cmdGO_Click();
    const qint64 whole = QFileInfo(pdf("whole.pdf")).size();
    // Room for the old file and all of the new one but its last bytes: the disk fills as the
    // writer's last buffer goes out.
    SmallFileSystem disk(4096 + (whole - 1) / 4096 * 4096);
    // Skips the test when the small file system cannot be mounted.
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString path = disk.path() + "/report.pdf";
    TempAppHome::writeFileAt(path, "old");

    window(path)->cmdGO_Click();
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    // Hidden files are listed too, so a leftover work file would show up here.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.pdf"})
        << "no work file left";
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(MessageNumber::PdfNotWritten).arg(path));
}
