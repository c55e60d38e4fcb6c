/*
 * Checks the LRC reader: two static helpers, one turning a time tag into milliseconds and one
 * cutting a line into tagged pieces, then whole loads through a bed that wires the reader to a
 * line builder and a song table. Bed tests load a text and read back the built lines and table
 * records, checking times, line and character positions, durations, the offset line, line-end and
 * byte variants, and pictures merged by time.
 */
#include "playback/media/LrcLyrics.h"
#include "lyrics/linebuilder/LineBuilder.h"
#include "platform/queue/VirtualClock.h"
#include "playback/SongState.h"
#include "support/FixedWidthMeasurer.h"

#include <gtest/gtest.h>

namespace {

struct Syllable {
    qint32 time;
    QString text;
    qint32 line;
    int pos;
};

// Members are built in declaration order, so the song, lines, measurer and clock exist before the
// builder that takes them, and the builder exists before the reader.
struct LrcBed {
    // Loads `text`; the lines and the table's records.
    bool load(const QByteArray &text, const QList<Mp3Picture> &pictures = {})
    {
        return reader.LoadLrcLyrics(text, pictures);
    }
    QStringList lineTexts() const { return lines.LyricLines.mid(1); }
    QList<Syllable> syllables() const
    {
        QList<Syllable> out;
        // Records run from 1 to MsgCount; only syllable records are kept, so pictures drop out.
        for (qint32 i = 1; i <= song.Table.MsgCount; ++i) {
            const SongEvent &r = song.Table.at(i);
            if (r.Status == LrcLyrics::SyllableStatus)
                out.append({r.Time, r.Text, r.Line, r.CharPos});
        }
        return out;
    }
    QList<qint32> times() const
    {
        QList<qint32> out;
        for (qint32 i = 1; i <= song.Table.MsgCount; ++i)
            out << song.Table.at(i).Time;
        return out;
    }

    SongState song;
    LyricLineState lines;
    FixedWidthMeasurer measurer{250, 10}; // 25 characters a line
    VirtualClock clock{0};
    LineBuilder builder{lines, song, measurer, clock};
    LrcLyrics reader{builder, song.Table};
};

} // namespace

TEST(LrcLyrics, TimeTagsReadAsMinutesSecondsAndTenths)
{
    // Worked case: [01:02.34] is 60000 + 2000 + 3 tenths = 62300; the second fraction digit is
    // dropped, so 00:10.05 gives 10000. A huge minute count is capped at 9,999,999, and a text or
    // empty tag gives 0.
    const std::pair<const char *, qint32> cases[] = {
        {"[01:02.34]", 62300},         {"01.02.34", 62300}, {"00:10.5", 10500},
        {"00:10.50", 10500},           {"00:10.05", 10000}, {"00:07", 7000},
        {"12345678901:00", 9'999'999}, {"ar:Someone", 0},   {"", 0},
    };
    for (const auto &[tag, ms] : cases)
        EXPECT_EQ(LrcLyrics::LrcTimeToMs(QString::fromLatin1(tag)), ms) << tag;
}

TEST(LrcLyrics, ALineIsCutIntoPiecesAtItsTags)
{
    // Here the word tag starts the second piece; in the next call it stays inside the first piece,
    // and only the bracket tag starts a new one.
    EXPECT_EQ(LrcLyrics::FindLrcTag("[00:01.00]Hello <00:02.00>world"),
              (QStringList{"[00:01.00]Hello ", "<00:02.00>world"}));
    EXPECT_EQ(LrcLyrics::FindLrcTag("[00:01.00]a <00:02.00>b [00:03.00]c"),
              (QStringList{"[00:01.00]a <00:02.00>b ", "[00:03.00]c"}));
    EXPECT_EQ(LrcLyrics::FindLrcTag("[unclosed"), QStringList{"[unclosed"});
    QString many;
    for (int i = 0; i < 300; ++i)
        many += "<00:01.00>x";
    EXPECT_EQ(LrcLyrics::FindLrcTag(many).size(), LrcLyrics::MaxPieces);
}

TEST(LrcLyrics, WordTagsBecomeSyllablesOfOneLineWithTheirDurations)
{
    LrcBed bed;
    EXPECT_TRUE(bed.load("[ar:Someone]\r\n[00:01.00]Hello <00:02.00>world\r\n[00:03.50]Next\r\n"));
    EXPECT_EQ(bed.lineTexts(), (QStringList{"Hello world", "Next"}));
    const QList<Syllable> s = bed.syllables();
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].time, 1000);
    EXPECT_EQ(s[1].text, "world");
    EXPECT_EQ(s[1].line, 1);
    // "world" starts at character 7 of "Hello world", counting from 1.
    EXPECT_EQ(s[1].pos, 7);
    EXPECT_EQ(s[2].line, 2);
    // Each duration runs to the next record's time: 2000 − 1000 for "Hello", and 3500 − 2000 for
    // "world".
    EXPECT_EQ(bed.song.Table.at(0).Duration, 1000);
    EXPECT_EQ(bed.song.Table.at(1).Duration, 1000);
    EXPECT_EQ(bed.song.Table.at(2).Duration, 1500);
    EXPECT_EQ(bed.song.Table.at(1).Data1, LrcLyrics::SyllableType);
}

