/*
 * Checks SmfReader, which turns the bytes of a Standard MIDI File into an SmfSong whose messages
 * from all tracks are merged in tick order. The files come from SmfWriter, sometimes with raw or
 * altered bytes. ReadSong keeps the file bytes alive next to the result, so each message's data
 * can be looked up through SmfSong::data and summed up as one text line. The tests cover every
 * event kind, merge order, running status, the RMID wrapper, and reuse of the lists from an
 * earlier read. They also cover the code given for each kind of damage.
 */
#include "platform/midifile/SmfReader.h"
#include "platform/midifile/MidiFileCodes.h"
#include "support/SmfWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A read song together with the bytes it points into.
struct ReadSong {
    // bytes is declared before song, so it is filled first and the reader is handed a buffer that
    // already holds the file.
    explicit ReadSong(QByteArray file)
        : bytes(std::move(file)),
          song(SmfReader::read(reinterpret_cast<const uint8_t *>(bytes.constData()),
                               size_t(bytes.size())))
    {
    }
    QByteArray bytes;
    SmfSong song;

    // "status data1 data2 @tick/track" per message, easy to compare and to read.
    std::vector<std::string> summary() const
    {
        std::vector<std::string> out;
        for (const SmfMessage &m : song.messages) {
            QByteArray line = QByteArray::number(m.status, 16) + " " +
                              QByteArray::number(m.data1, 16) + " " +
                              QByteArray::number(m.data2, 16) + " @" + QByteArray::number(m.tick) +
                              "/" + QByteArray::number(m.track);
            // Only messages with data, such as meta and system exclusive events, add their bytes
            // in hex.
            if (m.dataLength > 0)
                line += " " + QByteArray(reinterpret_cast<const char *>(song.data(m)),
                                         qsizetype(m.dataLength))
                                  .toHex();
            out.push_back(line.toStdString());
        }
        return out;
    }
};

using Lines = std::vector<std::string>;

} // namespace

TEST(SmfReader, ReadsBackEveryEventTheWriterWrote)
{
    SmfWriter writer(1, 96);
    // Every meta event here is at tick 0 except the marker at 96; the meta after the marker, with
    // delta 0, is at 96 too.
    writer.addTrack()
        .tempo(0, 600000)
        .timeSignature(0, 3, 4)
        .keySignature(0, -2, 1)
        .trackName(0, "Song")
        .marker(96, "Verse")
        .meta(0, 0x7F, "\x01\x02");
    // The deltas add up to the ticks 10, 15, 16, 20, 20 and 23 seen in the expected lines. Both
    // system exclusive forms read back with status f0.
    writer.addTrack()
        .programChange(0, 1, 5)
        .controlChange(0, 1, 7, 100)
        .noteOn(10, 1, 60, 0) // velocity 0 comes as read
        .pitchBend(5, 1, 0x2000)
        .channelMessage(1, 0xD1, 33)
        .sysEx(4, QByteArray::fromHex("411042f7"))
        .sysExEscape(0, QByteArray::fromHex("f8"))
        .lyric(3, "la");
    ReadSong read(writer.toBytes());
    EXPECT_EQ(read.song.code, MidiFileCode::Ok);
    EXPECT_EQ(read.song.format, 1);
    EXPECT_EQ(read.song.trackCount, 2);
    // At tick 0 the first track's events come before the second's, and the two events at 96 come
    // last because their tick is the highest.
    EXPECT_EQ(read.summary(), (Lines{
                                  "ff 51 0 @0/0 0927c0",
                                  "ff 58 0 @0/0 03021808",
                                  "ff 59 0 @0/0 fe01",
                                  "ff 3 0 @0/0 536f6e67",
                                  "c1 5 0 @0/1",
                                  "b1 7 64 @0/1",
                                  "91 3c 0 @10/1",
                                  "e1 0 40 @15/1",
                                  "d1 21 0 @16/1",
                                  "f0 0 0 @20/1 411042f7",
                                  "f0 0 0 @20/1 f8",
                                  "ff 5 0 @23/1 6c61",
                                  "ff 6 0 @96/0 5665727365",
                                  "ff 7f 0 @96/0 0102",
                              }));
}

TEST(SmfReader, MergesEqualTicksByTrackThenFileOrder)
{
    SmfWriter writer(1, 480);
    // Keys 1, 2 and 3 are at ticks 0, 480 and 480 in track 0, and keys 4 and 5 at 480 in track 1.
    // Keys 6 and 7 are at 0 and 480 in track 2. Tick 0 gives 1 then 6. Tick 480 gives track 0's 2
    // and 3, then track 1's 4 and 5, then track 2's 7.
    writer.addTrack().noteOn(0, 0, 1, 1).noteOn(480, 0, 2, 1).noteOn(0, 0, 3, 1);
    writer.addTrack().noteOn(480, 1, 4, 1).noteOn(0, 1, 5, 1);
    writer.addTrack().noteOn(0, 2, 6, 1).noteOn(480, 2, 7, 1);
    ReadSong read(writer.toBytes());
    std::vector<int> keys;
    for (const SmfMessage &m : read.song.messages)
        keys.push_back(m.data1);
    EXPECT_EQ(keys, (std::vector<int>{1, 6, 2, 3, 4, 5, 7}));
}

