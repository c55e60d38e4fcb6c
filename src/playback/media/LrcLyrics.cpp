#include "playback/media/LrcLyrics.h"

#include "playback/builder/LyricLineBuilder.h"
#include "playback/builder/SongTextDecoding.h"
#include "playback/songtable/SongTable.h"

#include <algorithm>
#include <vector>

namespace {

const QString OffsetMark = QStringLiteral("{++:--}");
constexpr qint64 NumberCap = 1'000'000'000'000; // far above any time, far below overflow

struct Record {
    qint32 time = 0;
    quint8 status = 0;
    quint8 data1 = 0;
    QString text;
    qint32 line = 0;
    quint16 charPos = 0;
    qint32 duration = 0;
};

// The lines of `text` one after another, ended by CR LF, LF or CR; a last empty line is no
// line. Each line is a view into `text`.
class LineReader {
public:
    explicit LineReader(QStringView text) : m_text(text) {}

    bool next(QStringView &line)
    {
        const qsizetype n = m_text.size();
        if (m_pos >= n)
            return false;
        qsizetype i = m_pos;
        while (i < n && m_text[i] != QLatin1Char('\r') && m_text[i] != QLatin1Char('\n'))
            ++i;
        line = m_text.sliced(m_pos, i - m_pos);
        if (i < n && m_text[i] == QLatin1Char('\r') && i + 1 < n &&
            m_text[i + 1] == QLatin1Char('\n'))
            ++i;
        m_pos = i + 1;
        return true;
    }

private:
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
            m_found = m_text.indexOf(m_c, pos);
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
    qsizetype cut = t.indexOf(QLatin1Char(':'));
    if (cut < 0)
        cut = t.indexOf(QLatin1Char('.'));
    if (cut >= 0) {
        m = leadingNumber(t.left(cut));
        const QStringView rest = t.mid(cut + 1);
        const qsizetype point = rest.indexOf(QLatin1Char('.'));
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

    const QString decoded = decodeSongText(bytes.toByteArray());
    QStringView text(decoded);
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    LineReader reader(text);
    QStringView line;
    bool haveLine = reader.next(line);

    qint64 offset = 0;
    if (haveLine && line.startsWith(OffsetMark)) {
        offset = leadingNumber(line.mid(OffsetMark.size()));
        haveLine = reader.next(line);
    }

    bool timed = false;
    std::vector<Record> syllables;
    // Every syllable follows a tag: room for all of them at once, not doubled step by step.
    syllables.reserve(size_t(text.count(QLatin1Char('<')) + text.count(QLatin1Char('['))));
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
            const qsizetype q = closer.isNull() ? -1 : piece.indexOf(closer) + 1;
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
            if (hasTag && closer == QLatin1Char('>')) {
                if (m_lines.LyricLineCount() == 0)
                    m_lines.openLyricLine(QString());
                else if (m_lines.lyricTextWidth(m_lines.lastLyricLine() + word) > width)
                    m_lines.openLyricLine(QString());
                position = m_lines.appendToLyricLine(word);
            } else {
                m_lines.openLyricLine(word);
            }
            if (!hasTag)
                continue;
            if (picturesReached < pictures.size() && pictures[picturesReached].timeMs <= time)
                ++picturesReached;
            syllables.push_back({time, SyllableStatus, SyllableType, word, m_lines.LyricLineCount(),
                                 quint16(std::min(position, 0xFFFF)), 0});
        }
    }
    if (complete)
        picturesReached = pictures.size();

    // Each syllable's Duration is the wait until the next one; record 0's the wait until
    // the first.
    m_table.ClearMsgTable(qint32(syllables.size() + picturesReached) + 1);
    m_table.at(0).Duration = syllables.empty() ? 0 : syllables.front().time;
    for (size_t i = 0; i + 1 < syllables.size(); ++i)
        syllables[i].duration = syllables[i + 1].time - syllables[i].time;

    // Syllables keep the file's order; each picture goes after the last record due at or
    // before its own time, so it fires on time whatever order the list had.
    std::vector<Record> records = std::move(syllables);
    for (qsizetype p = 0; p < picturesReached; ++p) {
        const Mp3Picture &picture = pictures[p];
        auto after = std::find_if(records.rbegin(), records.rend(),
                                  [&](const Record &r) { return r.time <= picture.timeMs; });
        records.insert(after.base(),
                       Record{picture.timeMs, SongEvent::Picture, 0, picture.file, 0, 0, 0});
    }
    for (const Record &r : records) {
        const qint32 i = m_table.AddMsg(r.time, r.status, r.data1, 0, 0, 0, 0, 0);
        SongEvent &e = m_table.at(i);
        e.Text = r.text;
        e.Line = r.line;
        e.CharPos = r.charPos;
        e.Duration = r.duration;
    }
    return timed;
}
