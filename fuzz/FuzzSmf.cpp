// libFuzzer entry: reads any bytes as a MIDI file, fills every record the engine hands out and
// checks what the rest of the program relies on.
#include "platform/midifile/MidiFileCodes.h"
#include "platform/midifile/SmfReader.h"
#include "platform/midifile/SmfRecords.h"

#include "FuzzRequire.h"

// Each check below aborts through require(), so libFuzzer keeps any input that breaks one of these
// properties of the reader's result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const SmfSong song = SmfReader::read(data, size);
    // The result code is never negative, and it is either a success or warning code up to
    // LastWarning or a failure code.
    require(song.code >= 0 &&
            (song.code <= MidiFileCode::LastWarning || MidiFileCode::isFailure(song.code)));
    // A failure always leaves the message list empty.
    require(!MidiFileCode::isFailure(song.code) || song.messages.empty());

    MidiFileHeader header;
    header.vocalist = 14;
    SmfRecords::fillHeader(song, header);
    require(header.messageCount == int32_t(song.messages.size()));

    MidiFileMessage message;
    const SmfMessage *previous = nullptr;
    for (size_t i = 0; i < song.messages.size(); ++i) {
        const SmfMessage &m = song.messages[i];
        // Widening to 64 bits keeps offset plus length from wrapping before it is compared with
        // the input size.
        require(uint64_t(m.dataOffset) + m.dataLength <= size);
        // Each message starts with a status byte, with the high bit set, and 0xF7 never appears as
        // a message status.
        require(m.status >= 0x80 && m.status != 0xF7);
        require(m.track < song.trackCount && m.beat >= 1 && m.bar >= 1);
        if (previous) {
            // Messages come sorted by tick and by time. Within one tick they are ordered by track.
            require(previous->tick <= m.tick && previous->timeMs <= m.timeMs);
            require(previous->tick < m.tick || previous->track <= m.track);
        }
        previous = &m;
        SmfRecords::fillMessage(song, i, message);
        // The filled text length stays within 0 to TextCapacity + 1.
        require(message.textLength >= 0 && message.textLength <= MidiFileMessage::TextCapacity + 1);
    }
    return 0;
}
