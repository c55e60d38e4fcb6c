/*
 * Tests the song information window. SongInfoText fills the info, chord and lyrics boxes from a
 * Source. LyricsPrintout centres printed lines and joins lines that end in " _". frmMidiInfo shows
 * the boxes when activated, copies the lyrics on a double click, stops its fill when closed, and
 * prints through a printer provider. InfoFixture hands the window lambdas that read the fixture's
 * song when called, so a test sets the song before opening the window.
 */
#include "lyrics/window/LyricsPrintout.h"
#include "lyrics/window/SongInfoText.h"
#include "lyrics/window/frmMidiInfo.h"

#include "core/ZelLocalize.h"
#include "lyrics/render/SongScreen.h"
#include "playback/lyricprint/SongChordSource.h"
#include "support/TempAppHome.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class FakeChords : public SongChordSource {
public:
    QStringList chords;
    int SongChordCount() const override { return int(chords.size()); }
    // Chords are numbered from 1; a number out of range gives an empty string through
    // QList::value.
    QString TranslatedSongChord(int n) const override { return chords.value(n - 1); }
    QString TranslateChordText(const QString &text) const override { return text; }
};

QString collect(const SongInfoText::Source &source, SongInfoText &text)
{
    // The callback returns true for every box and text; afterwards the lyrics box text is
    // returned.
    text.fill(source, [](SongInfoText::Box, const QString &) { return true; });
    return text.lyrics();
}

TEST(SongInfoText, FillsTheThreeBoxes)
{
    FakeChords chords;
    chords.chords = {"C", "G7", "Am"};
    SongInfoText text;
    SongInfoText::Source song{
        "Title: A\r\nYear: 1999", &chords, "My Song", {"line 1", "line 2"}, {"box 1", "box 2"}};
    // Lyrics are the title, the lines, a blank line, the word-box heading, another blank line and
    // the box lines, all joined with CRLF.
    EXPECT_EQ(collect(song, text), "My Song\r\nline 1\r\nline 2\r\n\r\n" +
                                       SongInfoText::WordBoxHeading + "\r\n\r\nbox 1\r\nbox 2");
    EXPECT_EQ(text.info(), "Title: A\r\nYear: 1999");
    EXPECT_EQ(text.chords(), "C\r\nG7\r\nAm");

    chords.chords.clear();
    const SongInfoText::Source bare{{}, &chords, {}, {}, {"box 1", "box 2"}};
    // With no title and no lines, only the box lines remain, without the heading.
    EXPECT_EQ(collect(bare, text), "box 1\r\nbox 2"); // no heading at the top
    EXPECT_TRUE(text.chords().isEmpty());
}

struct RecordingSurface : PrintSurface {
    double page = 100;
    QStringList lines;
    QList<double> xs;
    void setFont(const QString &, int, bool) override {}
    double pageWidth() const override { return page; }
    // Ten units per character on a page 100 wide make the x values easy to work out.
    double textWidth(const QString &text) const override { return 10.0 * text.size(); }
    void printLine(double x, const QString &text) override
    {
        xs << x;
        lines << text;
    }
};

TEST(LyricsPrintout, CentresAndJoinsCutLines)
{
    RecordingSurface surface;
    LyricsPrintout::PrintaCentro(surface, "abc");         // (100 - 30) \ 2
    LyricsPrintout::PrintaCentro(surface, "abcd");        // 60 \ 2
    LyricsPrintout::PrintaCentro(surface, "abcdefghijk"); // wider than the page
    // "abcdefghijk" is 110 wide; it starts at 0 rather than at (100 - 110) / 2 = -5.
    EXPECT_EQ(surface.xs, (QList<double>{35, 30, 0}));

    const auto fits = [](int chars) {
        // A line fits when it has at most the given number of characters.
        return [chars](const QString &t) { return t.size() <= chars; };
    };
    EXPECT_EQ(LyricsPrintout::joinedLines({"Hello _", "world"}, fits(20)),
              QStringList{"Hello world"});
    // "Hello world" has 11 characters, more than 8, so nothing is joined; the "_" is still dropped
    // and the space kept.
    EXPECT_EQ(LyricsPrintout::joinedLines({"Hello _", "world"}, fits(8)),
              (QStringList{"Hello ", "world"}));
    // Joining chains across several cut lines and stops at the first line without " _".
    EXPECT_EQ(LyricsPrintout::joinedLines({"a _", "b _", "c", "d"}, fits(20)),
              (QStringList{"a b c", "d"}));
    EXPECT_EQ(LyricsPrintout::joinedLines({"end _"}, fits(20)), QStringList{"end "});
}

struct InfoFixture : ::testing::Test {
    InfoFixture()
    {
        sources.lyricsFont = "DejaVu Sans";
        // Captures this, so the window sees whatever song the test has set by the time it asks.
        sources.song = [this] { return song; };
        sources.songFile = [] { return QStringLiteral("/songs/unnamed.kar"); };
    }
    // The window as the program opens it: shown and activated.
    frmMidiInfo *open()
    {
        auto *window = new frmMidiInfo(sources);
        window->show();
        // The window fills its boxes on activation, so open() sends that event itself.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(window, &activate);
        return window;
    }
    TempAppHome home;
    FakeChords chords;
    SongInfoText::Source song;
    frmMidiInfo::Sources sources;
};

