// The song book of a host's song on the assembled program: Song Book from the library's popup,
// printed to a PDF file. The song's first verse line is wider than the lyrics window, so the
// line builder cuts it; the book prints every word of it whole, also on a second book of the
// same song and on a book taken while the song plays. A chorus whose lyric events end one word
// and start the next, under a chord on every syllable, reads word for word with each chord
// over its syllable; chords heard between two lines sung on wait for the next line's first
// syllable, and only the interlude, a rest in the singing, has a strum row. A quick song in 3/4
// whose piano echoes its lines and whose verses part with a short interlude prints the chords
// of those pauses on strum rows, and its second verse carries the first verse's chords. A line
// whose syllable is held while the chords change reads on without a strum row where the lyrics
// open a line after that pause; the interludes between its lines keep theirs.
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
#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>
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

// A chorus as its lyric events carry it: "|" parts two events, "/" opens a line. Events hold
// the end of one word and the start of the next ("jah, Hal"), leading and trailing blanks and
// punctuation; every line is wider than the lyrics window.
const char *const Chorus[] = {
    "/Hal|le|lu|jah, Hal|le|lu|jah, Hal|le|lu|jah, for e|ver and e|ver, Hal|le|lu|jah, "
    "Hal|le|lu|jah!",
    "/The| King| of| kings, and| Lord| of| lords, Hal|le|lu|jah, Hal|le|lu|jah, for |e|ver "
    "|and |e|ver.",
    "/Hal|le|lu|jah, Hal|le|lu|jah, Hal|le|lu|jah, for e|ver and e|ver, A|men, a|men, "
    "Hal|le|lu|jah!",
};

// The triads of the chorus, one after the other on each event: root key and minor third.
struct Triad {
    int root;
    bool minor;
    const char *name;
};
const Triad Triads[] = {{48, false, "C"}, {52, true, "Em"}, {45, true, "Am"},
                        {53, false, "F"}, {55, false, "G"}, {50, true, "Dm"}};
// The harmony also passes through this one within each syllable but a line's last, so two
// chords stand between two syllables (the book prints the second).
const Triad Passing{46, false, "Bb"};

QStringList chorusEvents(int line)
{
    return QString::fromLatin1(Chorus[line]).mid(1).split('|');
}

// The chorus with a triad on each event and a passing one 160 ms into it, three triads alone
// between its second and third line, and a melody note on each event: format 1, a tick a
// millisecond, events 250 ms apart. `chords` receives the names of the chords the book
// prints, in order: the triads that start on an event or in the interlude. With
// `passingAtLineEnds` a line's last event has its passing triad too (but the song's last):
// two chords between two lines sung on, the second printed; before the interlude the
// passing one opens the interlude's strum row.
QByteArray chorusSong(QStringList *chords = nullptr, bool passingAtLineEnds = false)
{
    constexpr quint32 Step = 250, PassingAt = 160, LineGap = 2000;
    constexpr int MelodyChannel = 3, ChordChannel = 1;
    SmfWriter w(1, 500);
    w.addTrack().tempo(0, 500000).timeSignature(0, 4, 4);
    struct Note {
        quint32 time;
        int channel, key, velocity;
    };
    QList<Note> notes;
    QList<std::pair<quint32, QByteArray>> lyrics;
    auto triadAt = [&](quint32 t, quint32 length, const Triad &c) {
        for (int key : {c.root, c.root + (c.minor ? 3 : 4), c.root + 7}) {
            notes.append({t, ChordChannel, key, 80});
            notes.append({t + length, ChordChannel, key, 0});
        }
    };
    int next = 0;
    // `passing`: the syllable goes on to another one of its line.
    auto chordAt = [&](quint32 t, bool sung, bool passing) {
        const Triad &c = Triads[next++ % std::size(Triads)];
        if (chords)
            *chords << c.name;
        if (!sung) {
            triadAt(t, 2 * Step - 20, c);
            return;
        }
        triadAt(t, PassingAt - 10, c);
        if (passing)
            triadAt(t + PassingAt, Step - PassingAt - 10, Passing);
        notes.append({t, MelodyChannel, c.root + 24, 100});
        notes.append({t + PassingAt - 20, MelodyChannel, c.root + 24, 0});
    };
    quint32 t = LineGap;
    for (int line = 0; line < int(std::size(Chorus)); ++line) {
        if (line == 2) { // an interlude without words
            for (int k = 0; k < 3; ++k, t += 2 * Step)
                chordAt(t, false, false);
            t += LineGap;
        }
        QString opening = "/";
        const QStringList events = chorusEvents(line);
        for (int k = 0; k < events.size(); ++k) {
            lyrics.append({t, (opening + events[k]).toLatin1()});
            opening.clear();
            const bool lineEnd = k + 1 == events.size();
            const bool passing =
                !lineEnd || (passingAtLineEnds && line + 1 < int(std::size(Chorus)));
            chordAt(t, true, passing);
            if (chords && lineEnd && passing && line == 1)
                *chords << Passing.name;
            t += Step;
        }
        t += LineGap;
    }
    SmfTrack &words = w.addTrack();
    words.trackName(0, "Words");
    quint32 last = 0;
    for (const auto &[time, text] : lyrics) {
        words.lyric(time - last, text);
        last = time;
    }
    std::stable_sort(notes.begin(), notes.end(),
                     [](const Note &a, const Note &b) { return a.time < b.time; });
    SmfTrack &music = w.addTrack();
    last = 0;
    for (const Note &n : notes) {
        music.noteOn(n.time - last, n.channel, n.key, n.velocity);
        last = n.time;
    }
    return w.toBytes();
}

