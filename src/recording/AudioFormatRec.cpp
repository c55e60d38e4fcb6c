/*
 * Stores the recording's chosen sound format as a fixed-size binary record and reads it back.
 * toBytes writes two blank-padded Latin-1 name fields, then the wave-format numbers in
 * little-endian order, then the whole extra area. fromBytes walks the same layout with a moving
 * pointer and accepts only an image of exact size that holds usable PCM. LoadAudioFormat and
 * SaveAudioFormat tie the record to the format file, and loading falls back to the default format
 * on any failure. The file also removes temporaries that an interrupted save left behind and
 * builds the timestamped default names for recordings.
 */
#include "recording/AudioFormatRec.h"

#include "recording/AudioFormatChoice.h"

#include "platform/AppFolder.h"
#include "platform/SaveFileWrite.h"
#include "platform/shell/RegularFileRead.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtEndian>

namespace {

// The text is cut to `width` bytes and padded with blanks, so each field has exactly its width.
// For example, "PCM" in a 48-wide field is followed by 45 spaces.
void putText(QByteArray &out, const QString &text, int width)
{
    QByteArray bytes = text.toLatin1().left(width);
    bytes.append(QByteArray(width - bytes.size(), ' '));
    out.append(bytes);
}

template <typename T> void putNumber(QByteArray &out, T value)
{
    // The bytes are written in little-endian order whatever the host order is, so the image is the
    // same on every machine.
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

template <typename T> T takeNumber(const char *&p)
{
    // The shared pointer moves on by the type's size, so the calls must follow the field order
    // that toBytes writes.
    const T value = qFromLittleEndian<T>(p);
    p += sizeof(T);
    return value;
}

QString takeText(const char *&p, int width)
{
    // Text ends at the first NUL and its blanks are trimmed, so a blank-padded field and a
    // NUL-padded field read back alike.
    const QString text = QString::fromLatin1(p, width);
    p += width;
    const qsizetype nul = text.indexOf(QChar(0));
    return (nul < 0 ? text : text.left(nul)).trimmed();
}

} // namespace

QString AudioFormatRec::label() const
{
    // Each field's padding is trimmed before the two are joined with "; ".
    return AudioFormatTag.trimmed() + QStringLiteral("; ") + AudioFormatName.trimmed();
}

AudioFormatRec AudioFormatRec::defaultFormat()
{
    const WaveFormat format = WaveFormat::pcm(22050, 16, 2);
    return {"PCM", PcmFormatName(format), format};
}

QByteArray AudioFormatRec::toBytes() const
{
    QByteArray out;
    // The fields are written in this order, and fromBytes reads them back in the same sequence.
    // Reordering any line would make existing files unreadable.
    putText(out, AudioFormatTag, TagChars);
    putText(out, AudioFormatName, NameChars);
    putNumber(out, format.formatTag);
    putNumber(out, format.channels);
    putNumber(out, format.samplesPerSec);
    putNumber(out, format.avgBytesPerSec);
    putNumber(out, format.blockAlign);
    putNumber(out, format.bitsPerSample);
    putNumber(out, format.extraSize);
    // The whole ExtraRoom area is written whatever extraSize says, so the image length never
    // changes.
    out.append(reinterpret_cast<const char *>(format.extra.data()), WaveFormat::ExtraRoom);
    return out;
}

bool AudioFormatRec::fromBytes(const QByteArray &bytes, AudioFormatRec &rec)
{
    // Only the exact length is accepted. A shorter image would let the pointer run past the
    // buffer.
    if (bytes.size() != FileBytes)
        return false;
    const char *p = bytes.constData();
    AudioFormatRec read;
    read.AudioFormatTag = takeText(p, TagChars);
    read.AudioFormatName = takeText(p, NameChars);
    read.format.formatTag = takeNumber<std::uint16_t>(p);
    read.format.channels = takeNumber<std::uint16_t>(p);
    read.format.samplesPerSec = takeNumber<std::uint32_t>(p);
    read.format.avgBytesPerSec = takeNumber<std::uint32_t>(p);
    read.format.blockAlign = takeNumber<std::uint16_t>(p);
    read.format.bitsPerSample = takeNumber<std::uint16_t>(p);
    read.format.extraSize = takeNumber<std::uint16_t>(p);
    std::copy(p, p + WaveFormat::ExtraRoom, read.format.extra.begin());
    // A rejected image leaves `rec` as it was, because `rec` is only assigned at the end.
    if (!read.format.isUsablePcm())
        return false;
    // A file of an earlier version names its rate wrongly in kHz: it gets today's name.
    if (read.AudioFormatName == FormerPcmFormatName(read.format))
        read.AudioFormatName = PcmFormatName(read.format);
    rec = read;
    return true;
}

QString AudioFormatFilePath()
{
    // The name is looked up in the program folder.
    return AppFolder::findFile(AppFolder::path(), QStringLiteral("WAVEFormat.WFT"));
}

bool LoadAudioFormat(AudioFormatRec &rec)
{
    // A longer file is no format record: it is not read at all.
    const std::optional<QByteArray> bytes =
        readRegularFile(AudioFormatFilePath(), AudioFormatRec::FileBytes, ProgramFileReadLimitMs);
    // A missing file, a wrong size or unusable PCM all lead to the default and false, so `rec`
    // always ends up holding a usable format.
    if (bytes && AudioFormatRec::fromBytes(*bytes, rec))
        return true;
    rec = AudioFormatRec::defaultFormat();
    return false;
}

bool SaveAudioFormat(const AudioFormatRec &rec)
{
    QSaveFile file(AudioFormatFilePath());
    QString reason;
    // The reason text filled in by saveWhole is dropped; only success or failure is returned.
    return saveWhole(file, rec.toBytes(), reason);
}

void RemoveAudioFormatLeftovers()
{
    // The save's temporary is the format file's name, a dot and six letters or digits.
    const QFileInfo format(AudioFormatFilePath());
    // This matches the format file's name followed by a dot and six letters or digits, in any
    // letter case, for example "WAVEFormat.WFT.a1B2c3". The format file itself has no such suffix,
    // so it never matches.
    const QRegularExpression leftover(QLatin1Char('^') +
                                          QRegularExpression::escape(format.fileName()) +
                                          QStringLiteral("\\.[A-Za-z0-9]{6}$"),
                                      QRegularExpression::CaseInsensitiveOption);
    const QDir folder = format.dir();
    // Hidden files are listed too. Symbolic links are skipped, so only plain files in that folder
    // are removed.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (leftover.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
}

QString DefaultRecordFileName(const QDateTime &localNow)
{
    // The fields run from year down to second with fixed widths, so the names sort by time. Two
    // calls in the same second give the same name, so callers that save must make it unique.
    return QStringLiteral("KV_") + localNow.toString(QStringLiteral("yyyy_MM_dd_HHmmss"));
}

QString DefaultRecordFileName()
{
    // The name uses local time, not UTC.
    return DefaultRecordFileName(QDateTime::currentDateTime());
}
