/*
 * Holds the song's records in a vector indexed from 1, with record 0 as a sentinel, and provides
 * the table's upkeep and lookups. ClearMsgTable must run before AddMsg appends records, each with
 * StartOffset taken off its time. For the first chunk with TurboStart on, SeekMsgTable zeroes the
 * times of the records before the first audible note. It also lets ChaseFilter fold repeated
 * program, bank and listed controller changes into each channel's first record, then shifts the
 * rest earlier. The time searches rely on records 1..MsgCount being in non-decreasing time.
 */
#include "playback/songtable/SongTable.h"

#include <algorithm>

SongTable::SongTable()
{
    ClearMsgTable(0);
}

void SongTable::ClearChaseSlots()
{
    // A slot value of 0 means that no record of that kind has been seen on that channel yet.
    for (auto &row : ChaseSlots)
        row.fill(0);
    ChaseDeleted = 0;
}

void SongTable::ClearMsgTable(qint32 n)
{
    // Only room is made here: records come into being as they are appended, so emptying
    // the table for a large song costs no time while the window waits.
    m_allocatedBound = std::max(n, 0);
    MsgTable.clear();
    MsgTable.reserve(size_t(m_allocatedBound) + 1);
    MsgTable.emplace_back();
    // With MsgCount 0, at(MsgCount) is this record, so LastMsgTime reports -1 for an empty table.
    MsgTable[0].Time = -1;
    MsgCount = 0;
}

qint32 SongTable::AddMsg(qint32 time, quint8 status, int data1, int data2, int bar, int beat,
                         int tick, quint32 sysExRef)
{
    ++MsgCount;
    m_allocatedBound = std::max(m_allocatedBound, MsgCount);
    // MsgCount can fall below the vector's size after FindLastNoteMsg, so an existing slot is
    // reused rather than a new one appended.
    if (size_t(MsgCount) >= MsgTable.size())
        MsgTable.emplace_back();
    // A slot given back by a dropped record may hold old values: start from a clean record.
    SongEvent &r = MsgTable[size_t(MsgCount)];
    r = SongEvent{};
    // StartOffset stays 0 until SeekMsgTable sets it; records added after that are moved by the
    // same amount as those already shifted.
    r.Time = time - StartOffset;
    r.Bar = qint16(bar);
    r.Beat = qint16(beat);
    r.Tick = qint16(tick);
    r.Status = status;
    // Only the low 7 bits are kept; for example, 200 becomes 72.
    r.Data1 = quint8(data1 & Midi::DataMask);
    r.Data2 = quint8(data2 & Midi::DataMask);
    r.SysExP = sysExRef;
    return MsgCount;
}

int SongTable::chaseSlotOf(const SongEvent &r) const
{
    // The kind is tested first so that a program change's Data1 is never read as a controller
    // number. List entry 3, for example, maps to slot 4.
    if (Midi::kindOf(r.Status) == Midi::ProgramChange)
        return ProgramSlot;
    const int controller = r.Data1;
    if (controller == Midi::BankSelectMsb)
        return BankMsbSlot;
    if (controller == Midi::BankSelectLsb)
        return BankLsbSlot;
    const auto k = Rules.ControllerNumbers.indexOf(controller);
    // The slots hold eight list entries; records of later entries are left alone.
    if (k < 0 || k >= ChasedControllers)
        return -1;
    return FirstControllerSlot + int(k);
}

bool SongTable::ChaseFilter(qint32 i)
{
    SongEvent &r = at(i);
    const int kind = Midi::kindOf(r.Status);
    if (r.Status == SongEvent::SysEx) {
        const QByteArray bytes = r.sysExBytes();
        for (const QByteArray &reset : ResetSysex) {
            // The reset messages begin with F0 but sysExBytes starts after it, so mid(1) drops
            // that byte before the comparison. Empty entries never match.
            if (!reset.isEmpty() && bytes == reset.mid(1)) {
                r.Status = SongEvent::Deleted;
                return true;
            }
        }
        return false;
    }
    // Reset All Controllers records in the lead-in are always dropped.
    if (kind == Midi::ControlChange && r.Data1 == ResetAllControllers) {
        r.Status = SongEvent::Deleted;
        return true;
    }
    if (kind != Midi::ControlChange && kind != Midi::ProgramChange)
        return false;
    const int slot = chaseSlotOf(r);
    if (slot < 0)
        return false;
    qint32 &first = ChaseSlots[size_t(r.channel())][size_t(slot)];
    if (first <= 0) {
        first = i;
        return false;
    }
    // The first record of the kind takes the latest content, at its own place.
    at(first) = r;
    // The later record is only marked Deleted in place, so no index after it moves.
    r.Status = SongEvent::Deleted;
    return true;
}

