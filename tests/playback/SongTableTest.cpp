/*
 * Tests SongTable, the indexed list of records a song is built into: AddMsg and how the table
 * grows, the searches by time, the trimming of trailing records, and the lead-in collapse done by
 * SeekMsgTable. Records run from 1 to MsgCount. Record 0 starts with Time -1, and its Duration
 * holds the wait before the first syllable. The LeadIn fixture places a fixed set of set-up
 * messages before a first audible note, so each test can check which records are deleted, merged
 * or moved, and the StartOffset that results.
 */
#include "playback/songtable/SongTable.h"

#include <gtest/gtest.h>

namespace {

const QByteArray GsReset = QByteArray::fromHex("F04110421240007F0041F7");

// Adds a record with Bar 1, Beat 1, Tick 0 and SysExP 0, and returns the index of the new record.
qint32 add(SongTable &table, qint32 time, quint8 status, int d1 = 0, int d2 = 0)
{
    return table.AddMsg(time, status, d1, d2, 1, 1, 0, 0);
}

// A system-exclusive record keeps its bytes, without the leading 0xF0, in Text, and is placed at
// time 0.
qint32 addSysEx(SongTable &table, const QByteArray &withoutF0)
{
    const qint32 i = add(table, 0, SongEvent::SysEx);
    table.at(i).Text = SongEvent::textOfBytes(withoutF0);
    return i;
}

} // namespace

TEST(SongTable, AddMsgKeepsSevenBitDataAndTakesOffTheStartOffset)
{
    SongTable table;
    table.ClearMsgTable(2);
    table.StartOffset = 40;
    // Data1 200 is cut to seven bits (200 & 0x7F = 72), and the time drops by the StartOffset of
    // 40, from 1000 to 960.
    const qint32 i = table.AddMsg(1000, 0x93, 200, 64, 3, 2, 1, 7);
    EXPECT_EQ(i, 1);
    const SongEvent &r = table.at(i);
    EXPECT_EQ(r.Time, 960);
    EXPECT_EQ(r.Data1, 72);
    EXPECT_EQ(r.Data2, 64);
    EXPECT_EQ(r.Status, 0x93);
    EXPECT_EQ(r.Bar, 3);
    EXPECT_EQ(r.Beat, 2);
    EXPECT_EQ(r.Tick, 1);
    EXPECT_EQ(r.SysExP, 7u);
    EXPECT_EQ(r.Flag, 0);
}

TEST(SongTable, AppendsPastTheBoundGrowOneRecordAtATimeKeepingTheContents)
{
    SongTable table;
    table.ClearMsgTable(2);
    // The bound starts at the size passed to ClearMsgTable and grows by one for each append past
    // it: 2, 2, 3, 4, 5.
    EXPECT_EQ(table.AllocatedBound(), 2);
    EXPECT_EQ(table.at(0).Time, -1);
    for (int k = 1; k <= 5; ++k) {
        add(table, k * 100, 0x90, 60, 100);
        EXPECT_EQ(table.AllocatedBound(), std::max(2, k));
    }
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(table.at(k).Time, k * 100);
    EXPECT_EQ(table.MsgCount, 5);
}

TEST(SongTable, SearchesOnAnEmptyTable)
{
    SongTable table;
    table.ClearMsgTable(10);
    // An empty table reports -1 as the last time and 0, meaning no match, from every search.
    EXPECT_EQ(table.LastMsgTime(), -1.0);
    EXPECT_EQ(table.FindMsgAtOrAfter(0), 0);
    EXPECT_EQ(table.FindMsgAtTime(1, -1), 0);
    EXPECT_EQ(table.FindMsgAtTime(1, 5), 0);
}