// The engine reads each song into the lists the last one used: nothing of a larger song, a
// damaged one or a format 1 song with more tracks is left in the next.
TEST(SmfReader, ASongReadIntoTheListsOfTheLastIsReadAsOnItsOwn)
{
    SmfWriter large(1, 480);
    for (int t = 0; t < 3; ++t) {
        SmfTrack &track = large.addTrack();
        for (int i = 0; i < 200; ++i)
            track.noteOn(10, t, 40 + i % 40, 90);
    }
    SmfWriter small(0, 96);
    small.addTrack().tempo(0, 500000).noteOn(0, 0, 60, 100).noteOff(96, 0, 60);
    // The first 20 bytes end inside the track, giving a damaged read between two good ones.
    const QByteArray damaged = small.toBytes().left(20);
    // The order matters: the small song is read after a larger one, and again after a damaged one,
    // into the same song and spare.
    const QByteArray files[] = {large.toBytes(), small.toBytes(), damaged, small.toBytes()};
    SmfSong song;
    std::vector<SmfMessage> spare;
    for (const QByteArray &file : files) {
        const auto *bytes = reinterpret_cast<const uint8_t *>(file.constData());
        SmfReader::read(bytes, size_t(file.size()), song, spare);
        ReadSong alone(file);
        ReadSong reused(file);
        // The reused result replaces reused's own read, so its summary is set against a fresh read
        // of the same file.
        reused.song = song;
        EXPECT_EQ(reused.summary(), alone.summary());
        EXPECT_EQ(song.code, alone.song.code);
        EXPECT_EQ(song.format, alone.song.format);
        EXPECT_EQ(song.trackCount, alone.song.trackCount);
        EXPECT_EQ(song.declaredTracks, alone.song.declaredTracks);
    }
}

TEST(SmfReader, ExpandsRunningStatusAndUnwrapsRmid)
{
    SmfWriter writer(0, 480);
    writer.addTrack()
        .noteOn(0, 3, 60, 90)
        .noteOn(10, 3, 62, 91)
        .noteOff(10, 3, 60)
        .noteOff(0, 3, 62);
    // Without running status each event carries its own status byte. The ticks 0, 10, 20 and 20
    // are the deltas added up.
    const Lines plain = ReadSong(writer.toBytes()).summary();
    EXPECT_EQ(plain, (Lines{"93 3c 5a @0/0", "93 3e 5b @10/0", "83 3c 0 @20/0", "83 3e 0 @20/0"}));

    writer.setRunningStatus(true);
    // Running status must really make the file smaller, or the read below would not test the
    // expansion.
    ASSERT_LT(writer.toBytes().size(), SmfWriter(writer).setRunningStatus(false).toBytes().size());
    EXPECT_EQ(ReadSong(writer.toBytes()).summary(), plain);

    // The same events wrapped as RMID read back as the same messages.
    writer.setRmid(true);
    ReadSong rmid(writer.toBytes());
    EXPECT_EQ(rmid.song.code, MidiFileCode::Ok);
    EXPECT_EQ(rmid.summary(), plain);
}

