#pragma once

#include "platform/queue/MidiCodes.h"
#include "playback/songtable/SongEvent.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <vector>

// The mixer's default controller list, as the builder's settings hold controller lists.
inline QList<int> defaultMixerControllers()
{
    return {Midi::DefaultMixerControllers.begin(), Midi::DefaultMixerControllers.end()};
}

// What the lead-in compaction needs from the settings and the mixer, taken at the build start.
struct LeadInRules {
    bool TurboStart = true;
    int TimerAccuracy = 10; // ms; the shortest lead before the first note
    QList<int> ControllerNumbers = defaultMixerControllers(); // the mixer's master controllers
};

// The song event table of the song now loaded, with its operations: appending, the lead-in
// compaction and its chase filter, and the searches by time. Records 1..MsgCount are the
// song, in non-decreasing time; record 0 is a sentinel with Time -1 whose Duration is the
// wait before the first syllable.
class SongTable {
public:
    static constexpr int ChaseChannels = 16;
    static constexpr int ChaseSlotCount = 11;
    // Slot 0 program change, 1..8 the controller list entries 0..7, 9 bank MSB, 10 bank LSB.
    static constexpr int ProgramSlot = 0;
    static constexpr int FirstControllerSlot = 1;
    static constexpr int ChasedControllers = 8;
    static constexpr int BankMsbSlot = 9;
    static constexpr int BankLsbSlot = 10;
    static constexpr int ResetAllControllers = Midi::ResetAllControllers;
    static constexpr int MaxLead = 250; // ms

    SongTable();

    void ClearChaseSlots();
    // Empties the table and makes room for records 0..n.
    void ClearMsgTable(qint32 n);
    // Appends a record; data bytes above 127 keep their low 7 bits. Returns its index.
    qint32 AddMsg(qint32 time, quint8 status, int data1, int data2, int bar, int beat, int tick,
                  quint32 sysExRef);
    // After the first chunk (first == 1): collapses the silent lead-in before the first audible
    // note. Returns true when record 0's Duration (the wait before the first syllable) was
    // shortened, so the caller restarts the first-line countdown from it.
    bool SeekMsgTable(qint32 first);
    // Keeps one record per kind and channel before the first note; true when record i was
    // deleted.
    bool ChaseFilter(qint32 i);
    // Time of the last record; -1 for an empty table.
    double LastMsgTime() const;
    // First index whose Time >= t; 0 when none.
    qint32 FindMsgAtOrAfter(qint32 t) const;
    // With TurboStart: the table ends at its last note record.
    void FindLastNoteMsg();
    // Index of the record due at t, searching from `start`.
    qint32 FindMsgAtTime(qint32 start, qint32 t) const;

    // The allocated bound: n of the last ClearMsgTable, then one more for each record
    // appended past it.
    qint32 AllocatedBound() const { return m_allocatedBound; }
    SongEvent &at(qint32 i) { return MsgTable[size_t(i)]; }
    const SongEvent &at(qint32 i) const { return MsgTable[size_t(i)]; }

    LeadInRules Rules;
    // Records 0..MsgCount are valid (records after MsgCount may be left from taken-back ones).
    std::vector<SongEvent> MsgTable;
    qint32 MsgCount = 0;
    qint32 StartOffset = 0; // ms taken off every time given to AddMsg
    std::array<std::array<qint32, ChaseSlotCount>, ChaseChannels> ChaseSlots{};
    qint32 ChaseDeleted = 0;
    // The three device reset messages, each beginning with F0.
    QList<QByteArray> ResetSysex;

private:
    int chaseSlotOf(const SongEvent &r) const;

    qint32 m_allocatedBound = 0;
};
