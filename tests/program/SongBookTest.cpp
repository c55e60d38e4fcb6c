// The song book of a host's song on the assembled program: Song Book from the library's popup,
// printed to a PDF file. The song's first verse line is wider than the lyrics window, so the
// line builder cuts it; the book prints every word of it whole, also on a second book of the
// same song and on a book taken while the song plays.
#include "ProgramRig.h"

#include "core/mainwindow/frmMain.h"
#include "library/LibraryWindowServices.h"
#include "library/frmDataGrid.h"
#include "mixer/MixerWindow.h"
#include "mixer/PdfPrinters.h"
#include "mixer/PrintBookOnOpen.h"
#include "mixer/songbook/SongBookCollector.h"
#include "support/SmfWriter.h"

#include <QAction>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One line a verse line; "-" parts a word into the syllables the file carries.
const char *const Verse[] = {
    "Ay, mo-re-na del al-ba que ya no vuel-vo a ver-te, cuer-po do-ra-do que me lle-vas a la "
    "suer-te.",
    "Se-ño-ra de la la-gu-na que can-ta su can-ción,",
    "cuer-po do-ra-do que me lle-vas a la suer-te.",
    "La no-che se va le-jos y yo me que-do a-quí,",
    "cuer-po do-ra-do que me lle-vas a la suer-te.",
};

QString plainLine(int line)
{
    return QString::fromUtf8(Verse[line]).remove('-');
}

QStringList verseWords()
{
    QStringList words;
    for (int line = 0; line < int(std::size(Verse)); ++line)
        words << plainLine(line).split(' ');
    return words;
}

// Format 1, 480 ticks a quarter at 120 beats a minute. Each syllable is a lyric event an eighth
// note after the one before ("/" opens a line, a word ends with a blank); two seconds between
// lines; a melody note each beat on the melody channel of the default settings.
QByteArray morenaSong()
{
    constexpr quint32 Eighth = 240, LineGap = 1920;
    constexpr int MelodyChannel = 3; // channel 4 of the settings
    SmfWriter w(1, 480);
    w.addTrack().tempo(0, 500000).timeSignature(0, 4, 4);
    SmfTrack &words = w.addTrack();
    words.trackName(0, "Words");
    quint32 t = LineGap, last = 0;
    for (const char *line : Verse) {
        QString opening = "/";
        for (const QString &word : QString::fromUtf8(line).split(' ')) {
            const QStringList syllables = word.split('-');
            for (int k = 0; k < syllables.size(); ++k) {
                const QString text =
                    opening + syllables[k] + (k + 1 == syllables.size() ? " " : "");
                words.lyric(t - last, text.toLatin1());
                opening.clear();
                last = t;
                t += Eighth;
            }
        }
        t += LineGap;
    }
    SmfTrack &melody = w.addTrack();
    last = 0;
    for (quint32 beat = LineGap; beat < t; beat += 2 * Eighth) {
        const int key = 60 + int(beat / (2 * Eighth)) % 5;
        melody.noteOn(beat - last, MelodyChannel, key, 100).noteOff(400, MelodyChannel, key);
        last = beat + 400;
    }
    return w.toBytes();
}

// The program with the song in its database view, the song's row selected, and the lyrics
// window's font at `fontSize` points. The song book window prints to a PDF file.
struct BookOnTheProgram {
    explicit BookOnTheProgram(int fontSize)
    {
        const QString db =
            rig.writeDatabase({{"Morena", rig.home.writeFile("songs/morena.kar", morenaSong())}});
        const QString settings = QStringLiteral("[SETUP]\nLanguage=0\nRegistryUpdate=0\n"
                                                "[DATABASE]\nCurDB=%1\nDBorFiles=1\n"
                                                "[OPTIONS]\nKaraokeFontSize=%2\n")
                                     .arg(db)
                                     .arg(fontSize);
        rig.home.writeFile("ZELVIO.INI", settings.toUtf8());
        rig.start({});
        grid()->setCurrentIndex(grid()->model()->index(0, 1));
        printers.folder = pdfFolder.path();
        printers.names = {"A4 printer"};
        rig.program->mixer().songBook().links().showBook = [this](SongBookCollector &book) {
            ++booksOpened;
            firstLine.clear();
            for (int i = 1; i <= book.events().count(); ++i)
                if (const SongBookEvent &e = book.events().at(i);
                    e.Kind == SongBookEvent::Lyric && e.Line == 1)
                    firstLine += e.Text;
            ShowSongBookWindow(book, {printers, [] { return QString(); }});
        };
    }
    QTableView *grid() { return rig.program->library().window()->grdDataGrid; }

