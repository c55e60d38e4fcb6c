/*
 * Reads, checks, writes and names the *.KPL play lists of the booking queue. read decodes the file
 * and splits it into lines and TAB fields. It keeps each line that goodLine accepts until the
 * queue's slots are full and notes the 1-based numbers of the others. The booking side uses the
 * same per-cell test, fitsCell, so anything format writes reads back whole. write saves format's
 * bytes through a QSaveFile, and describeLines compresses the skipped numbers for a message.
 */
#include "library/PlayListFile.h"

#include "library/BookingQueue.h"
#include "platform/AppFolder.h"
#include "platform/SaveFileWrite.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

namespace PlayListFile {

namespace {

QString decode(const QByteArray &bytes)
{
    // Latin-1 maps every byte to a character, so the fallback cannot fail, whatever the file
    // holds.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Lists written by older Western installations.
    return QString::fromLatin1(bytes);
}

// Empty, or a whole number within -limit..limit (0..limit when `nonNegative`).
bool wholeNumberCell(const QString &cell, int limit, bool nonNegative = false)
{
    if (cell.isEmpty())
        return true;
    // Allowing at most six digits keeps toInt far from overflow before the range test; "+13" with
    // limit 12 matches the pattern but fails the range.
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d{1,6}$"));
    if (!whole.match(cell).hasMatch())
        return false;
    const int v = cell.toInt();
    return v <= limit && v >= (nonNegative ? 0 : -limit);
}

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    // TAB (0x09) falls in the C0 range, so a cell holding one is refused and cannot shift the
    // fields of a line.
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

bool goodLine(const QString &line, const QStringList &fields)
{
    if (line.size() > MaxLine || fields.size() > BookingQueue::Columns)
        return false;
    for (int column = 0; column < fields.size(); ++column) {
        if (!fitsCell(fields[column], column))
            return false;
    }
    // fields.value gives an empty string for a column the line lacks, so a short line passes these
    // checks.
    const QString key = fields.value(BookingQueue::Key);
    const QString tempo = fields.value(BookingQueue::Tempo);
    const QString melody = fields.value(BookingQueue::Melody);
    return wholeNumberCell(key, 12) && wholeNumberCell(tempo, 100) &&
           wholeNumberCell(melody, 16, true);
}

} // namespace

bool fitsCell(const QString &text, int column)
{
    if (text.size() > (column == BookingQueue::File ? MaxPathCell : MaxTextCell))
        return false;
    return std::none_of(text.begin(), text.end(), isControl);
}

ReadResult read(const QString &path)
{
    ReadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    result.opened = true;
    const QString text = decode(file.readAll());
    // An empty file counts as opened, with no bookings and no skipped lines.
    if (text.isEmpty() && file.size() == 0)
        return result;
    // CR LF, LF alone and CR alone (lists from older Macs) each end a line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    // The end of the last line opens no further one.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Once the queue's slot count is reached, every further line is reported as skipped, good
        // or not.
        if (result.bookings.size() >= BookingQueue::Slots || !goodLine(line, fields)) {
            result.skippedLines.append(i + 1);
            continue;
        }
        result.bookings.append(fields);
    }
    return result;
}

QByteArray format(const BookingQueue &queue)
{
    QByteArray out;
    for (int slot = 1; slot <= queue.QueueCount(); ++slot) {
        QStringList cells;
        for (int column = 0; column < BookingQueue::Columns; ++column)
            cells.append(queue.cell(slot, column));
        out += cells.join(QLatin1Char('\t')).toUtf8();
        // Every line, the last included, ends in CR LF; read drops the empty piece this leaves at
        // the end.
        out += "\r\n";
    }
    return out;
}

QString write(const QString &path, const BookingQueue &queue, const SaveFileFactory &makeFile)
{
    // An empty factory means a plain QSaveFile on the path.
    std::unique_ptr<QSaveFile> owned =
        makeFile ? makeFile(path) : std::make_unique<QSaveFile>(path);
    QSaveFile &file = *owned;
    QString reason;
    if (!saveWhole(file, format(queue), reason))
        return reason;
    return QString();
}

QStringList names(const QString &folder)
{
    QStringList out;
    // Without QDir::CaseSensitive the name filter matches ".kpl" in any case, and the cut at the
    // last dot turns "Party.Mix.kpl" into "Party.Mix".
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("*.kpl")}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        out.append(file.left(file.lastIndexOf(QLatin1Char('.'))));
    return out;
}

QString fileOfName(const QString &folder, const QString &name)
{
    QString base = folder;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return AppFolder::findFile(base, name + QStringLiteral(".KPL"));
}

QString nameOfChosenFile(const QString &path)
{
    QString name = path;
    if (name.right(4).compare(QStringLiteral(".KPL"), Qt::CaseInsensitive) == 0)
        name.chop(4);
    // Only '/' counts as a folder separator: "/lists/Set.kpl" gives "Set".
    const int slash = int(name.lastIndexOf(QLatin1Char('/')));
    return slash >= 0 ? name.mid(slash + 1) : name;
}

QString describeLines(const QList<int> &lines)
{
    QStringList parts;
    for (int i = 0; i < lines.size();) {
        int j = i;
        while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1)
            ++j;
        // A run of three or more numbers becomes a range, while a run of two is written as two
        // numbers: 3, 4, 5, 9, 10 gives "3-5, 9, 10".
        parts.append(j > i + 1 ? QStringLiteral("%1-%2").arg(lines[i]).arg(lines[j])
                               : QString::number(lines[i]));
        if (j == i + 1)
            parts.append(QString::number(lines[j]));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace PlayListFile