// The chorus lines as they are sung, without the parting of their events.
QStringList chorusLines()
{
    QStringList lines;
    for (int line = 0; line < int(std::size(Chorus)); ++line)
        lines << chorusEvents(line).join(QString());
    return lines;
}

QStringList chorusWords()
{
    return chorusLines().join(' ').split(' ', Qt::SkipEmptyParts);
}

// The words of the first `lines` lines of the chorus.
int chorusWordCount(int lines)
{
    return int(chorusLines().mid(0, lines).join(' ').split(' ', Qt::SkipEmptyParts).size());
}

// Where each event's first letter stands: the word (counted over the whole chorus) and the
// letter's place in it.
QList<std::pair<int, int>> chorusEventStarts()
{
    QList<std::pair<int, int>> starts;
    int word = -1, offset = 0;
    bool inWord = false;
    for (int line = 0; line < int(std::size(Chorus)); ++line) {
        inWord = false; // a line ends its last word
        for (const QString &event : chorusEvents(line)) {
            bool first = true;
            for (QChar ch : event) {
                if (ch == ' ') {
                    inWord = false;
                    continue;
                }
                if (!inWord) {
                    ++word;
                    offset = 0;
                    inWord = true;
                }
                if (first)
                    starts.append({word, offset});
                first = false;
                ++offset;
            }
        }
    }
    return starts;
}

constexpr double MmInPoints = 72 / 25.4;

// The body of a song book PDF as pdftotext's boxes show it, in points from the top left of
// its first page: each drawn piece of text is a box of its own, blanks part boxes too.
struct PdfBook {
    struct Piece {
        QString text;
        double x = 0, y = 0, right = 0;
    };
    // Pieces that touch make one word.
    struct Word {
        QList<Piece> pieces;
        QString text() const
        {
            QString t;
            for (const Piece &p : pieces)
                t += p.text;
            return t;
        }
    };
    struct Row {
        double y = 0;
        QList<Word> words;
    };
    struct Chord {
        QString text;
        double x = 0, y = 0;
        bool strum = false;
        QString name() const { return text.startsWith('/') ? text.mid(1) : text; }
    };

