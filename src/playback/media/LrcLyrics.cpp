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

// The lines of `text`, ended by CR LF, LF or CR; a last empty line is no line.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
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
    QStringList pieces;
    while (!line.isEmpty()) {
        const bool square = line.contains(QLatin1Char('['));
        const bool angle = line.contains(QLatin1Char('<'));
        if ((!square && !angle) || (square && !line.contains(QLatin1Char(']'))) ||
            (!square && !line.contains(QLatin1Char('>')))) {
            if (pieces.isEmpty())
                pieces << line;
            else
                pieces.last() += line;
            return pieces;
        }
        qsizetype p = line.indexOf(QLatin1Char('['), 1);
        if (p < 0)
            p = line.indexOf(QLatin1Char('<'), 1);
        if (pieces.size() >= MaxPieces)
            return pieces; // the rest of the line is dropped
        if (p < 0) {
            pieces << line;
            return pieces;
        }
        pieces << line.left(p);
        line = line.mid(p);
    }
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

    QString text = decodeSongText(bytes.toByteArray());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = splitLines(text);

    qint64 offset = 0;
    if (!lines.isEmpty() && lines.first().startsWith(OffsetMark)) {
        offset = leadingNumber(QStringView(lines.first()).mid(OffsetMark.size()));
        lines.removeFirst();
    }

    bool timed = false;
    std::vector<Record> syllables;
    qsizetype picturesReached = 0;
    qint32 time = 0;
    for (QString &line : lines) {
        if (line.size() > MaxLineChars)
            line.truncate(MaxLineChars);
        const bool tagged = line.startsWith(QLatin1Char('[')) || line.startsWith(QLatin1Char('<'));
        const QStringList pieces = tagged ? FindLrcTag(line) : QStringList{line};
        for (QString piece : pieces) {
            const QChar closer = piece.startsWith(QLatin1Char('['))   ? QLatin1Char(']')
                                 : piece.startsWith(QLatin1Char('<')) ? QLatin1Char('>')
                                                                      : QChar();
            // A tag closes at its fifth character or later; "[1:]" is text.
            const qsizetype q = closer.isNull() ? -1 : piece.indexOf(closer) + 1;
            const bool hasTag = q > 4;
            if (hasTag) {
                const qint64 t = qint64(LrcTimeToMs(QStringView(piece).mid(1, q - 2))) + offset;
                time = qint32(std::clamp<qint64>(t, 0, MaxTimeMs));
                piece = piece.mid(q);
                timed = true;
            }
            if (piece.isEmpty())
                continue;
            int position = 1;
            if (hasTag && closer == QLatin1Char('>')) {
                if (m_lines.LyricLineCount() == 0)
                    m_lines.openLyricLine(QString());
                else if (m_lines.lyricTextWidth(m_lines.lastLyricLine() + piece) > width)
                    m_lines.openLyricLine(QString());
                position = m_lines.appendToLyricLine(piece);
            } else {
                m_lines.openLyricLine(piece);
            }
            if (!hasTag)
                continue;
            if (picturesReached < pictures.size() && pictures[picturesReached].timeMs <= time)
                ++picturesReached;
            syllables.push_back({time, SyllableStatus, SyllableType, piece,
                                 m_lines.LyricLineCount(), quint16(std::min(position, 0xFFFF)), 0});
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