TEST(LrcLyrics, AWordWiderThanThePictureOpensALine)
{
    LrcBed bed;
    bed.load("[00:01.00]Twelve chars<00:02.00> and more <00:03.00>words");
    EXPECT_EQ(bed.lineTexts(), (QStringList{"Twelve chars and more ", "words"}));
    EXPECT_EQ(bed.syllables().last().line, 2);
    EXPECT_EQ(bed.syllables().last().pos, 1);
}

TEST(LrcLyrics, TheOffsetLineShiftsEveryTimeAndShortTagsStayText)
{
    LrcBed later;
    later.load("{++:--}500\r\n[00:01.00]a\r\n<00:02.00>b");
    EXPECT_EQ(later.times(), (QList<qint32>{1500, 2500}));

    LrcBed earlier;
    // 200 − 500 is held at 0.
    earlier.load("{++:--}-500\r\n[00:00.20]a");
    EXPECT_EQ(earlier.times(), QList<qint32>{0});

    LrcBed text;
    // "[1:]" is no time tag, so it stays text, the load reports false and the table stays empty.
    EXPECT_FALSE(text.load("[1:]x\r\nplain line"));
    EXPECT_EQ(text.lineTexts(), (QStringList{"[1:]x", "plain line"}));
    EXPECT_EQ(text.song.Table.MsgCount, 0);
}

TEST(LrcLyrics, LineEndsAndAByteOrderMarkReadLikeCrLf)
{
    const QByteArray crlf = "[00:01.00]Un\r\n[00:02.00]Deux\r\n";
    LrcBed twin;
    twin.load(crlf);
    for (QByteArray variant :
         {QByteArray("[00:01.00]Un\n[00:02.00]Deux\n"), QByteArray("[00:01.00]Un\r[00:02.00]Deux"),
          QByteArray("\xEF\xBB\xBF") + crlf}) {
        LrcBed bed;
        bed.load(variant);
        EXPECT_EQ(bed.lineTexts(), twin.lineTexts());
        EXPECT_EQ(bed.times(), twin.times());
    }
}

// ASCII text is read a line at a time, other text decoded whole: both give the same lines.
TEST(LrcLyrics, AccentedTextReadsInItsEncodingLikePlainText)
{
    LrcBed plain;
    plain.load("[00:01.00]Cafe <00:02.00>ole\r\n[00:03.00]encore");
    // Both variants spell the accented letters with different bytes; each must read back as the
    // same text, timed like the unaccented load.
    for (const QByteArray variant : {QByteArray("[00:01.00]Caf\xC3\xA9 <00:02.00>ol\xC3\xA9\r\n"
                                                "[00:03.00]encore"),
                                     QByteArray("[00:01.00]Caf\xE9 <00:02.00>ol\xE9\r\n"
                                                "[00:03.00]encore")}) {
        LrcBed bed;
        bed.load(variant);
        EXPECT_EQ(bed.lineTexts(),
                  (QStringList{QString::fromUtf8("Caf\xC3\xA9 ol\xC3\xA9"), "encore"}));
        EXPECT_EQ(bed.times(), plain.times());
    }
}

TEST(LrcLyrics, PicturesGoWhereTheirTimesFallWhateverTheirOrder)
{
    LrcBed bed;
    bed.load("[00:01.00]a\r\n[00:04.00]b\r\n[00:08.00]c",
             {{"/s/late.jpg", 6000}, {"/s/pic.jpg", 5000}, {"/s/first.jpg", 0}});
    EXPECT_EQ(bed.times(), (QList<qint32>{0, 1000, 4000, 5000, 6000, 8000}));
    const SongTable &t = bed.song.Table;
    EXPECT_EQ(t.at(1).Status, SongEvent::Picture);
    EXPECT_EQ(t.at(4).Text, "/s/pic.jpg");
    EXPECT_EQ(t.at(4).Status, SongEvent::Picture);
    EXPECT_EQ(t.at(5).Text, "/s/late.jpg");
    // The syllables' durations skip the pictures.
    EXPECT_EQ(t.at(2).Duration, 3000);
}

TEST(LrcLyrics, AReadErrorKeepsWhatWasReadAndLeavesTheLaterPicturesOut)
{
    LrcBed bed;
    // With false as the third argument this is a failed read: the picture at 1000 falls among the
    // lines read and stays, while the one at 9000 lies past them and is dropped.
    bed.reader.LoadLrcLyrics("[00:01.00]a\r\n[00:02.00]b", {{"/s/p.jpg", 1000}, {"/s/q.jpg", 9000}},
                             false);
    EXPECT_EQ(bed.times(), (QList<qint32>{1000, 1000, 2000}));
}
