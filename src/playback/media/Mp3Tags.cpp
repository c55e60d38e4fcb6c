/*
 * Reads an MP3 file's closing bytes into Mp3Tags. read() takes the last 143 bytes and, when their
 * first six are digits, that many bytes more before them. parse() then fills the ID3 v1 fields
 * from the last 128 bytes, finds a Lyrics3 block through the 15-byte footer before the tag, and
 * lets the block's fields override the ID3 text.
 */
#include "playback/media/Mp3Tags.h"

#include "core/ZelUtilities.h"
#include "playback/builder/SongTextDecoding.h"
#include "playback/media/LrcLyrics.h"

#include <QFile>
#include <QRegularExpression>

#include <optional>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// A number written only in ASCII digits; anything else is not one.
std::optional<int> digitsValue(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    int value = 0;
    for (char c : bytes) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A text field: up to its first NUL, decoded, without a byte-order mark.
QString fieldText(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes = bytes.first(nul);
    QString text = decodeSongText(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

struct Field {
    QByteArray id;
    QByteArrayView data;
};

// The fields of a block; nothing when one of them does not fit in it.
std::optional<QList<Field>> blockFields(QByteArrayView block)
{
    QList<Field> fields;
    // Fields start after the begin mark; each is a three-byte id, five size digits and that many
    // data bytes. Example: "IND00002" followed by "10" gives id IND and data "10", and the next
    // field starts 10 bytes further on.
    qsizetype at = Mp3Tags::BeginMarkSize;
    while (at < block.size()) {
        if (block.size() - at < 8)
            return std::nullopt;
        const std::optional<int> size = digitsValue(block.sliced(at + 3, 5));
        // A size running past the block's end rejects every field of the block, not just this one.
        if (!size || *size > block.size() - at - 8)
            return std::nullopt;
        fields.append({block.sliced(at, 3).toByteArray().toUpper(), block.sliced(at + 8, *size)});
        at += 8 + *size;
    }
    return fields;
}

// The Lyrics3 block before the tag at `tagAt` of `tail`, when its footer and size hold.
std::optional<QByteArrayView> lyricsBlock(QByteArrayView tail, qint64 tagAt, qint64 fileLength)
{
    // With only the short tail of 143 bytes, tagAt is 15 and footerAt is 0, so no block is found.
    // After read() prepends a 200-byte block, tagAt is 215, footerAt is 200 and the block is bytes
    // 0 to 199.
    const qint64 footerAt = tagAt - Mp3Tags::FooterSize;
    if (footerAt < 1)
        return std::nullopt; // a byte must stand before the footer
    const QByteArrayView footer = tail.sliced(footerAt, Mp3Tags::FooterSize);
    // The mark's letters match in any case; the footer's last three bytes are not checked.
    if (footer.sliced(6, 6).toByteArray().toUpper() != "LYRICS")
        return std::nullopt;
    const std::optional<int> size = digitsValue(footer.first(6));
    if (!size)
        return std::nullopt;
    // Where the block starts in the file must be inside it, and in the bytes given.
    const qint64 fileFooterAt = fileLength - Mp3Tags::Id3Size - Mp3Tags::FooterSize;
    if (fileFooterAt - *size < 0 || footerAt - *size < 0)
        return std::nullopt;
    return tail.sliced(footerAt - *size, *size);
}

} // namespace

Mp3Tags Mp3Tags::parse(QByteArrayView tail, qint64 fileLength, const QString &songFolder)
{
    Mp3Tags tags;
    tags.fileLength = fileLength;
    // A tail shorter than the tag, or longer than the file it claims to end, yields tags with only
    // fileLength set.
    if (fileLength < Id3Size || tail.size() < Id3Size || tail.size() > fileLength)
        return tags;
    const qint64 tagAt = tail.size() - Id3Size;
    const QByteArrayView tag = tail.sliced(tagAt);
    if (!tag.startsWith("TAG"))
        return tags;
    // ID3 v1 after "TAG": title, artist and album take 30 bytes each at 3, 33 and 63, the year
    // takes 4 bytes at 93 and the comment starts at 97; the last byte is not read.
    tags.hasId3 = true;
    tags.title = fieldText(tag.sliced(3, 30)).trimmed();
    tags.artist = fieldText(tag.sliced(33, 30)).trimmed();
    tags.album = fieldText(tag.sliced(63, 30)).trimmed();
    // A year whose first byte is NUL stays empty; unlike the other fields, the year is not
    // trimmed.
    if (tag[93] != '\0')
        tags.year = fieldText(tag.sliced(93, 4));
    tags.info = fieldText(tag.sliced(97, 30)).trimmed();

    const std::optional<QByteArrayView> block = lyricsBlock(tail, tagAt, fileLength);
    if (!block)
        return tags;
    const std::optional<QList<Field>> fields = blockFields(*block);
    if (!fields)
        return tags;
    // Lyrics3 text replaces the ID3 text untrimmed and without the 30-byte limit. A repeated id
    // keeps the last value, while IMG entries add up across fields.
    for (const Field &f : *fields) {
        if (f.id == "IND") {
            tags.hasLyrics = f.data.size() > 0 && f.data[0] == '1';
            tags.timedLyrics = f.data.size() > 1 && f.data[1] == '1';
        } else if (f.id == "INF") {
            tags.info = fieldText(f.data);
        } else if (f.id == "AUT") {
            tags.author = fieldText(f.data);
        } else if (f.id == "EAL") {
            tags.album = fieldText(f.data);
        } else if (f.id == "EAR") {
            tags.artist = fieldText(f.data);
        } else if (f.id == "ETT") {
            tags.title = fieldText(f.data);
        } else if (f.id == "IMG") {
            tags.SplitImageLinks(fieldText(f.data), songFolder);
        } else if (f.id == "LYR") {
            tags.hasLyricsField = true;
            tags.lyrics = f.data.toByteArray();
        }
    }
    return tags;
}

Mp3Tags Mp3Tags::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 length = file.size();
    const QString folder = FolderOfPath(path);
    const qint64 shortTail = std::min<qint64>(length, Id3Size + FooterSize);
    if (!file.seek(length - shortTail))
        return {};
    QByteArray tail = file.read(shortTail);
    // A footer of six digits asks for that many bytes more.
    if (tail.size() == Id3Size + FooterSize) {
        // Only a full 143-byte tail has a footer in its first bytes. The block must fit before
        // that footer in the file, and a failed seek keeps the short tail.
        const std::optional<int> size = digitsValue(QByteArrayView(tail).first(6));
        if (size && *size > 0 && *size <= length - shortTail &&
            file.seek(length - shortTail - *size))
            tail = file.read(*size) + tail;
    }
    if (tail.size() < shortTail)
        return {};
    return parse(tail, length, folder);
}

void Mp3Tags::SplitImageLinks(const QString &text, const QString &songFolder)
{
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\n|\r"));
    for (const QString &entry : text.split(lineEnds, Qt::SkipEmptyParts)) {
        if (pictures.size() >= MaxPictures)
            return;
        const QStringList parts = entry.split(QStringLiteral("||"));
        Mp3Picture picture;
        picture.file = parts.first().trimmed();
        if (picture.file.isEmpty())
            continue;
        if (!picture.file.contains(QLatin1Char('/')))
            picture.file = songFolder + picture.file;
        // The description part is dropped. Everything from the third part on is rejoined and read
        // as an LRC time, so "a.jpg||sky||[00:12.00]" passes "[00:12.00]". Without a time the
        // picture shows from 0.
        if (parts.size() >= 3)
            picture.timeMs = LrcLyrics::LrcTimeToMs(parts.mid(2).join(QStringLiteral("||")));
        pictures.append(picture);
    }
}

QString Mp3Tags::infoText() const
{
    QString text;
    // Lines follow this table's order, not the order of the fields in the struct.
    const std::pair<const char *, const QString *> lines[] = {
        {"Title: ", &title},   {"Album: ", &album},   {"Year: ", &year},
        {"Artist: ", &artist}, {"Author: ", &author}, {"Info: ", &info}};
    for (const auto &[label, value] : lines) {
        if (!value->isEmpty())
            text += QLatin1String(label) + *value + CrLf;
    }
    return text;
}

QString Mp3Tags::infoBoxText() const
{
    if (!hasId3)
        return QStringLiteral("No Info");
    QString text = infoText();
    if (hasLyricsField) {
        text += CrLf + QStringLiteral("LYRICS!: ") + QString::number(lyrics.size()) +
                QStringLiteral(" Char") +
                (timedLyrics ? QStringLiteral(" (Time Stamp)") : QString()) + CrLf;
    }
    return text;
}
