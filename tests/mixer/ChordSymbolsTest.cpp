/*
 * Checks chord-symbol handling: coded chord texts become English or Italian names with a key
 * shift, blanks are stripped, a song's symbols are parsed into codes, and the song's message table
 * is marked with how long each chord lasts. In the code a root is two percent signs and a
 * character whose code is its pitch class; a bass after a slash has one percent sign and such a
 * character. Each test starts and ends on default settings with English notation, and the first
 * symbol parsed in a song decides whether it is read as English or Italian.
 */
#include "mixer/chords/ChordSymbols.h"
#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/neighbours/SharedState.h"
#include "core/startup/StartupTables.h"
#include "playback/SongState.h"

#include <gtest/gtest.h>

namespace {

QString coded(std::initializer_list<QString> parts)
{
    QString s;
    for (const QString &p : parts)
        s += p;
    return s;
}
// One character whose code is the pitch class n, from 0 for C to 11 for B.
QString pc(int n)
{
    return QString(QChar(ushort(n)));
}

struct ChordSymbolsTest : ::testing::Test {
    void SetUp() override
    {
        coreState().NoteNamesSharp = NoteNamesSharpTable();
        coreState().NoteNamesFlat = NoteNamesFlatTable();
        Settings::instance().assign(Settings().values());
        Settings::instance().display.ItalianNotation = false;
    }
    void TearDown() override { Settings::instance().assign(Settings().values()); }
    ChordSymbols symbols;
};

} // namespace

TEST_F(ChordSymbolsTest, DisplayTextFollowsNotationAndKey)
{
    struct Case {
        QString text;
        int transpose;
        QString english, italian;
    };
    const QString am7 = coded({"%", "%", pc(9), "m7"});
    const Case cases[] = {
        {am7, 0, "A m7", "LAm7"},
        {am7, 3, "C m7", "DOm7"},
        {am7, 12, "A m7", "LAm7"},
        {am7, -12, "A m7", "LAm7"},
        {coded({"%", "%", pc(0), "/", "%", pc(7)}), 0, "C /G ", "DO/SOL"},
        {"%Xyz", 0, "Xyz", "Xyz"},
        {"%%X", 0, "%X", "%X"}, // a song's own text, no pitch-class code
        {coded({"%", "%", pc(10)}), 0, "Bb", "SIb"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ChordSymbols::TranslateChordText(c.text, false, c.transpose), c.english)
            << c.english.toStdString();
        EXPECT_EQ(ChordSymbols::TranslateChordText(c.text, true, c.transpose), c.italian)
            << c.italian.toStdString();
    }
}

TEST_F(ChordSymbolsTest, NormalizedTextHasNoBlank)
{
    EXPECT_EQ(ChordSymbols::NormalizeChordText("C  m7"), "Cm7");
    EXPECT_EQ(ChordSymbols::NormalizeChordText(" Bb m / F "), "Bbm/F");
    EXPECT_EQ(ChordSymbols::NormalizeChordText(""), "");
}

TEST_F(ChordSymbolsTest, EnglishSymbolsAreCoded)
{
    struct Case {
        QString symbol;
        QString result;
    };
    // BB reads as B flat, E# as F and Cb as B, each coded as a single pitch class.
    const Case cases[] = {
        {"%Am7/G", coded({"%", "%", pc(9), "m7", "/", "%", pc(7)})},
        {"%Am7 / G", coded({"%", "%", pc(9), "m7", "/", "%", pc(7)})},
        {"%Bb", coded({"%", "%", pc(10)})},
        {"%BB", coded({"%", "%", pc(10)})},
        {"%B", coded({"%", "%", pc(11)})},
        {"%E#", coded({"%", "%", pc(5)})},
        {"%Cb", coded({"%", "%", pc(11)})},
        {"%F#m7", coded({"%", "%", pc(6)}) + "m7"},
        {"%g7", "%g7"}, // roots are capital letters only
    };
    for (const Case &c : cases) {
        ChordSymbols fresh;
        fresh.ParseChordSymbol("%C", 1); // fixes English for the song
        EXPECT_EQ(fresh.ParseChordSymbol(c.symbol, 2), c.result) << c.symbol.toStdString();
    }
}

TEST_F(ChordSymbolsTest, BlankSymbolIsNoChord)
{
    symbols.ParseChordSymbol("%C", 1);
    // Blanks and zero characters name no chord and add nothing to the count or the mark.
    EXPECT_EQ(symbols.ParseChordSymbol(QString("%  ") + QChar(0) + " " + QChar(0), 2), "");
    EXPECT_EQ(symbols.SongChordCount(), 1);
    EXPECT_EQ(symbols.ChordMark(), 0);
}

TEST_F(ChordSymbolsTest, ChordRecordsLastUntilTheNextChord)
{
    SongState song;
    // Four messages, three in use; messages 1 and 3 carry times 1000 and 3000.
    song.Table.MsgTable.resize(4);
    song.Table.MsgCount = 3;
    song.Table.at(1).Time = 1000;
    song.Table.at(3).Time = 3000;
    symbols.setSong(&song);

    symbols.ParseChordSymbol("%C", 1);
    // An open chord's message gets flag 2.
    EXPECT_EQ(song.Table.at(1).Flag, 2);
    symbols.ParseChordSymbol("%G", 3);
    // The next chord closes it with flag 0 and duration 3000 - 1000 = 2000.
    EXPECT_EQ(song.Table.at(1).Flag, 0);
    EXPECT_EQ(song.Table.at(1).Duration, 2000);
    EXPECT_EQ(song.Table.at(3).Flag, 2);
    EXPECT_EQ(symbols.ChordMark(), 2);
    EXPECT_EQ(symbols.ChordShift(), 1);
    EXPECT_EQ(symbols.SongChord(2), coded({"%", "%", pc(7)}));
    EXPECT_EQ(symbols.SongChord(3), "");
}

TEST_F(ChordSymbolsTest, ItalianSongIsReadAsItalian)
{
    EXPECT_EQ(symbols.ParseChordSymbol("%DOm", 1), coded({"%", "%", pc(0), "m"}));
    struct Case {
        QString symbol;
        QString result;
    };
    // In an Italian song a lower-case root is read too, unlike English roots.
    const Case cases[] = {
        {"%SOL7", coded({"%", "%", pc(7), "7"})},
        {"%sol7", coded({"%", "%", pc(7), "7"})},
        {"%SIb7", coded({"%", "%", pc(10), "7"})},
        {"%LAm/DO", coded({"%", "%", pc(9), "m/", "%", pc(0)})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(symbols.ParseChordSymbol(c.symbol, 2), c.result) << c.symbol.toStdString();

    // The next song detects its notation again.
    symbols.ResetSongChords();
    // After ResetSongChords, %Am is read as English again.
    EXPECT_EQ(symbols.ParseChordSymbol("%Am", 1), coded({"%", "%", pc(9), "m"}));
}
