/*
 * Drives the song-file API through a fixture that writes a file with SmfWriter in a temporary
 * home, opens it, and reads messages back one number at a time. The tests check what open reports,
 * what each message record holds, and how long system exclusive data is kept in SysExStore. Each
 * test opens through open(), which resets the shared header before the call. TearDown closes
 * whatever is still open, so no song carries into the next test.
 */
#include "platform/midifile/MidiFileApi.h"
#include "platform/midifile/MidiFileCodes.h"
#include "platform/queue/SysExStore.h"
#include "support/SmfWriter.h"
#include "support/TempAppHome.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

namespace {

class MidiFileApi : public ::testing::Test {
protected:
    void TearDown() override { mMidiFileClose(); }

    int32_t open(const QString &path, int vocalist = 14)
    {
        // The header is reset on each open so that counts or a vocalist value from an earlier open
        // cannot pass as output of this one.
        header = MidiFileHeader{};
        header.vocalist = int16_t(vocalist);
        return mMidiFileOpen(path.toUtf8().constData(), &header);
    }

    // Only number is set before the call; result is optional so tests that only need the record
    // can leave it out.
    MidiFileMessage get(int32_t number, int32_t *result = nullptr)
    {
        MidiFileMessage m;
        m.number = number;
        const int32_t r = mMidiFileGetMessage(&m);
        if (result)
            *result = r;
        return m;
    }

    TempAppHome home;
    MidiFileHeader header;
};

} // namespace

TEST_F(MidiFileApi, LongSystemExclusiveStaysWholeInTheStore)
{
    // 3000 bytes is more than the 2048 the text field takes, so the whole message can only be had
    // from the store. The first and last bytes are set so that both ends of the stored copy get
    // checked.
    QByteArray data(3000, '\x11');
    data[0] = 0x41;
    data[2999] = char(0xF7);
    SmfWriter song(0, 480);
    song.addTrack().sysEx(0, data).meta(0, 0x01, QByteArray(2500, 't'));
    ASSERT_EQ(open(home.writeFile("sysex.mid", song.toBytes())), MidiFileCode::Ok);

    const MidiFileMessage sysEx = get(1);
    EXPECT_EQ(sysEx.status, 0xF0);
    EXPECT_EQ(sysEx.textLength, 2048);
    EXPECT_EQ(QByteArray(sysEx.text, 2048), data.left(2048));
    ASSERT_NE(sysEx.sysExP, 0u);
    EXPECT_EQ(SysExStore::instance().get(sysEx.sysExP), data);
    EXPECT_EQ(get(1).sysExP, sysEx.sysExP); // read again: the same data, stored once

    SysExStore::instance().clear(); // as mMidiOutReset does
    // After the store is emptied, reading the message again must put its data back and give a
    // handle that resolves to the whole message.
    const uint32_t again = get(1).sysExP;
    EXPECT_EQ(SysExStore::instance().get(again), data);

    const MidiFileMessage text = get(2);
    EXPECT_EQ(text.textLength, 2049); // never more than the field holds, + 1
    EXPECT_EQ(text.sysExP, 0u);
}

