#include "playback/media/LrcLyrics.h"

#include "playback/builder/LyricLineBuilder.h"
#include "playback/builder/SongTextDecoding.h"
#include "playback/songtable/SongTable.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const QString OffsetMark = QStringLiteral("{++:--}");
constexpr qint64 NumberCap = 1'000'000'000'000; // far above any time, far below overflow

// The first position of `c` in `text` from `from` on, or -1: a plain walk, as the lines and
// tags it looks through are short.
qsizetype findChar(QStringView text, qsizetype from, char16_t c)
{
    const char16_t *data = text.utf16();
    for (qsizetype i = std::max<qsizetype>(from, 0); i < text.size(); ++i) {
        if (data[i] == c)
            return i;
    }
    return -1;
}

// Where the line at `pos` of `text` ends (before CR LF, LF or CR) and where the next begins.
template <typename Char>
qsizetype lineEnd(const Char *text, qsizetype size, qsizetype pos, qsizetype &next)
{
    qsizetype i = pos;
    while (i < size && text[i] != '\r' && text[i] != '\n')
        ++i;
    next = i + 1;
    if (i < size && text[i] == '\r' && i + 1 < size && text[i + 1] == '\n')
        ++next;
    return i;
}

qsizetype countOf(QByteArrayView bytes, char c)
{
    qsizetype count = 0;
    if (bytes.isEmpty()) // an empty view may have no data at all, which memchr must not get
        return count;
    const char *end = bytes.data() + bytes.size();
    for (const char *p = bytes.data();
         (p = static_cast<const char *>(std::memchr(p, c, size_t(end - p)))) != nullptr; ++p)
        ++count;
    return count;
}

// The lines of a lyric text one after another, ended by CR LF, LF or CR; a last empty line is
// no line. ASCII text, the usual kind, is widened a line at a time into one buffer; other text
// is decoded whole first (its encoding is a choice over the whole text).
class LyricTextLines {
public:
    explicit LyricTextLines(QByteArrayView bytes)
    {
        if (isAsciiText(bytes)) {
            m_ascii = bytes;
            return;
        }
        m_decoded = decodeSongText(bytes);
        m_text = m_decoded;
        if (m_text.startsWith(QChar(0xFEFF)))
            m_text = m_text.mid(1);
    }

    // The next line, valid until the next call.
    bool next(QStringView &line)
    {
        if (m_ascii.isNull())
            return nextDecoded(line);
        if (m_pos >= m_ascii.size())
            return false;
        qsizetype next = 0;
        const qsizetype end = lineEnd(m_ascii.data(), m_ascii.size(), m_pos, next);
        m_line = QLatin1StringView(m_ascii.sliced(m_pos, end - m_pos)); // in the same memory
        line = m_line;
        m_pos = next;
        return true;
    }

private:
    bool nextDecoded(QStringView &line)
    {
        if (m_pos >= m_text.size())
            return false;
        qsizetype next = 0;
        const qsizetype end = lineEnd(m_text.utf16(), m_text.size(), m_pos, next);
        line = m_text.sliced(m_pos, end - m_pos);
        m_pos = next;
        return true;
    }

    QByteArrayView m_ascii; // null for decoded text
    QString m_line;         // the ASCII line last read
    QString m_decoded;
    QStringView m_text;
    qsizetype m_pos = 0;
};

// Where a character next occurs at or after a position, for positions that only move forward:
// each character of the text is looked at once.
class NextOf {
public:
    NextOf(QStringView text, QChar c) : m_text(text), m_c(c) {}

    // The position, or -1 when there is none from `pos` on.
    qsizetype from(qsizetype pos)
    {
        if (m_found != -1 && m_found < pos)
            m_found = findChar(m_text, pos, m_c.unicode());
        return m_found;
    }

private:
    QStringView m_text;
    QChar m_c;
    qsizetype m_found = -2; // not looked for yet
};

// The pieces of `line` as FindLrcTag cuts them, as views into the line.
void cutAtTags(QStringView line, QList<QStringView> &pieces)
{
    pieces.clear();
    NextOf square(line, QLatin1Char('[')), squareClose(line, QLatin1Char(']'));
    NextOf angle(line, QLatin1Char('<')), angleClose(line, QLatin1Char('>'));
    qsizetype start = 0;
    while (start < line.size()) {
        const bool hasSquare = square.from(start) >= 0;
        const bool hasAngle = angle.from(start) >= 0;
        if ((!hasSquare && !hasAngle) || (hasSquare && squareClose.from(start) < 0) ||
            (!hasSquare && angleClose.from(start) < 0)) {
            // The rest belongs to the last piece (pieces are contiguous), or is the only one.
            const qsizetype begin =
                pieces.isEmpty() ? start : qsizetype(pieces.last().data() - line.data());
            if (!pieces.isEmpty())
                pieces.removeLast();
            pieces << line.sliced(begin);
            return;
        }
        qsizetype p = square.from(start + 1);
        if (p < 0)
            p = angle.from(start + 1);
        if (pieces.size() >= LrcLyrics::MaxPieces)
            return; // the rest of the line is dropped
        if (p < 0) {
            pieces << line.sliced(start);
            return;
        }
        pieces << line.sliced(start, p - start);
        start = p;
    }
}

} // namespace

qint64 LrcLyrics::leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    qint64 value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
        value = std::min(NumberCap, value * 10 + (text[i].unicode() - '0'));
    return negative ? -value : value;
}

