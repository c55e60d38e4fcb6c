/*
 * Exercises the song book preview and print window on 80 generated four-syllable lines after a
 * two-chord intro. Each test opens frmChansonnier with fake printers and a PDF path provider, then
 * calls Timer1_Timer directly so the preview is drawn without waiting for the timer. The tests
 * check the column layout chosen by page size, the window's placement, the size, quality and
 * scroll controls, and Escape. Printed PDFs are read back with the pdftotext and pdftoppm tools
 * for page headers, lyrics, chords and colour. Two failure cases check that an unwritable path or
 * a full disk leaves no new file and shows one message.
 */
#include "mixer/ConsolePalette.h"
#include "mixer/songbook/SongBookEvents.h"
#include "mixer/songbook/frmChansonnier.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"

#include "../lyrics/PixelCounts.h"
#include "PdfPrinters.h"
#include "support/FakeMessageBoxes.h"
#include "support/SmallFileSystem.h"
#include "support/TempAppHome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A Windows colour is 0x00BBGGRR, so this is red 0x80 with no green or blue.
constexpr long PaletteDarkRed = 0x000080;   // palette 4 as a Windows colour
constexpr long PaletteDarkGreen = 0x008000; // palette 2

class SongBookWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        printers.folder = dir.path();
        // An intro strum row, then 80 lines of four syllables with a chord on the first.
        events.AddSongBookChord(0, "E");
        events.AddSongBookChord(500, "B7");
        const QStringList chords{"C", "Am", "F", "G7"};
        for (int line = 1; line <= 80; ++line) {
            const qint32 t = 2000 + line * 2000;
            events.AddSongBookLyric(QString("Line%1 ").arg(line), t, line, 1);
            events.AddSongBookChord(t + 20, chords[line % 4]);
            events.AddSongBookLyric("la ", t + 500, line, 8);
            events.AddSongBookLyric("la ", t + 900, line, 11);
            events.AddSongBookLyric("end", t + 1300, line, 14);
        }
    }

    // The path lambda captures pdfPath by value; the default empty path is what the window gets
    // when a test passes none.
    std::unique_ptr<frmChansonnier> open(const QString &pdfPath = QString())
    {
        auto w = std::make_unique<frmChansonnier>(
            frmChansonnier::Services{printers, [pdfPath] { return pdfPath; }},
            frmChansonnier::Song{events, 0, "Generated Song", "DejaVu Sans"});
        w->Timer1_Timer();
        return w;
    }

    QTemporaryDir dir;
    PdfPrinters printers;
    SongBookEvents events;
    FakeMessageBoxes boxes;
};

} // namespace

// A4 gives two columns: in the middle third of the height, more than a quarter of the rows must be
// dark in the middle column or the one left of it, which allows for rounding. An A6 page is 105 mm
// wide; the preview is 12 mm narrower at 96 dpi, 93 × 96 / 25.4 ≈ 351.5 px.
TEST_F(SongBookWindowTest, PageWidthChoosesColumns)
{
    printers.names = {"A4 printer", "A6 printer"};
    printers.sizes = {{"A4 printer", QPageSize::A4}, {"A6 printer", QPageSize::A6}};
    auto w = open();
    EXPECT_TRUE(w->chkTwoCol->isChecked());
    EXPECT_EQ(w->windowTitle(), "Song Book preview");
    // The column rule runs down the middle of the preview.
    const QImage &page = w->preview();
    const int middle = page.width() / 2;
    int dark = 0;
    for (int y = page.height() / 3; y < page.height() * 2 / 3; ++y)
        dark += qGray(page.pixel(middle, y)) < 128 || qGray(page.pixel(middle - 1, y)) < 128;
    EXPECT_GT(dark, page.height() / 4);

    w->cmbPrinters->setCurrentIndex(1);
    EXPECT_FALSE(w->chkTwoCol->isChecked());
    EXPECT_NEAR(w->preview().width(), (105 - 12) * 96 / 25.4, 1);
}

// The window is placed 100 px from the bottom-right corner of the available area before
// Timer1_Timer grows it, and its frame must still fit inside that area.
TEST_F(SongBookWindowTest, WindowGrowingWithItsPreviewStaysOnScreen)
{
    printers.names = {"A6 printer"};
    printers.sizes = {{"A6 printer", QPageSize::A6}};
    auto w = std::make_unique<frmChansonnier>(
        frmChansonnier::Services{printers, [] { return QString(); }},
        frmChansonnier::Song{events, 0, "Generated Song", "DejaVu Sans"});
    const QRect area = w->screen()->availableGeometry();
    w->move(area.right() - 100, area.bottom() - 100);
    w->show();
    w->Timer1_Timer();
    EXPECT_TRUE(area.contains(w->frameGeometry()))
        << w->frameGeometry().x() << "," << w->frameGeometry().y();
}

