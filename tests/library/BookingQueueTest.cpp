/*
 * Tests the booking queue through its public calls: booking into 1-based slots until 99 are taken,
 * removing and swapping bookings, stepping key and tempo within limits, and loading saved lines.
 * The helpers build a row whose file path comes from its title, read the booked titles back in
 * slot order, and check that every slot shows its own number.
 */
#include "library/BookingQueue.h"

#include <gtest/gtest.h>

namespace {

// Key and tempo default to empty strings, and the file path is built from the title, so
// booking("e") gets "/songs/e.kar", which the removal test reads back from slot 4.
BookingQueue::Row booking(const QString &title, const QString &key = {}, const QString &tempo = {})
{
    BookingQueue::Row r;
    r[BookingQueue::Title] = title;
    r[BookingQueue::Key] = key;
    r[BookingQueue::Tempo] = tempo;
    r[BookingQueue::File] = "/songs/" + title + ".kar";
    return r;
}

QStringList titles(const BookingQueue &q)
{
    QStringList out;
    // Slots run from 1, and only the first QueueCount() of them are read, so empty slots add
    // nothing to the list.
    for (int slot = 1; slot <= q.QueueCount(); ++slot)
        out << q.cell(slot, BookingQueue::Title);
    return out;
}

void expectNumbered(const BookingQueue &q)
{
    // Every slot up to Slots is checked, booked or not, so this also catches a freed slot that
    // lost its number.
    for (int slot = 1; slot <= BookingQueue::Slots; ++slot)
        ASSERT_EQ(q.cell(slot, BookingQueue::Number), QString::number(slot));
}

} // namespace

TEST(BookingQueue, HoldsNinetyNineBookingsAndRefusesTheHundredth)
{
    BookingQueue q;
    for (int i = 1; i <= 99; ++i)
        ASSERT_EQ(q.book(booking(QString::number(i))), i);
    // A full queue answers 0 instead of a slot, and findTitle answers 0 for a title that was never
    // booked.
    EXPECT_EQ(q.book(booking("100")), 0);
    EXPECT_EQ(q.QueueCount(), 99);
    EXPECT_EQ(q.findTitle("42"), 42);
    EXPECT_EQ(q.findTitle("100"), 0);
}

TEST(BookingQueue, RemovingMovesLaterBookingsUpAndKeepsTheNumbers)
{
    BookingQueue q;
    for (const char *t : {"a", "b", "c", "d", "e"})
        q.book(booking(t));
    // Removing slot 3 of five moves d and e up to slots 3 and 4, and slot 5 is left empty in every
    // column from Title on, while its Number stays.
    q.RemoveBooking(3, 3);
    EXPECT_EQ(titles(q), (QStringList{"a", "b", "d", "e"}));
    EXPECT_EQ(q.cell(4, BookingQueue::File), "/songs/e.kar");
    for (int column = BookingQueue::Title; column < BookingQueue::Columns; ++column)
        EXPECT_TRUE(q.cell(5, column).isEmpty());
    expectNumbered(q);
}

TEST(BookingQueue, MovesSwapNeighboursWithinTheBookingsOnly)
{
    BookingQueue q;
    for (const char *t : {"a", "b", "c"})
        q.book(booking(t));
    // The top booking cannot move up and the last one cannot move down; slot 4 is empty, so it is
    // refused as well.
    EXPECT_FALSE(q.moveUp(1));
    EXPECT_FALSE(q.moveDown(3));
    EXPECT_FALSE(q.moveDown(4));
    EXPECT_EQ(titles(q), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(q.moveDown(1));
    EXPECT_EQ(titles(q), (QStringList{"b", "a", "c"}));
    EXPECT_TRUE(q.moveUp(3));
    EXPECT_EQ(titles(q), (QStringList{"b", "c", "a"}));
    expectNumbered(q);
}

TEST(BookingQueue, KeyAndTempoStepWithinTheirRanges)
{
    BookingQueue q;
    q.book(booking("a", "12", "99"));
    q.book(booking("b"));
    // A key of "12" is the top and is refused; a tempo of "99" takes one step up to "100", then
    // the next step is refused.
    EXPECT_FALSE(q.stepKey(1, true));
    EXPECT_EQ(q.cell(1, BookingQueue::Key), "12");
    EXPECT_TRUE(q.stepKey(1, false));
    EXPECT_EQ(q.cell(1, BookingQueue::Key), "11");
    EXPECT_TRUE(q.stepTempo(1, true));
    EXPECT_FALSE(q.stepTempo(1, true));
    EXPECT_EQ(q.cell(1, BookingQueue::Tempo), "100");
    // An empty key counts as zero, so one step up gives "1" and one step down gives "-1".
    q.stepKey(2, true);
    EXPECT_EQ(q.cell(2, BookingQueue::Key), "1");
    BookingQueue other;
    other.book(booking("c"));
    other.stepKey(1, false);
    EXPECT_EQ(other.cell(1, BookingQueue::Key), "-1");
    EXPECT_FALSE(q.stepKey(3, true)); // an empty slot
}

TEST(BookingQueue, LoadedLinesKeepTheirNumbersAndTheRestIsEmptyAndNumbered)
{
    BookingQueue q;
    q.book(booking("old"));
    // Loading replaces the booking that was there. Each line gives the Number and then the Title,
    // so the loaded row has no file; the empty second line still counts as booked and keeps an
    // empty number, and slots 3 on are emptied and renumbered.
    q.load({{"7", "Title"}, {}});
    EXPECT_EQ(q.QueueCount(), 2);
    EXPECT_EQ(q.cell(1, BookingQueue::Number), "7");
    EXPECT_EQ(q.cell(1, BookingQueue::Title), "Title");
    EXPECT_TRUE(q.cell(1, BookingQueue::File).isEmpty());
    EXPECT_TRUE(q.cell(2, BookingQueue::Number).isEmpty());
    for (int slot = 3; slot <= BookingQueue::Slots; ++slot) {
        ASSERT_EQ(q.cell(slot, BookingQueue::Number), QString::number(slot));
        ASSERT_TRUE(q.cell(slot, BookingQueue::Title).isEmpty());
    }
}