TEST_F(InfoFixture, ShowsTheSongAndCopiesTheLyrics)
{
    chords.chords = {"C", "F"};
    song = {"Tag line", &chords, "Title", {"one", "two"}, {}};
    QPointer<frmMidiInfo> window = open();
    EXPECT_EQ(window->txtInfo->toPlainText(), "Tag line");
    // The boxes show plain newlines, while the clipboard copy uses CRLF.
    EXPECT_EQ(window->txtChords->toPlainText(), "C\nF");
    EXPECT_EQ(window->txtLyrics->toPlainText(), "Title\none\ntwo");
    EXPECT_EQ(window->windowTitle(), GetMessageText(827));
    EXPECT_EQ(window->txtLyrics->toolTip(), GetMessageText(828));
    EXPECT_EQ(window->lblLyric->text(), GetMessageText(829));
    EXPECT_EQ(window->lblChord->text(), GetMessageText(830));
    EXPECT_EQ(window->lblInfo->text(), GetMessageText(831));
    EXPECT_EQ(window->cmdPrint->text(), "Print Lyrics");

    QTest::mouseDClick(window->txtLyrics->viewport(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Title\r\none\r\ntwo");
    delete window.data();
}

TEST_F(InfoFixture, ClosingDuringTheFillStopsItAndDeletesTheWindowAfterwards)
{
    for (const QEvent::Type how : {QEvent::KeyPress, QEvent::WindowDeactivate}) {
        song = {};
        // 5000 lines make the fill long enough that the posted event is handled while the fill is
        // still running.
        for (int i = 0; i < 5000; ++i)
            song.lyricLines << QString("line %1").arg(i);
        auto *window = new frmMidiInfo(sources);
        window->show();
        QPointer<frmMidiInfo> guard = window;
        // Posted rather than sent, so the event waits in the queue until the running fill
        // processes events.
        if (how == QEvent::KeyPress)
            QCoreApplication::postEvent(
                window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        else
            QCoreApplication::postEvent(window, new QEvent(QEvent::WindowDeactivate));
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(window, &activate); // fills; the posted event stops it
        // The window must outlive its own fill: it is only hidden here and is deleted later by the
        // deferred delete.
        ASSERT_FALSE(guard.isNull()) << "deleted while its fill ran";
        EXPECT_LT(window->txtLyrics->blockCount(), 5000);
        EXPECT_FALSE(window->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull());
    }
    QPointer<frmMidiInfo> again = open(); // a new window fills anew
    // A fresh window is not cut short by the earlier stops and fills all 5000 lines.
    EXPECT_EQ(again->txtLyrics->blockCount(), 5000);
    delete again.data();
}

QString pdfText(const QString &pdf)
{
    QProcess p;
    // Runs the pdftotext tool and waits up to 20 seconds. If the tool fails or is missing, the
    // result is empty and the caller's non-empty assertion fails.
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(InfoFixture, PrintsTheLyricsToThePrinter)
{
    struct Case {
        QString title;
        QStringList lines;
        QStringList wordBox;
        QStringList expected; // the printed lines after the banner, in order
        QStringList absent;
    };
    const QString longHalf(60, 'x');
    // An empty title prints the song file path in its place. Two 60-character halves are too wide
    // to join, so they print apart. With no lyric lines, the heading is left out.
    const Case cases[] = {
        {"Title",
         {"Hello _", "world"},
         {"box"},
         {"Title", "Hello world", SongInfoText::WordBoxHeading, "box"},
         {}},
        {"", {"Hello _", "world"}, {}, {"/songs/unnamed.kar", "Hello world"}, {}},
        {"T", {longHalf + " _", longHalf}, {}, {longHalf, longHalf}, {longHalf + " " + longHalf}},
        {"T", {}, {"box"}, {"T", "box"}, {SongInfoText::WordBoxHeading}},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("lyrics.pdf");
        song = {{}, &chords, c.title, c.lines, c.wordBox};
        frmMidiInfo window(sources);
        // Each print goes to a PDF in the case's own temporary folder, which pdfText then reads
        // back.
        window.setPrinterProvider([pdf] {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return printer;
        });
        window.cmdPrint_Click();
        EXPECT_TRUE(window.printProblem().isEmpty());
        QStringList printed;
        for (const QString &line : pdfText(pdf).split('\n'))
            if (!line.trimmed().isEmpty())
                printed << line.trimmed();
        ASSERT_FALSE(printed.isEmpty());
        EXPECT_EQ(printed.first(), SongScreen::bannerLine());
        // The expected lines must appear in order: each is searched from just after the previous
        // match. A missing line gives -1, which fails the check.
        qsizetype at = 0;
        for (const QString &want : c.expected) {
            const qsizetype found = printed.indexOf(want, at);
            EXPECT_GT(found, at - 1)
                << want.toStdString() << " in " << printed.join("|").toStdString();
            at = found + 1;
        }
        for (const QString &never : c.absent)
            EXPECT_FALSE(printed.contains(never));
    }
}

TEST_F(InfoFixture, NoPrinterPrintsNothingAndSaysSo)
{
    song = {{}, &chords, "T", {"a"}, {}};
    frmMidiInfo window(sources);
    // A provider that returns no printer makes the print stop and record message 2300 as its
    // problem.
    window.setPrinterProvider([] { return std::unique_ptr<QPrinter>(); });
    window.cmdPrint_Click();
    EXPECT_EQ(window.printProblem(), GetMessageText(2300));
}

} // namespace