qint32 LrcLyrics::LrcTimeToMs(QStringView t)
{
    if (t.startsWith(QLatin1Char('[')))
        t = t.mid(1);
    if (t.endsWith(QLatin1Char(']')))
        t.chop(1);
    qint64 m = 0, s = 0, d = 0;
    qsizetype cut = findChar(t, 0, u':');
    if (cut < 0)
        cut = findChar(t, 0, u'.');
    if (cut >= 0) {
        m = leadingNumber(t.left(cut));
        const QStringView rest = t.mid(cut + 1);
        const qsizetype point = findChar(rest, 0, u'.');
        if (point >= 0) {
            s = leadingNumber(rest.left(point));
            const QStringView after = rest.mid(point + 1);
            if (!after.isEmpty() && after[0].isDigit())
                d = after[0].digitValue();
        } else {
            s = leadingNumber(rest);
        }
    }
    return qint32(std::clamp<qint64>(m * 60000 + s * 1000 + d * 100, 0, MaxTimeMs));
}

QStringList LrcLyrics::FindLrcTag(QString line)
{
    QList<QStringView> views;
    cutAtTags(line, views);
    QStringList pieces;
    for (QStringView piece : views)
        pieces << piece.toString();
    return pieces;
}

bool LrcLyrics::LoadLrcLyrics(QByteArrayView bytes, const QList<Mp3Picture> &pictures,
                              bool complete)
{
    if (bytes.size() > MaxFileBytes)
        bytes = bytes.first(MaxFileBytes);
    const int width = m_lines.lyricPictureWidth();
    m_table.StartOffset = 0;
    m_lines.ResetLines();

    LyricTextLines reader(bytes);
    QStringView line;
    bool haveLine = reader.next(line);

    qint64 offset = 0;
    if (haveLine && line.startsWith(OffsetMark)) {
        offset = leadingNumber(line.mid(OffsetMark.size()));
        haveLine = reader.next(line);
    }

    // The syllables go straight into the table, each following a tag: room for all of them
    // and the pictures at once. Tags are ASCII, one byte each in every encoding read.
    m_table.ClearMsgTable(qint32(countOf(bytes, '<') + countOf(bytes, '[') + pictures.size()));
    bool timed = false;
    qsizetype picturesReached = 0;
    qint32 time = 0;
    QList<QStringView> pieces;
    for (; haveLine; haveLine = reader.next(line)) {
        if (line.size() > MaxLineChars)
            line.truncate(MaxLineChars);
        const bool tagged = line.startsWith(QLatin1Char('[')) || line.startsWith(QLatin1Char('<'));
        if (tagged) {
            cutAtTags(line, pieces);
        } else {
            pieces.clear();
            pieces << line;
        }
        for (QStringView piece : pieces) {
            const QChar closer = piece.startsWith(QLatin1Char('['))   ? QLatin1Char(']')
                                 : piece.startsWith(QLatin1Char('<')) ? QLatin1Char('>')
                                                                      : QChar();
            // A tag closes at its fifth character or later; "[1:]" is text.
            const qsizetype q = closer.isNull() ? -1 : findChar(piece, 0, closer.unicode()) + 1;
            const bool hasTag = q > 4;
            if (hasTag) {
                const qint64 t = qint64(LrcTimeToMs(piece.mid(1, q - 2))) + offset;
                time = qint32(std::clamp<qint64>(t, 0, MaxTimeMs));
                piece = piece.mid(q);
                timed = true;
            }
            if (piece.isEmpty())
                continue;
            const QString word = piece.toString(); // shared by the line and the record
            int position = 1;
            if (hasTag && closer == QLatin1Char('>'))
                position = appendWord(word, width);
            else
                m_lines.openLyricLine(word);
            if (!hasTag)
                continue;
            if (picturesReached < pictures.size() && pictures[picturesReached].timeMs <= time)
                ++picturesReached;
            SongEvent &e =
                m_table.at(m_table.AddMsg(time, SyllableStatus, SyllableType, 0, 0, 0, 0, 0));
            e.Text = word;
            e.Line = m_lines.LyricLineCount();
            e.CharPos = quint16(std::min(position, 0xFFFF));
        }
    }
    setDurations();
    placePictures(pictures, complete ? pictures.size() : picturesReached);
    return timed;
}

int LrcLyrics::appendWord(const QString &word, int width)
{
    if (m_lines.LyricLineCount() == 0) {
        m_lines.openLyricLine(QString());
    } else {
        // The line with the word, in a buffer kept from word to word.
        m_candidate.resize(0);
        m_candidate.append(m_lines.lastLyricLine()).append(word);
        if (m_lines.lyricTextWidth(m_candidate) > width)
            m_lines.openLyricLine(QString());
    }
    return m_lines.appendToLyricLine(word);
}

// Each syllable's Duration is the wait until the next one; record 0's the wait until the first.
void LrcLyrics::setDurations()
{
    const qint32 count = m_table.MsgCount;
    m_table.at(0).Duration = count > 0 ? m_table.at(1).Time : 0;
    for (qint32 i = 1; i < count; ++i)
        m_table.at(i).Duration = m_table.at(i + 1).Time - m_table.at(i).Time;
}

// Syllables keep the file's order; each picture goes after the last record due at or before its
// own time, so it fires on time whatever order the list had.
void LrcLyrics::placePictures(const QList<Mp3Picture> &pictures, qsizetype count)
{
    for (qsizetype p = 0; p < count; ++p) {
        const Mp3Picture &picture = pictures[p];
        qint32 after = m_table.MsgCount;
        while (after > 0 && m_table.at(after).Time > picture.timeMs)
            --after;
        const qint32 added = m_table.AddMsg(picture.timeMs, SongEvent::Picture, 0, 0, 0, 0, 0, 0);
        m_table.at(added).Text = picture.file;
        auto &records = m_table.MsgTable;
        std::rotate(records.begin() + after + 1, records.begin() + added,
                    records.begin() + added + 1);
    }
}