TEST(SongTable, SearchesByTime)
{
    SongTable table;
    table.ClearMsgTable(4);
    for (qint32 t : {100, 200, 200, 300})
        add(table, t, 0x90, 60, 100);
    struct Case {
        qint32 start, t, expected;
    };
    // The cases trace the rule. FindMsgAtTime returns the first record from start whose time
    // equals t. If there is none, it returns the last record before t. It returns 0 when every
    // record from start is later than t.
    for (const Case &c : {Case{1, 200, 2}, Case{1, 250, 3}, Case{1, 400, 4}, Case{3, 100, 0},
                          Case{1, 100, 1}, Case{3, 200, 3}, Case{1, 50, 0}}) {
        EXPECT_EQ(table.FindMsgAtTime(c.start, c.t), c.expected)
            << "FindMsgAtTime(" << c.start << ", " << c.t << ")";
    }
    // FindMsgAtOrAfter returns the first record whose time is at least the given one, and 0 past
    // the end.
    EXPECT_EQ(table.FindMsgAtOrAfter(150), 2);
    EXPECT_EQ(table.FindMsgAtOrAfter(200), 2);
    EXPECT_EQ(table.FindMsgAtOrAfter(301), 0);
    EXPECT_EQ(table.LastMsgTime(), 300.0);
}

TEST(SongTable, FindLastNoteMsgTrimsTrailingRecordsOnlyWithTurboStart)
{
    // With TurboStart, the control change and the meta record after the last note-off are dropped,
    // leaving 2 records; without it all 4 stay.
    for (bool turbo : {true, false}) {
        SongTable table;
        table.Rules.TurboStart = turbo;
        table.ClearMsgTable(5);
        add(table, 0, 0x90, 60, 100);
        add(table, 500, 0x80, 60, 0);
        add(table, 600, 0xB0, 7, 100);
        add(table, 700, SongEvent::Meta, 5);
        table.FindLastNoteMsg();
        EXPECT_EQ(table.MsgCount, turbo ? 2 : 4);
    }
}

// A lead-in before the first audible note: set-up messages, a reset, a quiet guide note.
class LeadIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        table = SongTable{};
        table.ResetSysex = {QByteArray::fromHex("F07E7F0901F7"), GsReset,
                            QByteArray::fromHex("F043104C00007E00F7")};
        table.Rules.ControllerNumbers = {7, 10, 93, 91, 1, 2, 3, 5, 71};
        table.ClearChaseSlots();
        table.ClearMsgTable(20);
        // Only the velocity separates the two notes: the quiet note at velocity 2 stays in the
        // lead-in, and firstNote at velocity 3 ends it. The second system-exclusive message
        // differs from the reset only in byte 5, so it must not be taken for a reset.
        reset121 = add(table, 0, 0xB0, 121, 0);
        gsReset = addSysEx(table, GsReset.mid(1));
        QByteArray other = GsReset.mid(1);
        other[5] = 0x01;
        otherSysEx = addSysEx(table, other);
        brightness = add(table, 100, 0xB0, 74, 30);
        ninthEntry = add(table, 100, 0xB0, 71, 30);
        program1 = add(table, 200, 0xC3, 5);
        volume1 = add(table, 300, 0xB3, 7, 90);
        program2 = add(table, 400, 0xC3, 9);
        volume2 = add(table, 500, 0xB3, 7, 70);
        bankMsb = add(table, 500, 0xB3, 0, 1);
        quietNote = add(table, 800, 0x90, 60, 2);
        firstNote = add(table, 1000, 0x90, 62, 3);
        later = add(table, 1500, 0x80, 62, 0);
    }

    SongTable table;
    qint32 reset121, gsReset, otherSysEx, brightness, ninthEntry, program1, volume1, program2,
        volume2, bankMsb, quietNote, firstNote, later;
};