    // The pages of the PDF file, each from just after the header's last word `headerEnd`.
    static PdfBook read(const QString &path, const QString &headerEnd)
    {
        const QString html = runTool("pdftotext", {"-bbox", path, "-"});
        static const QRegularExpression pageOrWord(
            R"re(<page width="[\d.]+" height="([\d.]+)">|<word xMin="([\d.]+)" )re"
            R"re(yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*)</word>)re");
        struct Box {
            Piece piece;
            double height;
        };
        QList<Box> boxes;
        double pageTop = 0, nextPageTop = 0;
        bool inBody = false;
        for (const auto &m : pageOrWord.globalMatch(html)) {
            if (!m.captured(1).isEmpty()) {
                pageTop = nextPageTop;
                nextPageTop += m.captured(1).toDouble();
                inBody = false;
                continue;
            }
            QString text = m.captured(6);
            text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
            text.replace("&apos;", "'").replace("&amp;", "&");
            if (!inBody) {
                inBody = text == headerEnd;
                continue;
            }
            const double top = pageTop + m.captured(3).toDouble();
            boxes.append({{text, m.captured(2).toDouble(), top, m.captured(4).toDouble()},
                          m.captured(5).toDouble() - m.captured(3).toDouble()});
        }
        PdfBook book;
        for (const Box &b : boxes)
            book.lyricHeight = std::max(book.lyricHeight, b.height);
        QList<Piece> lyrics, chords, strums;
        for (const Box &b : boxes)
            (b.piece.text == "[..]"              ? strums
             : b.height > 0.9 * book.lyricHeight ? lyrics
                                                 : chords)
                .append(b.piece);
        auto byRowThenX = [](const Piece &a, const Piece &b) {
            return std::abs(a.y - b.y) > 1 ? a.y < b.y : a.x < b.x;
        };
        std::sort(lyrics.begin(), lyrics.end(), byRowThenX);
        std::sort(chords.begin(), chords.end(), byRowThenX);
        for (const Piece &p : lyrics) {
            if (book.lyricRows.isEmpty() || std::abs(book.lyricRows.last().y - p.y) > 1)
                book.lyricRows.append(Row{p.y, {}});
            QList<Word> &words = book.lyricRows.last().words;
            if (words.isEmpty() || p.x - words.last().pieces.last().right > 0.5)
                words.append(Word{});
            words.last().pieces.append(p);
        }
        for (Row &row : book.lyricRows) // the book's mark of a row it continues on the next
            if (row.words.size() > 1 && row.words.last().text() == "_")
                row.words.removeLast();
        for (const Piece &p : strums)
            book.strumRows.append(Row{p.y, {}});
        for (const Piece &p : chords) {
            bool onStrumRow = false;
            for (const Row &row : book.strumRows)
                onStrumRow = onStrumRow || std::abs(row.y - p.y) < book.lyricHeight / 2;
            book.chords.append({p.text, p.x, p.y, onStrumRow});
        }
        return book;
    }

    // The row of the n-th word (0-based) of the book.
    const Row &rowOfWord(int n) const
    {
        for (const Row &row : lyricRows) {
            if (n < row.words.size())
                return row;
            n -= int(row.words.size());
        }
        static const Row none{-1, {}};
        ADD_FAILURE() << "no word " << n;
        return none;
    }

    // Where each of `starts` ({word, letter}) stands: the text of the word from that letter,
    // at the letter's x. Boxes that touch may be one box; a letter inside one is placed by
    // the advances of the lyrics font `font`.
    QList<Piece> eventStarts(const QList<std::pair<int, int>> &starts, const QFont &font) const
    {
        const QFontMetricsF metrics(font);
        QList<const Word *> words;
        for (const Row &row : lyricRows)
            for (const Word &word : row.words)
                words << &word;
        QList<Piece> found;
        for (const auto &[word, letter] : starts) {
            Piece at{"?", -1000, -1000, -1000};
            int first = 0;
            for (const Piece &p : word < words.size() ? words[word]->pieces : QList<Piece>()) {
                if (letter >= first && letter < first + p.text.size()) {
                    const double share = metrics.horizontalAdvance(p.text.left(letter - first)) /
                                         metrics.horizontalAdvance(p.text);
                    at = {words[word]->text().mid(letter), p.x + share * (p.right - p.x), p.y,
                          p.right};
                }
                first += int(p.text.size());
            }
            if (at.text == "?")
                ADD_FAILURE() << "no letter " << letter << " in word " << word;
            found << at;
        }
        return found;
    }

    QString rowsText() const
    {
        QStringList rows;
        for (const Row &row : lyricRows) {
            QStringList words;
            for (const Word &word : row.words)
                words << word.text();
            rows << words.join(' ');
        }
        return rows.join('\n');
    }

