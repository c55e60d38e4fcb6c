// libFuzzer entry for the texts of media songs: the first byte chooses the reader, the rest
// is read as the tail of an MP3 file (ID3 v1 tag and Lyrics3 v2 block) or as an LRC text.
#include "playback/media/LrcLyrics.h"
#include "playback/media/Mp3Tags.h"
#include "playback/songtable/SongTable.h"
#include "support/FakeLyricLineBuilder.h"

#include "FuzzRequire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (data[0] & 1) {
        const Mp3Tags tags = Mp3Tags::parse(bytes, bytes.size(), QStringLiteral("/s/"));
        require(tags.pictures.size() <= Mp3Tags::MaxPictures);
        require(tags.lyrics.size() <= bytes.size());
        // "No Info" without a tag; with one, its lines, which are none when every field is
        // blank, and the lyrics' size when there is a LYR field.
        const bool tagged = bytes.size() >= Mp3Tags::Id3Size &&
                            bytes.sliced(bytes.size() - Mp3Tags::Id3Size).startsWith("TAG");
        require(tags.hasId3 == tagged);
        const QString info = tags.infoBoxText();
        require(tagged ? info.startsWith(tags.infoText()) : info == QLatin1String("No Info"));
        require(!tags.hasLyricsField || info.contains(QLatin1String("LYRICS!: ")));
        SongTable table;
        FakeLyricLineBuilder lines(&table);
        LrcLyrics(lines, table).LoadLrcLyrics(tags.lyrics, tags.pictures);
        return 0;
    }
    SongTable table;
    FakeLyricLineBuilder lines(&table);
    LrcLyrics(lines, table).LoadLrcLyrics(bytes, {{QStringLiteral("/s/p.jpg"), 500}});
    for (qint32 i = 1; i <= table.MsgCount; ++i)
        require(table.at(i).Time >= 0 && table.at(i).Time <= LrcLyrics::MaxTimeMs);
    return 0;
}