TEST_F(SongBookWindowTest, SizesQualityAndScrollBars)
{
    printers.names = {"A4 printer"};
    auto w = open();
    w->optChar[3]->click();
    EXPECT_EQ(w->options().LyricSize, 16);
    EXPECT_EQ(w->options().ChordSize, 13);
    EXPECT_EQ(w->options().StrumSize, 14);
    // Quality values -4..-1 each append their own word to message 1253.
    for (auto [value, word] : {std::pair{-4, "High"}, {-3, "Medium"}, {-2, "Draft"}, {-1, "Bozza"}}) {
        w->vsQuality->setValue(value);
        EXPECT_EQ(w->lblQuality->text(), GetMessageText(1253) + word);
    }
    // The scroll range is what the picture hides below the frame, the page step is a tenth of
    // that, and a value of 40 moves the picture up to y = -40.
    const int hidden = w->picChans->height() - w->frmPic->height();
    ASSERT_GT(hidden, 0);
    EXPECT_FALSE(w->vPic->isHidden());
    EXPECT_EQ(w->vPic->maximum(), hidden);
    EXPECT_EQ(w->vPic->pageStep(), hidden / 10);
    w->vPic->setValue(40);
    EXPECT_EQ(w->picChans->y(), -40);
}

// With no printers both print controls are disabled and the preview falls back to A4: 198 mm ≈ 748
// px.
TEST_F(SongBookWindowTest, EscClosesAndNoPrinterPreviewsA4)
{
    auto w = open();
    EXPECT_FALSE(w->cmdPrint->isEnabled());
    EXPECT_FALSE(w->cmbPrinters->isEnabled());
    EXPECT_NEAR(w->preview().width(), (210 - 12) * 96 / 25.4, 1);
    w->show();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
}

TEST_F(SongBookWindowTest, PrintsEveryPageToPdfInColourOrBlack)
{
    printers.names = {"A4 printer"};
    auto w = open();
    // The preview: chords in palette 4 above the lyrics, the intro marker in palette 2.
    EXPECT_GT(countColour(w->preview(), PaletteDarkRed), 0);
    EXPECT_GT(countColour(w->preview(), PaletteDarkGreen), 0);

    const QString pdf = dir.filePath("A4 printer.pdf");
    w->cmdPrint->click();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = runTool("pdftotext", {pdf, "-"});
    // Every page carries one header, so counting the headers gives the page count, and every page
    // must also carry the title and its "Pag. n" number.
    const int pages = int(text.count("ZELVIO Song Book"));
    EXPECT_GT(pages, 1);
    EXPECT_EQ(text.count("Generated Song"), pages);
    for (int p = 1; p <= pages; ++p)
        EXPECT_TRUE(text.contains(QString("Pag. %1").arg(p))) << p;
    EXPECT_TRUE(text.contains("Line1 "));
    EXPECT_TRUE(text.contains("Line80 "));
    for (const char *chord : {"[..]", "E", "B7", "Am", "G7"})
        EXPECT_TRUE(text.contains(chord)) << chord;
    EXPECT_TRUE(boxes.shown.isEmpty());

    // Page 1 is rasterised at 100 dpi with antialiasing off, so the chord colour stays exactly the
    // palette red instead of blending into nearby shades.
    const auto redPixels = [&] {
        const QString prefix = dir.filePath("page");
        runTool("pdftoppm", {"-aa", "no", "-aaVector", "no", "-r", "100", "-f", "1", "-l", "1",
                             "-png", pdf, prefix});
        const QImage page(prefix + "-1.png");
        EXPECT_FALSE(page.isNull());
        return countColour(page.convertToFormat(QImage::Format_RGB32), PaletteDarkRed);
    };
    EXPECT_GT(redPixels(), 0);
    w->chkColor->setChecked(false);
    w->cmdPrint->click();
    EXPECT_EQ(redPixels(), 0);
}

TEST_F(SongBookWindowTest, UnwritablePdfLeavesNoFile)
{
    // The folder is a plain file, so no file can be created beneath it. Afterwards only "plain"
    // may be left, with no part of the PDF, and one exclamation box names the path.
    printers.pdfEntry = true;
    // A folder that cannot be written: below a plain file.
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString path = dir.filePath("plain/book.pdf");
    auto w = open(path);
    ASSERT_TRUE(w->cmdPrint->isEnabled());
    w->cmdPrint->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(MessageNumber::PdfNotWritten).arg(path));
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Exclamation);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"plain"});
}

TEST_F(SongBookWindowTest, APdfWhoseDiskFillsPartWayLeavesTheOldFileAndSaysSo)
{
    // The first print only measures the PDF's size.
    printers.pdfEntry = true;
    open(dir.filePath("whole.pdf"))->cmdPrint->click();
    const qint64 whole = QFileInfo(dir.filePath("whole.pdf")).size();
    // Room for the old file and all of the new one but its last bytes: the disk fills as the
    // writer's last buffer goes out.
    SmallFileSystem disk(4096 + (whole - 1) / 4096 * 4096);
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString path = TempAppHome::writeFileAt(disk.path() + "/book.pdf", "old");

    open(path)->cmdPrint->click();
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    // Hidden files are listed too, so no temporary file of the failed write may be left behind.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"book.pdf"});
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(MessageNumber::PdfNotWritten).arg(path));
}