    double lyricHeight = 0; // of a lyric box
    QList<Row> lyricRows;
    QList<Row> strumRows;
    QList<Chord> chords; // in the order they read, strum rows included
};

// The program with the song in its database view, the song's row selected, and the lyrics
// window's font at `fontSize` points. The song book window prints to a PDF file.
struct BookOnTheProgram {
    explicit BookOnTheProgram(int fontSize, const QString &title = "Morena",
                              const QByteArray &song = morenaSong())
        : title(title)
    {
        const QString db =
            rig.writeDatabase({{title, rig.home.writeFile("songs/" + title + ".kar", song)}});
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
            collected.clear();
            for (int i = 1; i <= book.events().count(); ++i) {
                const SongBookEvent &e = book.events().at(i);
                collected << e;
                if (e.Kind == SongBookEvent::Lyric && e.Line == 1)
                    firstLine += e.Text;
            }
            ShowSongBookWindow(book, {printers, [] { return QString(); }});
        };
    }
    QTableView *grid() { return rig.program->library().window()->grdDataGrid; }

    // Song Book from the library's popup; the book window prints once its preview is drawn,
    // in the character size of its entry `sizeEntry` when one is given.
    // Returns the rows of lyrics the PDF file shows.
    QStringList songBook(int sizeEntry = -1)
    {
        QFile::remove(printers.pdfPath("A4 printer"));
        printBookWhenItsWindowOpens(sizeEntry);
        const int before = booksOpened;
        rig.program->mainWindow()->menuItem("mnupData", 93)->trigger();
        const qint64 end = rig.now() + 30000;
        while (booksOpened == before && rig.now() < end)
            rig.runFor(10);
        EXPECT_EQ(booksOpened, before + 1);
        const QString text = runTool("pdftotext", {"-layout", printers.pdfPath("A4 printer"), "-"});
        // The rows under the header, whose last line is the song's title.
        QStringList rows = text.section(title + " - Test", 1).split('\n', Qt::SkipEmptyParts);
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

    QString title;
    ProgramRig rig;
    QTemporaryDir pdfFolder;
    PdfPrinters printers;
    int booksOpened = 0;
    QString firstLine; // the list's first lyric line as the collection left it
    QList<SongBookEvent> collected;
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

TEST(SongBookFromTheLibrary, AChorusWithAChordOnEverySyllablePrintsItsWordsWholeUnderTheirChords)
{
    struct Case {
        const char *name;
        int windowFontSize; // where the lyrics window cuts the chorus lines
        int bookSizeEntry;  // the book's character sizes
        bool passingAtLineEnds = false;
    };
    const Case cases[] = {
        {"lyrics 14 pt, book 12 pt", 14, 1},
        {"lyrics 20 pt, book 16 pt", 20, 3},
        {"two chords between two lines sung on", 14, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList chords;
        BookOnTheProgram b(c.windowFontSize, "Hallelujah",
                           chorusSong(&chords, c.passingAtLineEnds));
        b.songBook(c.bookSizeEntry);
        const PdfBook book = PdfBook::read(b.printers.pdfPath("A4 printer"), "Test");
        ASSERT_FALSE(book.lyricRows.isEmpty());
        const QString shown = book.rowsText();
        SCOPED_TRACE(shown.toStdString());

        // Every word whole; the book's own " _" only between two words at a row's end.
        QStringList words;
        for (const PdfBook::Row &row : book.lyricRows)
            for (const PdfBook::Word &word : row.words)
                words << word.text();
        EXPECT_EQ(words.join(' ').toStdString(), chorusWords().join(' ').toStdString());

        // One strum row, the interlude's, between the second line and the third.
        ASSERT_EQ(book.strumRows.size(), 1);
        const PdfBook::Row &lastOfSecond = book.rowOfWord(chorusWordCount(2) - 1);
        const PdfBook::Row &firstOfThird = book.rowOfWord(chorusWordCount(2));
        EXPECT_GT(book.strumRows[0].y, lastOfSecond.y);
        EXPECT_LT(book.strumRows[0].y, firstOfThird.y);

        // Every chord in order: each over the first letter of its event (or the blank before
        // it), or, where the chord before it still runs, joined on with "/".
        QStringList printed;
        for (const PdfBook::Chord &chord : book.chords)
            printed << chord.name();
        ASSERT_EQ(printed.join(' ').toStdString(), chords.join(' ').toStdString());
        QFont lyricsFont(Settings::instance().display.KaraokeFont);
        lyricsFont.setPixelSize(1000);
        const QList<PdfBook::Piece> starts = book.eventStarts(chorusEventStarts(), lyricsFont);
        int onEvent = 0;
        for (const PdfBook::Chord &chord : book.chords) {
            if (chord.strum)
                continue;
            const PdfBook::Piece &syllable = starts[onEvent++];
            SCOPED_TRACE(QStringLiteral("%1 over %2").arg(chord.text, syllable.text).toStdString());
            EXPECT_LT(chord.y, syllable.y) << "the chord row right above its syllable's row";
            EXPECT_GT(chord.y, syllable.y - 1.5 * book.lyricHeight);
            const double blank = 0.3 * book.lyricHeight;
            if (chord.text.startsWith('/'))
                EXPECT_GT(chord.x, syllable.x - blank - MmInPoints * 1.5);
            else
                EXPECT_NEAR(chord.x, syllable.x - blank / 2, blank / 2 + 0.5);
        }
    }
}

namespace {

// One event of a karaoke file whose time base is a tick a millisecond.
struct KaraokeEvent {
    quint32 time;
    int channel, key, velocity; // channel -1: a syllable
    QByteArray text;
};

// Writes `events` in time order: the syllables as text events of `words`, the notes on
// `music`.
void writeKaraokeEvents(QList<KaraokeEvent> events, SmfTrack &words, SmfTrack &music)
{
    std::stable_sort(events.begin(), events.end(),
                     [](const KaraokeEvent &a, const KaraokeEvent &b) { return a.time < b.time; });
    quint32 lastWord = 0, lastNote = 0;
    for (const KaraokeEvent &e : events) {
        if (e.channel < 0) {
            words.text(e.time - lastWord, e.text);
            lastWord = e.time;
        } else {
            music.noteOn(e.time - lastNote, e.channel, e.key, e.velocity);
            lastNote = e.time;
        }
    }
}

// Schubert's serenade as a karaoke file carries it: 3/4 in D minor at 160 beats a minute, a tick
// a millisecond; the words as KAR syllables on a text track ("/" opens a line, "\" the second
// verse), each with a melody note, spread over the two bars of its line; one channel plays the
// accompaniment, each bar's root on its first beat, held, and its triad struck on the second
// and third. The piano echoes the first two lines of each verse for two bars, and an interlude
// of two bars parts the verses, so the singing pauses 2.25 or 2.4 bars there (2.5 to 2.7 s);
// the second verse is sung on the first one's accompaniment.
struct Serenade {
    static constexpr quint32 BeatMs = 375, BarMs = 3 * BeatMs;
    static constexpr int Melody = 3, Piano = 1;

    struct Line {
        const char *words; // "-" parts a word into syllables
        QStringList sung;  // a chord a bar while the line is sung
        QStringList echo;  // a chord a bar after it
    };
    static QList<Line> verse(const char *const (&lines)[4])
    {
        return {{lines[0], {"Dm", "A"}, {"F", "C"}},
                {lines[1], {"Dm", "A"}, {"Gm", "A"}},
                {lines[2], {"Dm", "Gm"}, {}},
                {lines[3], {"Edim", "A"}, {}}};
    }
    static constexpr const char *First[] = {
        "Lei-se fle-hen mei-ne Lie-der", "Durch die Nacht zu dir;",
        "In den stil-len Hain her-nie-der,", "Lieb-chen, komm zu mir!"};
    static constexpr const char *Second[] = {
        "Hörst die Nach-ti-gal-len schla-gen?", "Ach! sie fle-hen dich,",
        "Mit der Tö-ne sü-ßen Kla-gen", "Fle-hen sie für mich."};
    static inline const QStringList Introduction{"Dm", "Dm"}, Interlude{"F", "C"}, Ending{"Dm"};

    // The chords as the song book reads them, in the order they are heard: each change once.
    static QStringList chordsHeard()
    {
        QStringList bars = Introduction;
        for (const QList<Line> &v : {verse(First), verse(Second)}) {
            if (bars.size() > Introduction.size())
                bars << Interlude;
            for (const Line &line : v)
                bars << line.sung << line.echo;
        }
        bars << Ending;
        QStringList changes;
        for (const QString &chord : bars)
            if (changes.isEmpty() || changes.last() != chord)
                changes << chord;
        return changes;
    }

    static QByteArray song()
    {
        QList<KaraokeEvent> events;
        const QHash<QString, QList<int>> triads{
            {"Dm", {38, 53, 57, 62}}, {"A", {33, 49, 52, 57}}, {"Gm", {31, 46, 50, 55}},
            {"F", {41, 57, 60, 65}},  {"C", {36, 52, 55, 60}}, {"Edim", {40, 55, 58, 64}}};
        quint32 t = 0;
        auto bars = [&](const QStringList &chords) {
            for (const QString &chord : chords) {
                const QList<int> keys = triads.value(chord); // the root, then the triad
                events.append({t, Piano, keys[0], 70, {}});
                events.append({t + BarMs - 20, Piano, keys[0], 0, {}});
                for (quint32 beat = 1; beat < 3; ++beat)
                    for (int key : keys.mid(1)) {
                        events.append({t + beat * BeatMs, Piano, key, 60, {}});
                        events.append({t + beat * BeatMs + 250, Piano, key, 0, {}});
                    }
                t += BarMs;
            }
        };
        bars(Introduction);
        QString opening = "/";
        for (const QList<Line> &v : {verse(First), verse(Second)}) {
            if (opening == "\\")
                bars(Interlude);
            for (const Line &line : v) {
                QStringList syllables;
                for (const QString &word : QString::fromUtf8(line.words).split(' ')) {
                    const QStringList parts = word.split('-');
                    for (int k = 0; k < parts.size(); ++k)
                        syllables << parts[k] + (k + 1 == parts.size() ? " " : "");
                }
                const quint32 step = quint32(line.sung.size()) * BarMs / quint32(syllables.size());
                for (int k = 0; k < syllables.size(); ++k) {
                    const quint32 at = t + quint32(k) * step;
                    events.append(
                        {at, -1, 0, 0, ((k == 0 ? opening : "") + syllables[k]).toLatin1()});
                    events.append({at, Melody, 62 + k % 5, 90, {}});
                    events.append({at + 120, Melody, 62 + k % 5, 0, {}});
                }
                opening = "/";
                bars(line.sung + line.echo);
            }
            opening = "\\";
        }
        bars(Ending);

        SmfWriter w(1, BeatMs);
        w.addTrack()
            .tempo(0, BeatMs * 1000)
            .timeSignature(0, 3, 4)
            .keySignature(0, -1, 1)
            .text(0, "@TStaendchen");
        SmfTrack &words = w.addTrack();
        words.text(0, "@KMIDI KARAOKE FILE").trackName(0, "Words");
        SmfTrack &music = w.addTrack();
        music.programChange(0, Piano, 24).programChange(0, Melody, 73);
        writeKaraokeEvents(events, words, music);
        return w.toBytes();
    }
};

} // namespace

TEST(SongBookFromTheLibrary, AQuickSongsEchoesAndInterludeKeepTheirChordsAndBothVersesTheirs)
{
    BookOnTheProgram b(14, "Serenade", Serenade::song());
    b.songBook();
    const PdfBook book = PdfBook::read(b.printers.pdfPath("A4 printer"), "Test");
    ASSERT_FALSE(book.lyricRows.isEmpty());
    SCOPED_TRACE(book.rowsText().toStdString());

    // Every chord heard is printed, in order: the echoes' and the interlude's too, though the
    // singing pauses there for less than a rest of 2850 ms; so the second verse's lines carry
    // the first verse's chords.
    QStringList printed, strummed;
    for (const PdfBook::Chord &chord : book.chords) {
        printed << chord.name();
        if (chord.strum)
            strummed << chord.name();
    }
    EXPECT_EQ(printed.join(' ').toStdString(), Serenade::chordsHeard().join(' ').toStdString());

    // A strum row for each pause the accompaniment fills alone: the two echoes of each verse,
    // the interlude and the ending; each holds the chords heard before the one the next line
    // starts on, which is printed over that line's first syllable.
    EXPECT_EQ(strummed.join(' ').toStdString(), "F Gm F F Gm Dm");
    EXPECT_EQ(book.strumRows.size(), 6);
}

namespace {

// "King of Kings, and Lord of Lords," three times as a karaoke file carries it: each time one
// line of its text ("/" opens it), a tick a millisecond, a syllable every 500 ms with a melody
// note held to the next one. "Kings," is held 2 s while the accompaniment moves from D on to G
// and A, and the line builder opens a line of the lyrics at "and" after that pause. Between
// two lines the accompaniment plays Bm and G alone for 2 s: an interlude shorter than a rest.
QByteArray heldSyllableSong()
{
    constexpr int Melody = 3, Accompaniment = 1;
    QList<KaraokeEvent> events;
    const QHash<QString, QList<int>> triads{
        {"D", {38, 54, 57}}, {"G", {31, 47, 50}}, {"A", {33, 49, 52}}, {"Bm", {35, 50, 54}}};
    auto chord = [&](quint32 at, const QString &name, quint32 length) {
        for (int key : triads.value(name)) {
            events.append({at, Accompaniment, key, 70, {}});
            events.append({at + length - 20, Accompaniment, key, 0, {}});
        }
    };
    quint32 t = 2000;
    auto sing = [&](const QByteArray &text, quint32 length) {
        events.append({t, -1, 0, 0, text});
        events.append({t, Melody, 64, 90, {}});
        events.append({t + length - 20, Melody, 64, 0, {}});
        t += length;
    };
    for (int time = 0; time < 3; ++time) {
        if (time > 0) {
            chord(t, "Bm", 750);
            chord(t + 750, "G", 1250);
            t += 2000;
        }
        chord(t, "D", 1000);
        sing("/King ", 500);
        sing("of ", 500);
        chord(t + 500, "G", 1000);
        chord(t + 1500, "A", 500);
        sing("Kings, ", 2000);
        chord(t, "D", 2000);
        for (const char *syllable : {"and ", "Lord ", "of ", "Lords, "})
            sing(syllable, 500);
    }
    SmfWriter w(1, 500);
    w.addTrack().tempo(0, 500000).timeSignature(0, 4, 4).text(0, "@TKing of Kings");
    SmfTrack &words = w.addTrack();
    words.text(0, "@KMIDI KARAOKE FILE").trackName(0, "Words");
    writeKaraokeEvents(events, words, w.addTrack());
    return w.toBytes();
}

} // namespace

TEST(SongBookFromTheLibrary, ChordsUnderASyllableHeldInsideALineWaitForTheLineToGoOn)
{
    BookOnTheProgram b(14, "Kings", heldSyllableSong());
    b.songBook();
    const PdfBook book = PdfBook::read(b.printers.pdfPath("A4 printer"), "Test");
    const QString shown = book.rowsText();
    SCOPED_TRACE(shown.toStdString());
    ASSERT_EQ(shown.count("King of Kings,"), 3);

    // The line of the song's text reads on without a strum row where "Kings," is held; only
    // the two interludes between its lines have one, each row between the end of a line and
    // the next line's start.
    QStringList strummed;
    for (const PdfBook::Chord &chord : book.chords)
        if (chord.strum)
            strummed << chord.name();
    EXPECT_EQ(strummed.join(' ').toStdString(), "Bm G Bm G");
    ASSERT_EQ(book.strumRows.size(), 2);
    constexpr int WordsInALine = 7;
    for (int k = 0; k < 2; ++k) {
        const int nextLine = (k + 1) * WordsInALine;
        EXPECT_GT(book.strumRows[k].y, book.rowOfWord(nextLine - 1).y);
        EXPECT_LT(book.strumRows[k].y, book.rowOfWord(nextLine).y);
    }
}