TEST_F(MidiFileApi, NumbersOutsideTheSongGiveAnEmptyRecord)
{
    SmfWriter song(0, 480);
    // 480 ticks at a division of 480 is one quarter note, which under the standard default tempo
    // of 120 beats a minute reads as time 500. Channel 2 makes the note-on status 0x92.
    song.addTrack().noteOn(480, 2, 60, 100);
    ASSERT_EQ(open(home.writeFile("one.mid", song.toBytes())), MidiFileCode::Ok);
    int32_t result = -1;
    const MidiFileMessage first = get(1, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(first.time, 500);
    EXPECT_EQ(first.status, 0x92);
    // Number 1 is the only message, so 0, 2 and -5 all fall outside. Each gives result 0 and a
    // record with status and time 0 that keeps the number passed in.
    for (int32_t number : {0, 2, -5}) {
        const MidiFileMessage m = get(number, &result);
        EXPECT_EQ(result, 0) << number;
        EXPECT_EQ(m.number, number);
        EXPECT_EQ(m.status, 0) << number;
        EXPECT_EQ(m.time, 0) << number;
    }
    // Once the song is closed, even its valid number 1 gives result 0.
    mMidiFileClose();
    get(1, &result);
    EXPECT_EQ(result, 0);
}

TEST_F(MidiFileApi, FailedOpenLeavesNothingOpen)
{
    SmfWriter song(0, 480);
    song.addTrack().noteOn(0, 0, 60, 100);
    ASSERT_EQ(open(home.writeFile("good.mid", song.toBytes())), MidiFileCode::Ok);
    EXPECT_EQ(header.messageCount, 1);

    // A failed open also drops the song that was open: messageCount reads 0 and message 1 can no
    // longer be read.
    EXPECT_EQ(open(home.appFolder() + "gone.mid"), MidiFileCode::CannotOpen);
    EXPECT_EQ(header.messageCount, 0);
    int32_t result = -1;
    get(1, &result);
    EXPECT_EQ(result, 0);

    // Each failure has its own code: text that is not MIDI gives NotMidi, a path naming a folder
    // gives ReadError, and an empty path gives CannotOpen.
    EXPECT_EQ(open(home.writeFile("words.kar", "la la la")), MidiFileCode::NotMidi);
    EXPECT_EQ(open(home.appFolder()), MidiFileCode::ReadError);
    EXPECT_EQ(mMidiFileOpen("", &header), MidiFileCode::CannotOpen);
}

TEST_F(MidiFileApi, FilesOverTheCapAreRefusedUnread)
{
    QFile big(home.appFolder() + "big.mid");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 64 << 20 is 64 MiB, so this file is one byte over the cap.
    ASSERT_TRUE(big.resize((64 << 20) + 1)); // sparse: nothing is written
    big.close();
    EXPECT_EQ(open(big.fileName()), MidiFileCode::TooLarge);
}

TEST_F(MidiFileApi, RemembersTheLastVocalistChannel)
{
    SmfWriter song(0, 480);
    song.addTrack().noteOn(0, 5, 60, 2);
    const QString path = home.writeFile("guide.mid", song.toBytes());
    // The song's only note is on channel 5. Asking for 5 gives back -1 in the header while
    // lastVocalistChannel() keeps 5. Asking for 3, a channel with no notes here, leaves 3 in both.
    open(path, 5);
    EXPECT_EQ(header.vocalist, -1);
    EXPECT_EQ(lastVocalistChannel(), 5);
    open(path, 3);
    EXPECT_EQ(header.vocalist, 3);
    EXPECT_EQ(lastVocalistChannel(), 3);
}

// The warm-up at start makes a large song's memory present on a reader thread while a song
// may already be open: the open song reads on as it was, and the next one reads in the
// warm memory as it did before.
TEST_F(MidiFileApi, TheMemoryWarmUpLeavesTheOpenSongAndTheNextOneAsTheyRead)
{
    SmfWriter song(1, 480);
    song.addTrack().tempo(0, 400000).text(0, "@TWarm up").timeSignature(0, 3, 4);
    SmfTrack &melody = song.addTrack();
    // Each of the 300 notes is followed by a short system exclusive message, which makes 600
    // messages. With the three events of the first track and the two lyrics, that is the 605
    // checked below. Every third note, starting with the first, waits 120 ticks, and the others
    // share its tick.
    for (int i = 0; i < 300; ++i)
        melody.noteOn(i % 3 ? 0 : 120, i % 4, 40 + i % 50, 90).sysEx(0, "\x41\x10\xF7");
    song.addTrack().lyric(240, "la").lyric(480, "lo");
    const QString path = home.writeFile("song.mid", song.toBytes());
    // Turns every message into one line of its fields and text, so that two whole reads can be
    // compared.
    const auto readAll = [&] {
        QList<QByteArray> messages;
        for (int32_t n = 1; n <= header.messageCount; ++n) {
            const MidiFileMessage m = get(n);
            QByteArray fields = QByteArray::number(m.time) + ' ' + QByteArray::number(m.bar) + ' ' +
                                QByteArray::number(m.beat) + ' ' + QByteArray::number(m.tick) +
                                ' ' + QByteArray::number(m.track) + ' ' +
                                QByteArray::number(m.status) + ' ' + QByteArray::number(m.data1) +
                                ' ' + QByteArray::number(m.data2);
            messages.append(fields + ' ' + QByteArray(m.text, m.textLength));
        }
        return messages;
    };
    ASSERT_EQ(open(path), MidiFileCode::Ok);
    // Kept so it can be compared byte for byte with the header of the reopened song.
    const MidiFileHeader before = header;
    const QList<QByteArray> read = readAll();
    ASSERT_EQ(read.size(), 605);

    warmUpMidiFileMemory(); // while the song is open: its messages stay where they are
    EXPECT_EQ(readAll(), read);

    mMidiFileClose();
    // The warm-up runs with nothing open; the same file opened again must then give the same
    // header and the same messages.
    warmUpMidiFileMemory();
    ASSERT_EQ(open(path), MidiFileCode::Ok);
    EXPECT_EQ(std::memcmp(&header, &before, sizeof header), 0);
    EXPECT_EQ(readAll(), read);
}