bool SongTable::SeekMsgTable(qint32 first)
{
    // Only the first chunk with TurboStart on is compacted.
    if (first != 1 || !Rules.TurboStart)
        return false;
    qint32 i = 1;
    for (; i <= MsgCount; ++i) {
        const SongEvent &r = at(i);
        // The lead-in ends at the first note-on with a nonzero note number and a velocity above 2.
        if (r.isNoteOn() && r.Data1 > 0 && r.Data2 > 2)
            break;
        at(i).Time = 0;
        if (ChaseFilter(i))
            ++ChaseDeleted;
    }
    if (i <= MsgCount) {
        // The lead is the count of records left after the filter, i - ChaseDeleted, clamped
        // between TimerAccuracy and MaxLead. For example, i = 40 with 15 deleted and TimerAccuracy
        // 10 gives 25; i = 400 gives 250.
        const qint32 lead =
            std::min(std::max(i - ChaseDeleted, qint32(Rules.TimerAccuracy)), qint32(MaxLead));
        // For example, a first note at 3000 ms with a lead of 25 gives StartOffset 2975, moving
        // that note to 25.
        StartOffset = std::max(at(i).Time - lead, 0);
        for (qint32 k = i; k <= MsgCount; ++k)
            at(k).Time -= StartOffset;
    }
    SongEvent &sentinel = at(0);
    if (sentinel.Duration < StartOffset)
        return false;
    sentinel.Duration -= StartOffset;
    return true;
}

double SongTable::LastMsgTime() const
{
    return at(MsgCount).Time;
}

qint32 SongTable::FindMsgAtOrAfter(qint32 t) const
{
    const auto begin = MsgTable.begin() + 1;
    const auto end = MsgTable.begin() + MsgCount + 1;
    const auto it =
        std::lower_bound(begin, end, t, [](const SongEvent &r, qint32 v) { return r.Time < v; });
    // Landing on end means that no record reaches t, which is reported as 0.
    return it == end ? 0 : qint32(it - MsgTable.begin());
}

void SongTable::FindLastNoteMsg()
{
    if (!Rules.TurboStart || MsgCount < 1)
        return;
    // Scans back from the end to the last note-on, note-off or poly-pressure record. The records
    // after it stay in the vector for AddMsg to reuse. With no such record, MsgCount is unchanged.
    for (qint32 k = MsgCount; k >= 1; --k) {
        const int kind = Midi::kindOf(at(k).Status);
        if (kind == Midi::NoteOn || kind == Midi::NoteOff || kind == Midi::PolyPressure) {
            MsgCount = k;
            return;
        }
    }
}

qint32 SongTable::FindMsgAtTime(qint32 start, qint32 t) const
{
    if (t > at(MsgCount).Time)
        return MsgCount;
    if (start < 1)
        start = 1;
    // The result is 0 when start lies past the end or its record is already later than t.
    if (start > MsgCount || at(start).Time > t)
        return 0;
    // The records are in time order, so the first record at or after t is found by halving.
    const auto begin = MsgTable.begin() + start;
    const auto end = MsgTable.begin() + MsgCount + 1;
    const auto it =
        std::lower_bound(begin, end, t, [](const SongEvent &r, qint32 v) { return r.Time < v; });
    const qint32 k = qint32(it - MsgTable.begin());
    // The iterator never reaches end here, because t is at most the last record's time. An exact
    // time gives the first record at t; otherwise the record before it. For example, with times 0,
    // 100, 200 and t = 150, lower_bound lands on index 3, so 2 is returned.
    return it->Time == t ? k : k - 1;
}
