// Writes the fuzz target's seed corpus: small files of every shape the reader knows, sound and
// damaged, made with SmfWriter. Usage: smf_seed_corpus <folder>
#include "support/SmfWriter.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// Builds a three-track song with 480 ticks per quarter note: tempo, signatures, a marker and a
// meta 0x54 (SMPTE offset) event; the karaoke texts and lyrics; and channel events, SysEx and an
// escape.
SmfWriter karaokeSong()
{
    SmfWriter song(1, 480);
    song.addTrack()
        .timeSignature(0, 4, 4)
        .keySignature(0, -3, 1)
        .tempo(0, 500000)
        .marker(0, "Intro")
        .tempo(1920, 400000)
        .meta(0, 0x54, QByteArray::fromHex("6000000000"));
    song.addTrack()
        .text(0, "@KMIDI KARAOKE FILE")
        .text(0, "@TSong")
        .lyric(480, "/Hel")
        .lyric(240, "lo");
    song.addTrack()
        .programChange(0, 0, 5)
        .controlChange(0, 0, 7, 100)
        .noteOn(0, 0, 60, 100)
        .noteOn(240, 0, 62, 3)
        .noteOff(240, 0, 60)
        .pitchBend(0, 0, 0x2000)
        .channelMessage(10, 0xD0, 40)
        .sysEx(0, QByteArray::fromHex("41104212f7"))
        .sysEx(0, QByteArray::fromHex("4310") + "$" + QByteArray::fromHex("0004") + "Row" +
                      QByteArray::fromHex("0af7"))
        .sysExEscape(0, QByteArray::fromHex("f8"));
    return song;
}

// Fails when the file cannot be opened or when fewer bytes are written than given.
bool save(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QFile f(folder + "/" + name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    // A wrong argument count ends with exit code 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: smf_seed_corpus <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The result of mkpath is not checked: a folder that cannot be made shows up as failed saves.
    QDir().mkpath(folder);

    QList<QPair<QString, QByteArray>> seeds;
    SmfWriter song = karaokeSong();
    seeds.append({"karaoke.mid", song.toBytes()});
    // The writer's settings accumulate, so karaoke.rmi is written with running status as well as
    // the RMID wrapper.
    song.setRunningStatus(true);
    seeds.append({"running-status.mid", song.toBytes()});
    song.setRmid(true);
    seeds.append({"karaoke.rmi", song.toBytes()});

    SmfWriter format0(0, 96);
    format0.addTrack()
        .tempo(0, 600000)
        .timeSignature(0, 6, 8)
        .noteOn(0, 9, 36, 100)
        .noteOff(96, 9, 36);
    seeds.append({"format0.mid", format0.toBytes()});

    // The high byte 0xE7 is -25 as a signed byte, which selects the frame rate, and the low byte
    // 0x28 is 40.
    SmfWriter smpte(0, 0xE728); // 25 frames a second, 40 ticks a frame
    smpte.addTrack().noteOn(0, 1, 60, 90).noteOff(1000, 1, 60);
    seeds.append({"smpte.mid", smpte.toBytes()});

    // A format 2 file with damage: stray raw bytes after a note, a track without its end-of-track
    // event and with a declared length of 200, and a header that declares five tracks where two
    // are written.
    SmfWriter damaged(2, 480);
    damaged.addTrack().noteOn(0, 0, 60, 100).raw(QByteArray("\x00\x3c\x40\x81\x81\x81\x81\x01", 8));
    damaged.addTrack().noteOn(0, 0, 60, 100).withoutEndOfTrack().declareLength(200);
    damaged.declareTrackCount(5);
    seeds.append({"damaged.mid", damaged.toBytes()});

    bool ok = true;
    // save() comes first so that every seed is still written after an earlier failure.
    for (const auto &[name, bytes] : seeds)
        ok = save(folder, name, bytes) && ok;
    // Exit code 0 when all seeds were written, 1 when any save failed.
    return ok ? 0 : 1;
}