    // Song Book from the library's popup; the book window prints once its preview is drawn.
    // Returns the rows of lyrics the PDF file shows.
    QStringList songBook()
    {
        QFile::remove(printers.pdfPath("A4 printer"));
        printBookWhenItsWindowOpens();
        const int before = booksOpened;
        rig.program->mainWindow()->menuItem("mnupData", 93)->trigger();
        const qint64 end = rig.now() + 30000;
        while (booksOpened == before && rig.now() < end)
            rig.runFor(10);
        EXPECT_EQ(booksOpened, before + 1);
        const QString text = runTool("pdftotext", {"-layout", printers.pdfPath("A4 printer"), "-"});
        // The rows under the header, whose last line is the song's title.
        QStringList rows = text.section("Morena - Test", 1).split('\n', Qt::SkipEmptyParts);
        for (QString &row : rows)
            row = row.simplified();
        rows.removeAll(QString());
        return rows;
    }

    // The book shows the verse word for word: no word cut, no mark of the line builder's cuts.
    // A row the page cannot hold ends with the book's own " _" between two words.
    static void expectEveryWordWhole(const QStringList &rows)
    {
        QStringList words;
        for (const QString &row : rows) {
            QStringList inRow = row.split(' ');
            if (inRow.size() > 1 && inRow.last() == "_")
                inRow.removeLast();
            words << inRow;
        }
        EXPECT_EQ(words.join(' ').toStdString(), verseWords().join(' ').toStdString())
            << rows.join('\n').toStdString();
    }

    ProgramRig rig;
    QTemporaryDir pdfFolder;
    PdfPrinters printers;
    int booksOpened = 0;
    QString firstLine; // the list's first lyric line as the collection left it
};

} // namespace

TEST(SongBookFromTheLibrary, AVerseRowTheLineBuilderCutPrintsEveryWordWhole)
{
    struct Case {
        const char *name;
        int fontSize;
        bool cutRowFitsThePage;
    };
    const Case cases[] = {
        // The lyrics window holds more of the verse than a row of the page: the book joins
        // the cut line and moves on to its next row between two words.
        {"default lyrics font", 14, false},
        // The lyrics window holds less than a row of the page, the whole verse line more: the
        // book keeps the row as the line builder cut it, without its mark.
        {"larger lyrics font", 20, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BookOnTheProgram b(c.fontSize);
        const QStringList rows = b.songBook();
        const QString firstLine = b.firstLine;
        ASSERT_TRUE(firstLine.endsWith('_')) << firstLine.toStdString();
        ASSERT_TRUE(plainLine(0).startsWith(firstLine.chopped(1).trimmed()));
        BookOnTheProgram::expectEveryWordWhole(rows);
        ASSERT_GE(rows.size(), 2);
        if (!c.cutRowFitsThePage) {
            EXPECT_TRUE(rows[0].endsWith(" _")) << rows[0].toStdString();
            continue;
        }
        EXPECT_FALSE(rows.join(' ').contains('_'));
        EXPECT_EQ(rows[0].toStdString(), firstLine.chopped(1).trimmed().toStdString());
        EXPECT_EQ((rows[0] + ' ' + rows[1]).toStdString(), plainLine(0).toStdString());
        EXPECT_EQ(rows.count(plainLine(2)), 3) << "the verse line goes on as the choruses read";
    }
}

TEST(SongBookFromTheLibrary, ASecondBookAndABookWhileTheSongPlaysPrintTheSameRows)
{
    BookOnTheProgram b(20);
    const QStringList first = b.songBook();
    BookOnTheProgram::expectEveryWordWhole(first);
    EXPECT_FALSE(first.join(' ').contains('_'));
    EXPECT_EQ(b.songBook().join('\n').toStdString(), first.join('\n').toStdString())
        << "a second book of the same song";

    b.rig.program->library().grdDataGrid_DblClick();
    b.rig.runFor(6000);
    ASSERT_TRUE(sharedState().player.Playing);
    EXPECT_EQ(b.songBook().join('\n').toStdString(), first.join('\n').toStdString())
        << "a book while the song plays";
    EXPECT_FALSE(sharedState().player.Playing);
}
