/*
 * Checks SmfWriter byte for byte against expected files. The cases are a two-track song with
 * deltas at the edges of variable-length sizes, the same song with running status, and an RMID
 * wrapper with its padding.
 */
#include "support/SmfWriter.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

std::string spaced(const QByteArray &bytes)
{
    return bytes.toHex(' ').toStdString();
}

SmfWriter twoTrackSong()
{
    SmfWriter writer(1, 480);
    // Deltas 127 and 128, and 16383 and 16384, lie on either side of the points where a
    // variable-length number grows from one byte to two and from two to three.
    writer.addTrack().tempo(0, 500000).lyric(127, "Hi");
    writer.addTrack().noteOn(128, 0, 60, 100).noteOn(16383, 0, 64, 90).noteOff(16384, 0, 60);
    return writer;
}

} // namespace

TEST(SmfWriter, WritesHeaderTracksAndVariableLengthDeltas)
{
    const QByteArray expected = hex("4d546864 00000006 0001 0002 01e0"
                                    "4d54726b 00000011"
                                    "00 ff5103 07a120"
                                    "7f ff0502 4869"
                                    "00 ff2f00"
                                    "4d54726b 00000014"
                                    "8100 90 3c64"
                                    "ff7f 90 405a"
                                    "818000 80 3c00"
                                    "00 ff2f00");
    EXPECT_EQ(spaced(twoTrackSong().toBytes()), spaced(expected));
}

TEST(SmfWriter, RunningStatusLeavesOutRepeatedStatusBytes)
{
    SmfWriter writer = twoTrackSong();
    writer.setRunningStatus(true);
    // Only the second note-on repeats the status before it, so that is the one byte left out. The
    // note-off changes status and keeps its own.
    const QByteArray track2 = hex("4d54726b 00000013"
                                  "8100 90 3c64"
                                  "ff7f 405a"
                                  "818000 80 3c00"
                                  "00 ff2f00");
    EXPECT_TRUE(writer.toBytes().endsWith(track2)) << spaced(writer.toBytes());
}

TEST(SmfWriter, RmidWrapsTheFileInARiffDataChunk)
{
    SmfWriter writer(0, 96);
    writer.addTrack().text(0, "a"); // 14 + 8 + 9 = 31 bytes: padded to even
    const QByteArray smf = writer.toBytes();
    ASSERT_EQ(smf.size(), 31);
    writer.setRmid(true);
    const QByteArray expected =
        hex("52494646 2c000000 524d4944 64617461 1f000000") + smf + QByteArray(1, '\0');
    EXPECT_EQ(spaced(writer.toBytes()), spaced(expected));
}