TEST_F(LeadIn, CollapsesBeforeTheFirstAudibleNoteWithTurboStart)
{
    // Among the set-up messages, only reset 121 and the matching reset message are deleted. On
    // channel 3, program and volume are merged into their first places, which deletes two more
    // records and gives ChaseDeleted 4.
    table.Rules.TimerAccuracy = 10;
    table.SeekMsgTable(1);

    EXPECT_EQ(table.at(reset121).Status, SongEvent::Deleted);
    EXPECT_EQ(table.at(gsReset).Status, SongEvent::Deleted);
    EXPECT_EQ(table.at(otherSysEx).Status, SongEvent::SysEx);
    EXPECT_EQ(table.at(brightness).Status, 0xB0);
    EXPECT_EQ(table.at(ninthEntry).Status, 0xB0);
    // The first program change and volume take the latest values at their own places.
    EXPECT_EQ(table.at(program1).Status, 0xC3);
    EXPECT_EQ(table.at(program1).Data1, 9);
    EXPECT_EQ(table.at(program2).Status, SongEvent::Deleted);
    EXPECT_EQ(table.at(volume1).Data2, 70);
    EXPECT_EQ(table.at(volume2).Status, SongEvent::Deleted);
    EXPECT_EQ(table.at(bankMsb).Status, 0xB3);
    EXPECT_EQ(table.ChaseDeleted, 4);
    for (qint32 k = 1; k <= quietNote; ++k)
        EXPECT_EQ(table.at(k).Time, 0) << "record " << k;
    EXPECT_EQ(table.at(quietNote).Status, 0x90);

    // The note is record 12 and 4 records were deleted: lead 12 - 4 = 8 ms, raised to 10.
    EXPECT_EQ(table.StartOffset, 990);
    EXPECT_EQ(table.at(firstNote).Time, 10);
    EXPECT_EQ(table.at(later).Time, 510);
}

TEST_F(LeadIn, LeadIsCappedAt250Ms)
{
    // The added records push the first audible note to record 314; less the 4 deleted records that
    // is a 310 ms lead, capped to 250 before the note at 5000 ms.
    for (int k = 0; k < 300; ++k)
        add(table, 1600 + k, 0xB0, 74, k % 128);
    // Move the first audible note behind the 300 extra records.
    table.at(firstNote).Data2 = 1;
    add(table, 5000, 0x90, 64, 100);
    table.SeekMsgTable(1);
    EXPECT_EQ(table.StartOffset, 5000 - 250);
}

TEST_F(LeadIn, StaysAsAppendedWithoutTurboStartOrAfterTheFirstChunk)
{
    for (auto [turbo, first] : {std::pair{false, 1}, std::pair{true, 2}}) {
        // SetUp runs again at the start of each pass so both passes start from the same records.
        SetUp();
        table.Rules.TurboStart = turbo;
        const std::vector<SongEvent> before = table.MsgTable;
        table.SeekMsgTable(first);
        for (qint32 k = 1; k <= table.MsgCount; ++k) {
            EXPECT_EQ(table.at(k).Time, before[size_t(k)].Time);
            EXPECT_EQ(table.at(k).Status, before[size_t(k)].Status);
        }
        EXPECT_EQ(table.StartOffset, 0);
        EXPECT_EQ(table.ChaseDeleted, 0);
    }
}

TEST_F(LeadIn, FirstSyllableWaitShrinksByTheStartOffset)
{
    // With a StartOffset of 990, the 3000 ms wait drops to 2010 and SeekMsgTable returns true;
    // when the wait is left alone it returns false.
    table.at(0).Duration = 3000;
    EXPECT_TRUE(table.SeekMsgTable(1));
    EXPECT_EQ(table.at(0).Duration, 3000 - 990);

    SetUp();
    table.at(0).Duration = 500; // shorter than the offset: left alone
    EXPECT_FALSE(table.SeekMsgTable(1));
    EXPECT_EQ(table.at(0).Duration, 500);
}

TEST(SongTable, FirstNoteAsFirstRecordGetsTheShortestLead)
{
    SongTable table;
    // The first note is record 1 and nothing is deleted, so the 1 ms lead is raised to the
    // TimerAccuracy of 25, giving a StartOffset of 1975.
    table.Rules.TimerAccuracy = 25;
    table.ClearMsgTable(3);
    add(table, 2000, 0x90, 60, 100);
    table.SeekMsgTable(1);
    EXPECT_EQ(table.StartOffset, 2000 - 25);
    EXPECT_EQ(table.at(1).Time, 25);
}
