/*
 * Checks helpers of the player core: FormatTime, chord recognition, SQL quoting, CleanAuthorName's
 * split of an author into ten 100-character search slots, and SetIndexMarker. SetIndexMarker is
 * driven through the IndexMarkerHost interface: a fake supplies the play position and a
 * time-sorted message table, answers time lookups, and records each marker it is asked to add.
 */
#include "core/ZelvioMod.h"
#include "core/IndexMarkerHost.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

TEST(FormatTime, ShowsMinutesSecondsAndMilliseconds)
{
    // Minutes are not capped at two digits (6000 s gives 100), and the milliseconds are rounded on
    // their own without carrying into the seconds, as 59.9996 shows.
    const std::pair<float, QString> cases[] = {
        {75.5f, "01:15:500"},     {0.0f, "00:00:000"},     {725.25f, "12:05:250"},
        {59.9996f, "00:59:1000"}, {6000.0f, "100:00:000"}, {3.007f, "00:03:007"},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(FormatTime(seconds), text) << seconds;
}

TEST(Chords, IsChordSymbolRecognisesChordNames)
{
    // Accepted: a root A to G, an optional # or b, a suffix such as m, maj7, dim, aug, sus4, add9,
    // + or -, an optional /bass, and inner or trailing spaces.
    for (const QString chord :
         {"Am",    "Am7",   "Amaj7", "Am/G", "Ab",  "Bb7", "C6",   "C13", "Cdim",  "Caug",
          "Cadd9", "Csus4", "D#m",   "C+",   "C/E", "C-",  "G   ", "E",   "F min", "Cb"})
        EXPECT_TRUE(IsChordSymbol(chord)) << chord.toStdString();

    const QString nineteen = QString("Cmaj7").leftJustified(19, u' ');
    // Rejected: an unknown suffix, B or H as a root, a lowercase root, a slash without a bass
    // note, and plain words.
    for (const QString text : {"C0", "Cmi", "CB", "Hm", "cm", "Am/", "", "Day", "Go home"})
        EXPECT_FALSE(IsChordSymbol(text)) << text.toStdString();
    // A symbol accepted at 18 characters is rejected when padded to 19, so the length limit counts
    // trailing spaces.
    EXPECT_FALSE(IsChordSymbol(nineteen));
    EXPECT_TRUE(IsChordSymbol(nineteen.left(18)));
}

TEST(Chords, IsChordRootTakesUpperCaseRootsOf14Or15Characters)
{
    // Length decides: C plus 13 is 14 characters and C plus 14 is 15, both accepted; 13 and 16 are
    // not, nor a lowercase or H root.
    EXPECT_TRUE(IsChordRoot("C" + QString("x").repeated(13)));
    EXPECT_TRUE(IsChordRoot("C" + QString("x").repeated(14)));
    EXPECT_TRUE(IsChordRoot("G" + QString("x").repeated(13)));
    EXPECT_FALSE(IsChordRoot("c" + QString("x").repeated(13)));
    EXPECT_FALSE(IsChordRoot("H" + QString("x").repeated(13)));
    EXPECT_FALSE(IsChordRoot("C" + QString("x").repeated(12)));
    EXPECT_FALSE(IsChordRoot("C" + QString("x").repeated(15)));
}

TEST(SqlQuote, DoublesSingleQuotesAndKeepsDoubledOnes)
{
    // A quote already doubled stays as it is and a lone quote is doubled: in ''' the first pair is
    // kept and the third quote becomes two.
    const std::pair<QString, QString> cases[] = {
        {"it's", "it''s"},
        {"it''s", "it''s"},
        {"'''", "''''"},
        {"abc'", "abc''"},
        {"'", "''"},
        {"a'b'c", "a''b''c"},
        {"a text without quotes", "a text without quotes"},
    };
    for (const auto &[text, quoted] : cases) {
        const QString input = text;
        EXPECT_EQ(SqlQuote(input), quoted) << text.toStdString();
        // The argument is left unchanged.
        EXPECT_EQ(input, text);
    }
}

namespace {

// The ten slotTexts of an author's search terms, read trimmed.
QStringList slotsOf(const QString &terms)
{
    // Slot i is characters i*100 to i*100+99 of the result, trimmed of blanks.
    QStringList slotTexts;
    for (int i = 0; i < 10; ++i)
        slotTexts << terms.mid(i * 100, 100).trimmed();
    return slotTexts;
}

QStringList padTo10(QStringList slotTexts)
{
    // Expected lists name only filled slots; the rest compare as empty.
    while (slotTexts.size() < 10)
        slotTexts << QString();
    return slotTexts;
}

} // namespace

TEST(CleanAuthorName, CutsTheNameIntoWordsAndASwappedPair)
{
    struct Case {
        QString name, cleaned;
        QStringList slotTexts;
    } cases[] = {
        {"Xy Abcde, Fghij",
         "Xy Abcde  Fghij",
         {"Xy Abcde  Fghij", "Xy Abcde", "Fghij", "Fghij Xy Abcde"}},
        {"Ab Cd", "Ab Cd", {"Ab Cd"}},
        {"Queen", "Queen", {"Queen"}},
        {"Xy(Ab) Cdefg", "Xy Ab  Cdefg", {"Xy Ab  Cdefg", "Xy Ab", "Cdefg", "Cdefg Xy Ab"}},
        {"A.B-C,D@E#F\\G/H(I)J*K+L",
         "A B C D E F G H I J K L",
         {"A B C D E F G H I J K L", "A B", "C D", "E F", "G H", "I J", "K L", "C D A B"}},
        {"Abc Def Ghi", "Abc Def Ghi", {"Abc Def Ghi", "Abc", "Def", "Ghi", "Def Abc"}},
    };
    for (Case &c : cases) {
        QString name = c.name;
        const QString terms = CleanAuthorName(name);
        EXPECT_EQ(terms.size(), 1000);
        EXPECT_EQ(name, c.cleaned);
        EXPECT_EQ(slotsOf(terms), padTo10(c.slotTexts)) << c.name.toStdString();
    }
}

TEST(CleanAuthorName, DropsWordsPastTheNinthSlotAndKeepsTheSwappedPair)
{
    QStringList words;
    for (char c = 'a'; c < 'a' + 12; ++c)
        words << QString(5, QChar(c));
    QString name = words.join(u' ');

    // Twelve words give the name, the first eight words and the swapped pair: 1 + 8 + 1 fills all
    // ten slots, so words nine to twelve are dropped.
    const QString terms = CleanAuthorName(name);

    EXPECT_EQ(terms.size(), 1000);
    QStringList expected{name};
    expected << words.mid(0, 8) << "bbbbb aaaaa";
    EXPECT_EQ(slotsOf(terms), expected);
}

TEST(CleanAuthorName, CutsAWordLongerThanOneSlot)
{
    QString name = "Abc " + QString("w").repeated(150);
    const QStringList slotTexts = slotsOf(CleanAuthorName(name));
    EXPECT_EQ(slotTexts[1], "Abc");
    EXPECT_EQ(slotTexts[2], QString("w").repeated(100));
    // The swapped text is the 150 w, a blank and Abc; keeping its first 100 characters leaves only
    // w.
    EXPECT_EQ(slotTexts[3], QString("w").repeated(100)); // the swapped pair is cut as well
}

namespace {

class FakeIndexMarkerHost : public IndexMarkerHost {
public:
    struct MarkerCall {
        QString caption;
        qint16 bar, beat;
        qint32 time;
        qint16 number, returned;
    };

    qint32 position = 0;
    std::vector<MsgRecord> table; // index 0 is the sentinel
    std::vector<MarkerCall> markers;

    qint32 mMidiOutPosition() override { return position; }
    // Returns 0 when the record at startIndex is already later than timeMs; otherwise it steps
    // forward to the last record whose time is not past timeMs, which relies on the table being
    // sorted by time.
    qint32 FindMsgAtTime(qint32 startIndex, qint32 timeMs) override
    {
        if (table.at(startIndex).Time > timeMs)
            return 0;
        qint32 i = startIndex;
        while (i + 1 < qint32(table.size()) && table[i + 1].Time <= timeMs)
            ++i;
        return i;
    }
    MsgRecord MsgTableRecord(qint32 index) override { return table.at(index); }
    void AddMarker(const QString &caption, qint16 bar, qint16 beat, qint32 timeMs,
                   qint16 markerNumber, qint16 &returned) override
    {
        // Stores returned as it arrives, before overwriting it with 7, so the test sees the value
        // SetIndexMarker passed in.
        markers.push_back({caption, bar, beat, timeMs, markerNumber, returned});
        returned = 7;
    }
};

} // namespace

TEST(SetIndexMarker, MarksTheRecordAtThePlayPositionAsMarkerZero)
{
    FakeIndexMarkerHost host;
    host.position = 1500;
    // Each record is a time followed by the bar and beat of the caption; searched from index 0,
    // 1500 ms stops at the 1000 ms record because the next is at 2000.
    host.table = {{-1, 0, 0}, {0, 1, 1}, {1000, 12, 3}, {2000, 13, 1}};

    SetIndexMarker(host);

    ASSERT_EQ(host.markers.size(), 1u);
    const auto &m = host.markers[0];
    EXPECT_EQ(m.caption, "12:3");
    EXPECT_EQ(m.bar, 12);
    EXPECT_EQ(m.beat, 3);
    EXPECT_EQ(m.time, 1000);
    EXPECT_EQ(m.number, 0);
    // Marker number 0, with 0 as the incoming returned value.
    EXPECT_EQ(m.returned, 0);
}

TEST(SetIndexMarker, BeforeTheFirstRecordReadsTheSentinel)
{
    FakeIndexMarkerHost host;
    host.position = 0;
    // Searched from index 0, the sentinel at -1 ms is not past 0 ms but the 250 ms record is, so
    // index 0 is marked, with time -1 and caption 0:0.
    host.table = {{-1, 0, 0}, {250, 1, 2}};

    SetIndexMarker(host);

    ASSERT_EQ(host.markers.size(), 1u);
    EXPECT_EQ(host.markers[0].caption, "0:0");
    EXPECT_EQ(host.markers[0].time, -1);
}
