/*
 * Tests MarkerList on its own, with no player or widget. Each test fills a list through AddMarker,
 * mostly with the listWith helper, and reads back the stored entries, the button captions,
 * tooltips and enabled flags, the paging (MarkerPage, prev/next), the current marker and the loop.
 * Button 0 belongs to the position marker. Button i shows song marker MarkerPage + i, so most
 * paging checks come down to that sum.
 */
#include "playback/markers/MarkerList.h"

#include <gtest/gtest.h>

namespace {
// A list whose buttons fit `shown` markers, filled with markers 1..count at bar 2.
MarkerList listWith(int count, int shown = MarkerList::LastButton)
{
    // Bar 2 keeps every marker clear of the song-start filter that the next test shows refusing
    // some texts at bar 1, beat 1. Each marker k gets time 1000 × k ms.
    MarkerList list;
    // The shown count decides which markers get a button; the 8-button tests rely on marker 9
    // having none until the page moves.
    list.setButtonsShown(shown);
    // A last argument of -1 appends a song marker; AddMarker returns the marker's number (1, 2,
    // ...), and the position marker takes 0 instead.
    for (int k = 1; k <= count; ++k)
        list.AddMarker(QStringLiteral("verse %1").arg(k), 2, 1, 1000 * k, -1);
    return list;
}
} // namespace