TEST(SmfReader, DamagedFilesGiveTheirCodeAndKeepWhatCameBefore)
{
    // Two notes per track give a known count of messages read before the damage.
    const auto twoNotes = [](SmfTrack &t) -> SmfTrack & {
        return t.noteOn(0, 0, 60, 100).noteOff(10, 0, 60);
    };
    struct Case {
        const char *name;
        QByteArray file;
        int code;
        // messages is how many messages are kept despite the damage.
        size_t messages;
    };
    std::vector<Case> cases;
    {
        SmfWriter w;
        twoNotes(w.addTrack()).declareLength(1000);
        cases.push_back(
            {"chunk length past the end", w.toBytes(), MidiFileCode::TruncatedTrack, 2});
    }
    {
        SmfWriter w;
        // Five bytes, the first four with the top bit set, make a variable-length number longer
        // than the four bytes allowed.
        twoNotes(w.addTrack()).raw("\x81\x81\x81\x81\x01\x90\x3c\x40");
        cases.push_back({"variable-length number over 4 bytes", w.toBytes(),
                         MidiFileCode::LongVariableNumber, 2});
    }
    {
        SmfWriter w;
        twoNotes(w.addTrack());
        // The second track opens with data bytes and no status. The first track's status is not
        // carried into it, so the two notes already read are all that is kept.
        w.addTrack().raw(QByteArray("\x00\x3c\x40", 3)).noteOn(0, 1, 60, 1);
        cases.push_back(
            {"running status with no status", w.toBytes(), MidiFileCode::RunningStatusMissing, 2});
    }
    {
        SmfWriter w;
        // The meta overruns its own track, yet the next track is still read, so four messages are
        // kept.
        twoNotes(w.addTrack()).raw(QByteArray::fromHex("00ff0110616263")); // 16 bytes, 3 there
        twoNotes(w.addTrack());
        cases.push_back(
            {"meta length past the track end", w.toBytes(), MidiFileCode::TruncatedTrack, 4});
    }
    {
        SmfWriter w;
        twoNotes(w.addTrack());
        QByteArray file = w.toBytes();
        file[7] = 4; // MThd length 4
        cases.push_back({"MThd length below 6", file, MidiFileCode::NotMidi, 0});
    }
    {
        // Division 0 gets its own code, but the notes are still read.
        SmfWriter w(1, 0);
        twoNotes(w.addTrack());
        cases.push_back({"division 0", w.toBytes(), MidiFileCode::DivisionZero, 2});
    }
    {
        SmfWriter w;
        twoNotes(w.addTrack());
        twoNotes(w.addTrack());
        // The header claims 3 tracks while two are written; both are still read.
        w.declareTrackCount(3);
        cases.push_back({"track count mismatch", w.toBytes(), MidiFileCode::TrackCountDiffers, 4});
    }
    {
        SmfWriter w;
        twoNotes(w.addTrack()).withoutEndOfTrack();
        cases.push_back({"missing end-of-track", w.toBytes(), MidiFileCode::MissingEndOfTrack, 2});
    }
    {
        // Format 2 gets its own code, while all four notes are still read.
        SmfWriter w(2);
        twoNotes(w.addTrack());
        twoNotes(w.addTrack());
        cases.push_back({"format 2", w.toBytes(), MidiFileCode::Format2, 4});
    }
    {
        SmfWriter w;
        // f4 is a system common status, which is not read as an event here.
        twoNotes(w.addTrack()).raw(QByteArray("\x00\xf4\x00", 3));
        cases.push_back({"system common status", w.toBytes(), MidiFileCode::UnexpectedByte, 2});
    }
    {
        SmfWriter w;
        // A byte with the top bit set stands where the note's velocity should be.
        twoNotes(w.addTrack()).raw(QByteArray("\x00\x90\x3c\x90", 4));
        cases.push_back({"status byte as data", w.toBytes(), MidiFileCode::UnexpectedByte, 2});
    }
    {
        SmfWriter w;
        twoNotes(w.addTrack()).raw(QByteArray("\x00\x90\x3c", 3)).withoutEndOfTrack();
        cases.push_back(
            {"event cut by the track end", w.toBytes(), MidiFileCode::TruncatedTrack, 2});
    }
    {
        SmfWriter w;
        twoNotes(w.addTrack());
        QByteArray file = w.toBytes();
        file.chop(6); // the file ends inside the note-off
        // Of the six bytes cut, four are the end-of-track and two belong to the note-off, so only
        // the note-on survives.
        cases.push_back({"file cut inside a track", file, MidiFileCode::TruncatedTrack, 1});
    }
    cases.push_back({"text file", "Just some words, no music.\n", MidiFileCode::NotMidi, 0});
    cases.push_back({"empty file", "", MidiFileCode::NotMidi, 0});
    // With no track after the header, the count of tracks found differs from the one declared.
    cases.push_back({"header only", QByteArray::fromHex("4d546864000000060001000101e0"),
                     MidiFileCode::TrackCountDiffers, 0});
    cases.push_back({"RMID without a data chunk",
                     QByteArray::fromHex("524946460c000000524d49444c495354") + "\0\0\0\0",
                     MidiFileCode::NotMidi, 0});
    cases.push_back({"format 3", QByteArray::fromHex("4d546864000000060003000101e0"),
                     MidiFileCode::NotMidi, 0});

    for (const Case &c : cases) {
        ReadSong read(c.file);
        EXPECT_EQ(read.song.code, c.code) << c.name;
        EXPECT_EQ(read.song.messages.size(), c.messages) << c.name;
    }
}

TEST(SmfReader, TooManyMessagesFails)
{
    // One running-status note per 3 bytes, one more than the cap.
    const size_t notes = SmfReader::MaxMessages + 1;
    // Only the first event carries its status byte; every later note repeats it by running status.
    const QByteArray events = QByteArray("\x00\x90\x3c\x40", 4) +
                              QByteArray("\x00\x3c\x40", 3).repeated(qsizetype(notes - 1));
    SmfWriter w(0);
    w.addTrack().raw(events);
    ReadSong read(w.toBytes());
    EXPECT_EQ(read.song.code, MidiFileCode::TooManyMessages);
    // Unlike the damage cases above, this failure keeps no messages at all.
    EXPECT_TRUE(read.song.messages.empty());
}
