#include "core/LyricCounts.h"

#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "platform/guarded/SongFileStatus.h"
#include "platform/midifile/MidiFileCodes.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Message numbers of the error texts.
constexpr int NotFoundReportHead = 1055;
constexpr int NotFoundTail = 1056;
constexpr int NotFoundRecordHead = 1057;
constexpr int OpenErrorReportHead = 1059;
constexpr int OpenErrorTail = 1060;
constexpr int OpenErrorRecordHead = 1061;

// Open code when no reader has been registered (the engine's "cannot read" answer).
constexpr int NoReaderCode = 1086;

// Below these amounts a file's lyrics are too short to count: the information command
// counts from 300 characters, the record form (import, lyric search) from 320.
constexpr qint64 ReportMinimumMeta = 300;
constexpr qint64 RecordMinimumMeta = 320;
constexpr int MinimumWordBoxes = 15;

// The report writes each count with four digits; a larger count would shift the word-box
// digits that the information command cuts out at fixed places.
constexpr qint64 ReportMaximumCount = 9999;
constexpr qint64 RecordMaximumCount = 32767;

const QString CrLf = QStringLiteral("\r\n");

QString fourDigits(qint64 value)
{
    const QString digits = QString::number(std::abs(value)).rightJustified(4, u'0');
    return value < 0 ? u'-' + digits : digits;
}

qint64 countFrom(qint64 value, qint64 minimum, qint64 maximum)
{
    return value < minimum ? 0 : std::min(value, maximum);
}

// After a failed read: a file that is not there counts as missing, and so does a hidden one
// (a name starting with a dot). It is looked at with the guard of the read; a file on a
// server that did not answer (or its read) is there all the same.
bool isMissing(const QString &path, int readerCode)
{
    if (readerCode == MidiFileCode::ReadTooSlow)
        return false;
    const SongFileStatus file = SongFileStatus::of(path);
    if (file.kind == SongFileStatus::Kind::Unanswered)
        return false;
    return !file.isFile() || QFileInfo(path).isHidden();
}

} // namespace

struct LyricCounter::Counts {
    enum class Outcome { Read, NotFound, OpenError };
    Outcome outcome = Outcome::Read;
    int errore = 0;
    qint64 metaCharacters = 0; // text and lyric events of tracks 1..40, when asked for
    int wordBoxes = 0;         // the header's count, when asked for
};

LyricCounter::LyricCounter(MidiHeaderReaderFactory readers, MessageLookup messages)
    : m_readers(std::move(readers)), m_messages(std::move(messages))
{
}

LyricCounter::Counts LyricCounter::count(const QString &path, bool countMeta,
                                         bool countWordBoxes) const
{
    Counts counts;
    const std::unique_ptr<MidiHeaderReader> reader = m_readers ? m_readers() : nullptr;
    Q_ASSERT_X(reader, "LyricCounter", "no MIDI header reader registered");
    if (!reader) {
        counts.outcome = Counts::Outcome::OpenError;
        counts.errore = NoReaderCode;
        return counts;
    }

    reader->open(path);
    const int errore = reader->errore();
    const int tracks = reader->numberOfTracks();
    m_lastHeader = {reader->format(), tracks};
    if (errore > MidiFileCode::LastWarning || tracks < 1) {
        reader->close();
        counts.outcome =
            isMissing(path, errore) ? Counts::Outcome::NotFound : Counts::Outcome::OpenError;
        counts.errore = errore;
        return counts;
    }

    if (countMeta) {
        const int countedTracks = std::min(tracks, MidiHeaderReader::TableTracks);
        for (int track = 1; track <= countedTracks; ++track)
            counts.metaCharacters +=
                qint64(reader->trackTextSize(track)) + reader->trackLyricSize(track);
    }
    if (countWordBoxes)
        counts.wordBoxes = reader->nrWBox();
    reader->close();
    return counts;
}

QString LyricCounter::report(const QString &path, bool countMeta, bool countWordBoxes) const
{
    const Counts counts = count(path, countMeta, countWordBoxes);
    switch (counts.outcome) {
    case Counts::Outcome::NotFound:
        return m_messages(NotFoundReportHead) + CrLf + path + CrLf + m_messages(NotFoundTail);
    case Counts::Outcome::OpenError:
        return m_messages(OpenErrorReportHead) + fourDigits(counts.errore) +
               m_messages(OpenErrorTail) + CrLf + path + CrLf;
    case Counts::Outcome::Read:
        break;
    }
    const qint64 meta = countFrom(counts.metaCharacters, ReportMinimumMeta, ReportMaximumCount);
    const qint64 boxes = countFrom(counts.wordBoxes, MinimumWordBoxes, ReportMaximumCount);
    if (meta == 0 && boxes == 0)
        return {};
    return fourDigits(meta) + fourDigits(boxes);
}

LyricCheckResult LyricCounter::readInfo(const QString &path, bool countMeta,
                                        bool countWordBoxes) const
{
    LyricCheckResult result;
    if (GetFileType(path, true) == 0)
        return result;

    const Counts counts = count(path, countMeta, countWordBoxes);
    QString errorText;
    switch (counts.outcome) {
    case Counts::Outcome::NotFound:
        result.ErrorCode = -1;
        errorText = m_messages(NotFoundRecordHead) + CrLf + path + CrLf + m_messages(NotFoundTail);
        break;
    case Counts::Outcome::OpenError:
        result.ErrorCode = qint16(counts.errore);
        errorText = m_messages(OpenErrorRecordHead) + fourDigits(counts.errore) +
                    m_messages(OpenErrorTail) + CrLf + path;
        break;
    case Counts::Outcome::Read:
        // Summed wide and held at the largest 16-bit count: long lyrics must not overflow.
        result.MetaCount =
            qint16(countFrom(counts.metaCharacters, RecordMinimumMeta, RecordMaximumCount));
        result.WordBoxCount =
            qint16(countFrom(counts.wordBoxes, MinimumWordBoxes, RecordMaximumCount));
        result.HasLyrics = (result.MetaCount > 0 || result.WordBoxCount > 0) ? -1 : 0;
        return result;
    }
    result.ErrorText = errorText.left(LyricCheckResult::ErrorTextLength)
                           .leftJustified(LyricCheckResult::ErrorTextLength, u' ');
    return result;
}

namespace {

LyricCounter programCounter()
{
    return LyricCounter(midiHeaderReaderFactory(),
                        [](int number) { return GetMessageText(number); });
}

CheckedFileHeader g_lastChecked;

} // namespace

QString MidiFileReport(const QString &path, bool countMeta, bool countWordBoxes)
{
    const LyricCounter counter = programCounter();
    const QString report = counter.report(path, countMeta, countWordBoxes);
    g_lastChecked = counter.lastHeader();
    return report;
}

CheckedFileHeader lastCheckedHeader()
{
    return g_lastChecked;
}

LyricCheckResult ReadMidiFileInfo(const QString &path, bool countMeta, bool countWordBoxes)
{
    return programCounter().readInfo(path, countMeta, countWordBoxes);
}