TEST(MarkerList, TextsAreProperCasedAndMarkersAtTheSongStartAreFiltered)
{
    struct Case {
        QString text;
        int bar, beat;
        // A refused marker also leaves LastMarker at 0, as the loop below checks.
        int result; // 0: refused
        QString stored;
    };
    // Texts are trimmed and each word is capitalised. At bar 1, beat 1, a file name such as
    // "song.mid" or a text over 20 characters is refused, while the same text anywhere else is
    // kept whole, as the 21-character case at bar 3 shows.
    const Case cases[] = {
        {"intro part", 1, 1, 1, "Intro Part"},
        {"  CHORUS  ", 1, 1, 1, "Chorus"},
        {"song.mid", 1, 1, 0, ""},
        {"song.mid", 2, 1, 1, "Song.mid"},
        {"song.mid", 1, 2, 1, "Song.mid"},
        {QString(21, u'a'), 1, 1, 0, ""},
        {QString(20, u'a'), 1, 1, 1, "A" + QString(19, u'a')},
        {QString(21, u'a'), 3, 1, 1, "A" + QString(20, u'a')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        MarkerList list;
        // Every case uses time 500, so only bar and beat decide the filtering.
        EXPECT_EQ(list.AddMarker(c.text, c.bar, c.beat, 500, -1), c.result);
        EXPECT_EQ(list.LastMarker(), c.result);
        if (c.result > 0) {
            EXPECT_EQ(list.entry(c.result).Text, c.stored);
        }
    }
}

TEST(MarkerList, ALongTextStandsWholeInTheToolTipAndShortenedOnItsButton)
{
    MarkerList list;
    // 90 twips a character; button 1 less the margin leaves room for 11 characters.
    list.captionWidth = [](const QString &caption) { return int(caption.size()) * 90; };
    list.buttonWidth = 11 * 90 + MarkerList::CaptionMargin;
    const QString text = QStringLiteral("The Very Long Chorus At The End"); // 31 characters
    // The text goes in lowercased and cut to 30 characters and comes back proper-cased, so the
    // stored Text equals the first 30 characters of the original.
    ASSERT_EQ(list.AddMarker(text.toLower().left(30), 5, 3, 9000, -1), 1);
    EXPECT_EQ(list.entry(1).Text, text.left(30));
    // The tooltip keeps the full text after "bar:beat - ", even though the caption is cut short.
    EXPECT_EQ(list.button(1).toolTip, "5:3 - " + text.left(30));
    // "1.The Very L" is one too wide; the blank left at the end of "The Very " goes too.
    EXPECT_EQ(list.button(1).caption, "1.The Very");
    EXPECT_EQ(list.entry(1).Caption, "1.The Very");
    // Added markers get an enabled button at once, but they are not Ready, so canJumpTo still
    // refuses them (see MarkersBecomeReadyOnlyWhenQueued).
    EXPECT_TRUE(list.button(1).enabled);
    EXPECT_FALSE(list.entry(1).Ready);
}

TEST(MarkerList, ACaptionThatNeverFitsEndsWithTheNumberAlone)
{
    MarkerList list;
    // No text ever fits in 810 twips, so the caption shrinks down to the number and dot alone. The
    // stored Text is not shortened.
    list.captionWidth = [](const QString &) { return 100000; };
    list.buttonWidth = 810;
    ASSERT_EQ(list.AddMarker("verse", 2, 1, 0, -1), 1);
    EXPECT_EQ(list.button(1).caption, "1.");
    EXPECT_EQ(list.entry(1).Text, "Verse");
}

// The position marker uses slot 0. Its caption is its bar:beat text and its tooltip ends in
// "Index". Unlike song markers it can be jumped to as soon as it is added, and it leaves
// LastMarker unchanged.
TEST(MarkerList, ThePositionMarkerIsReadyAtOnceAndShowsOnIndex)
{
    MarkerList list = listWith(2);
    EXPECT_FALSE(list.canJumpTo(0));
    EXPECT_FALSE(list.button(0).enabled);
    EXPECT_EQ(list.AddMarker("12:3", 12, 3, 24000, 0), 0);
    EXPECT_TRUE(list.canJumpTo(0));
    EXPECT_EQ(list.button(0).caption, "12:3");
    EXPECT_EQ(list.button(0).toolTip, "12:3 - Index");
    EXPECT_TRUE(list.button(0).enabled);
    EXPECT_EQ(list.entry(0).Time, 24000);
    EXPECT_EQ(list.LastMarker(), 2); // the song's markers stay
}

TEST(MarkerList, MarkersBecomeReadyOnlyWhenQueued)
{
    MarkerList list = listWith(3);
    // An added marker stays unjumpable until SetMarkerReady marks it.
    EXPECT_FALSE(list.canJumpTo(2));
    list.SetMarkerReady(2, true);
    EXPECT_TRUE(list.canJumpTo(2));
    EXPECT_FALSE(list.canJumpTo(4)); // beyond the last
}

TEST(MarkerList, ShowMarkersEmptiesTheStripForANewSong)
{
    MarkerList list = listWith(14, 8);
    list.AddMarker("1:1", 1, 1, 0, 0);
    list.CurrentMarker = 3;
    list.setLoop(true);
    list.MarkerPage = 4;
    // ShowMarkers resets every piece of state set above, so a new song starts with an empty strip.
    list.ShowMarkers();
    EXPECT_EQ(list.LastMarker(), 0);
    EXPECT_EQ(list.button(0).caption, "Index");
    EXPECT_FALSE(list.button(0).enabled);
    for (int i = 1; i <= MarkerList::LastButton; ++i) {
        EXPECT_EQ(list.button(i).caption, QString::number(i));
        EXPECT_FALSE(list.button(i).enabled);
    }
    EXPECT_FALSE(list.loopOn());
    EXPECT_FALSE(list.loopEnabled());
    // Only "below 1" is checked, since LoopOff is the value setLoop(false) gives.
    EXPECT_LT(list.LoopMarker, 1);
    EXPECT_EQ(list.MarkerPage, 0);
    EXPECT_EQ(list.CurrentMarker, 0);
    EXPECT_FALSE(list.prevEnabled());
    EXPECT_FALSE(list.nextEnabled());
}

TEST(MarkerList, MarkersBeyondTheShownButtonsEnableTheNextButton)
{
    MarkerList list = listWith(8, 8);
    EXPECT_FALSE(list.nextEnabled());
    EXPECT_TRUE(list.button(8).enabled);
    list.AddMarker("more", 9, 1, 9000, -1);
    EXPECT_TRUE(list.nextEnabled());
    EXPECT_EQ(list.button(8).caption, "8.Verse 8"); // marker 9 has no button yet
    // One page step moves by a single marker: MarkerPage becomes 1, so button 8 shows marker 9 and
    // button 1 shows marker 2.
    list.NextMarkerPage();
    EXPECT_EQ(list.button(8).caption, "9.More");
    EXPECT_EQ(list.button(1).caption, "2.Verse 2");
    EXPECT_TRUE(list.prevEnabled());
    EXPECT_FALSE(list.nextEnabled());
}

TEST(MarkerList, AMarkerNumberChoosesTheButtonThatWillShowIt)
{
    struct Case {
        int markers, shown, page, n;
        int button, pageAfter;
    };
    // buttonForMarker keeps MarkerPage + button == n. For 20 markers on 8 buttons at page 0,
    // marker 15 lands on button 8 with page 7, and marker 10 on button 8 with page 2. Marker 2 at
    // page 5 pulls the page back to 1. Marker 6 at page 3 already fits on button 3. Marker 0
    // leaves the page alone.
    const Case cases[] = {
        {20, 8, 0, 15, 8, 7},                        // past button 11: onto the last button shown
        {20, 8, 5, 2, 1, 1},                         // scrolled off to the left: onto button 1
        {20, 8, 3, 6, 3, 3},                         // on the page: its own button
        {20, 8, 0, 10, 8, 2},                        // past the buttons shown: onto the last one
        {20, 11, 0, 11, 11, 0}, {20, 8, 0, 0, 0, 0}, // the position marker
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        MarkerList list = listWith(c.markers, c.shown);
        list.MarkerPage = c.page;
        EXPECT_EQ(list.buttonForMarker(c.n), c.button);
        EXPECT_EQ(list.MarkerPage, c.pageAfter);
        if (c.n > 0) {
            EXPECT_EQ(list.CurrentMarker, c.n);
            EXPECT_EQ(list.MarkerPage + c.button, c.n);
        }
    }
}

TEST(MarkerList, ScrollingToAMarkerLeavesItOneBeforeTheLastButton)
{
    struct Case {
        int markers, shown, n, page;
    };
    // With 10 buttons, marker 12 goes to button 9 (page 3). Marker 3 would need a negative page,
    // so the page stays 0. Marker 20 has no marker after it, so page 10 puts it on the last
    // button.
    const Case cases[] = {
        {20, 10, 12, 3},  // buttons show 4..13
        {20, 10, 3, 0},   // near the start: no scrolling
        {20, 10, 20, 10}, // the last marker stands on the last button
        {5, 10, 5, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        MarkerList list = listWith(c.markers, c.shown);
        list.scrollTo(c.n);
        EXPECT_EQ(list.MarkerPage, c.page);
        EXPECT_EQ(list.CurrentMarker, c.n);
        // The highlight lands on button n − page, the button now showing marker n.
        EXPECT_TRUE(list.button(c.n - c.page).highlighted);
        EXPECT_EQ(list.button(c.n - c.page).caption, QStringLiteral("%1.Verse %1").arg(c.n));
    }
}

TEST(MarkerList, TheLoopTakesTheCurrentMarker)
{
    MarkerList list = listWith(5);
    // The loop can be turned on once the list has markers.
    EXPECT_TRUE(list.loopEnabled());
    list.CurrentMarker = 3;
    // The loop takes whatever CurrentMarker holds at the moment it is switched on.
    list.setLoop(true);
    EXPECT_EQ(list.LoopMarker, 3);
    list.setLoop(false);
    EXPECT_EQ(list.LoopMarker, MarkerList::LoopOff);
}
