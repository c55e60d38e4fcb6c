/*
 * Tests syllable advancing. nextSyllableEnd chooses how much of a row one step sings.
 * rowEndsBeforeNextNote decides whether a lyric event arrives before the next note-on, so the rest
 * of the row is sung whole. AdvanceLyricSyllable and AdvanceWordBoxSyllable paint the sung part
 * through the renderer onto a FakeKaraokeWindow. Tables come from tableOf: 0xFF with type 5 is a
 * MIDI lyric event, and 0x90 is a note-on carrying key and velocity.
 */
#include "lyrics/render/SyllableAdvance.h"
#include "lyrics/render/LyricRenderer.h"
#include "playback/songtable/SongTable.h"

#include "core/Settings.h"
#include "lyrics/FakeKaraokeWindow.h"
#include "lyrics/PixelCounts.h"
#include "support/SongRecords.h"

#include <gtest/gtest.h>

namespace {

TEST(SyllableAdvanceTest, LetterRulesFromTheFirstCharacter)
{
    struct Case {
        const char *row;
        const char *sung;
    };
    // "CAT SAT" sings "CAT " with its space, while "AT" and "ALL" sing only "A"; "AN" and "AR" are
    // sung whole.
    const Case cases[] = {
        {"LOVE ME", "LO"}, {"AND THE", "AN"},  {"HELLO", "HE"}, {"CAT SAT", "CAT "},
        {"AT", "A"},       {"AN", "AN"},       {"AR", "AR"},    {"ALL", "A"},
        {"love me", "lo"}, {"SHH LA", "SHH "},
    };
    for (const Case &c : cases) {
        const QString row = c.row;
        // The result is the 1-based position just after the syllable: "LOVE ME" gives 3, and
        // left(2) is "LO".
        EXPECT_EQ(row.left(nextSyllableEnd(row, 1) - 1), QString(c.sung)) << c.row;
    }
    // From the middle of a row: a vowel near the end sings the rest of the row.
    EXPECT_GE(nextSyllableEnd("HELLO", 3), 6);
}

TEST(SyllableAdvanceTest, RowEndingEventBeforeTheNextMelodyNote)
{
    struct Case {
        const char *name;
        SongTable table;
        bool whole;
    };
    // The whole row is sung when a lyric comes first, including one at the same tick as the note.
    // A velocity-0 note-on or a note on another channel does not count as the next note. "%C"
    // chord text does not end the row. An exhausted table does not end it either.
    const Case cases[] = {
        {"note first",
         tableOf({{0, 0xFF, 5, 0, "LOVE"}, {100, 0x90, 60, 90}, {200, 0xFF, 5, 0, "x"}}), false},
        {"lyric first",
         tableOf({{0, 0xFF, 5, 0, "LOVE"}, {100, 0xFF, 5, 0, "x"}, {200, 0x90, 60, 90}}), true},
        {"chord text passes",
         tableOf({{0, 0xFF, 5, 0, "L"}, {50, 0xFF, 5, 0, "%C"}, {100, 0x90, 60, 9}}), false},
        {"velocity 0 passed over",
         tableOf(
             {{0, 0xFF, 5, 0, "L"}, {50, 0x90, 60, 0}, {80, 0xFF, 5, 0, "x"}, {100, 0x90, 60, 9}}),
         true},
        {"lyric at the note's time",
         tableOf({{0, 0xFF, 5, 0, "L"}, {100, 0x90, 60, 90}, {100, 0xFF, 5, 0, "x"}}), true},
        {"other channel",
         tableOf({{0, 0xFF, 5, 0, "L"}, {100, 0x91, 60, 90}, {200, 0xFF, 5, 0, "x"}}), true},
        {"table ends", tableOf({{0, 0xFF, 5, 0, "L"}}), false},
    };
    for (const Case &c : cases) {
        const AdvanceContext context{c.table, 1, 0};
        EXPECT_EQ(rowEndsBeforeNextNote(context, false), c.whole) << c.name;
    }
    const SongTable box = tableOf({{0, 0xFF, 10, 1}, {50, 0xFF, 10, 8}, {100, 0x90, 60, 90}});
    // The same table ends the row only in word-box mode.
    EXPECT_TRUE(rowEndsBeforeNextNote({box, 1, 0}, true));
    EXPECT_FALSE(rowEndsBeforeNextNote({box, 1, 0}, false));
}

struct AdvanceFixture : ::testing::Test {
    AdvanceFixture() : renderer(settings.display)
    {
        settings.display.KaraokeForeColor = 0x800000;
        settings.display.KaraokePlayColor = 0xFF00FF;
        settings.display.KaraokeBackColor = 0xFFFFFF;
        settings.display.KaraokeBackPicture.clear();
        settings.display.KaraokeCenteredH = false;
        // Both pictures get the same font, back colour and height, then are cleared so later
        // colour counts see only the new paint.
        for (LyricPicture *pic : {&window.lyr, &window.sysex}) {
            pic->setFontSize(20);
            pic->setBackColor(0xFFFFFF);
            pic->setHeight(4000);
            pic->Cls();
        }
        renderer.setKaraokeForm(&window);
        renderer.SetupLyricFonts();
    }
    Settings settings;
    FakeKaraokeWindow window;
    LyricRenderer renderer;
};

TEST_F(AdvanceFixture, LyricAndWordBoxAdvancesPaintTheSungPart)
{
    const SongTable table = tableOf(
        {{0, 0xFF, 5, 0, "x"}, {100, 0x90, 60, 90}, {300, 0x90, 62, 90}, {900, 0xFF, 5, 0, "y"}});
    renderer.SetLyricRow(2, "LOVE ME");
    int syllable = 0;
    QString recorded;
    // The callback receives the sung text, the line and the starting position; "LO" is sung from
    // position 1 of row 2.
    AdvanceLyricSyllable(renderer, {table, 1, 0}, 2, syllable,
                         [&](const QString &text, qint32, int line, int pos) {
                             recorded = QString("%1@%2:%3").arg(text).arg(line).arg(pos);
                         });
    // The syllable now points at position 3, where the next step starts; two characters count as
    // sung.
    EXPECT_EQ(syllable, 3);
    EXPECT_EQ(recorded, "LO@2:1");
    EXPECT_EQ(renderer.rows.HighlightRow, 2);
    EXPECT_EQ(renderer.rows.SungCount, 2);

    // No row being sung: -1 and nothing painted.
    renderer.rows.WordBoxRow = 1;
    const QImage before = window.sysex.image();
    EXPECT_EQ(AdvanceWordBoxSyllable(renderer, {table, 1, 0}), -1);
    EXPECT_EQ(window.sysex.image(), before);

    renderer.rows.WordBoxRows[1] = "AND THE";
    renderer.rows.WordBoxRow = 2;
    renderer.rows.WordBoxSyllable = 1;
    // Starting at 1 in "AND THE", the step sings "AN", leaves the syllable at 3 and paints in the
    // play colour.
    EXPECT_EQ(AdvanceWordBoxSyllable(renderer, {table, 1, 0}), 1);
    EXPECT_EQ(renderer.rows.WordBoxSyllable, 3);
    EXPECT_GT(countColour(window.sysex.image(), 0xFF00FF), 0);

    window.sysex.setVisible(false);
    // With the sysex picture hidden, the step returns 0.
    EXPECT_EQ(AdvanceWordBoxSyllable(renderer, {table, 1, 0}), 0);
}

} // namespace
