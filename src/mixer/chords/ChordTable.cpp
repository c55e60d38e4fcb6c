/*
 * Fills the chord table from a file of 22-byte records, each holding a 15-byte Latin-1 name, 6
 * pattern bytes and one code byte. It can also build single shapes in the same form. Names are
 * trimmed and fitted to 12 characters on both paths.
 */
#include "mixer/chords/ChordTable.h"

#include "platform/shell/RegularFileRead.h"

namespace {

constexpr int NameSize = 15;
constexpr int PatternSize = 6;
constexpr int NameWidth = 12;

QString fixedName(const QString &name)
{
    QString trimmed = name;
    while (trimmed.startsWith(QLatin1Char(' ')))
        trimmed.remove(0, 1);
    while (trimmed.endsWith(QLatin1Char(' ')))
        trimmed.chop(1);
    // "  maj7 " becomes "maj7" followed by 8 blanks; a longer name is cut to its first 12
    // characters.
    return trimmed.left(NameWidth).leftJustified(NameWidth, QLatin1Char(' '));
}

} // namespace

ChordTable::Load ChordTable::load(const QString &path)
{
    m_shapes.clear();
    // One record more than the table holds tells a longer file, which is damaged.
    const std::optional<QByteArray> head =
        readRegularFileHead(path, qint64(Capacity + 1) * RecordSize, ProgramFileReadLimitMs);
    if (!head)
        return Load::Missing;
    const QByteArray &bytes = *head;
    // A file is damaged if its size is not a multiple of 22 or holds more than 70 records; 50
    // bytes, for example, keep 2 records and report Damaged.
    const bool damaged = bytes.size() % RecordSize != 0 || bytes.size() > Capacity * RecordSize;
    const int records = std::min(int(bytes.size() / RecordSize), Capacity);
    for (int r = 0; r < records; ++r) {
        const char *record = bytes.constData() + r * RecordSize;
        ChordShape shape;
        shape.Name = fixedName(QString::fromLatin1(record, NameSize));
        shape.Pattern = QByteArray(record + NameSize, PatternSize);
        shape.Code = quint8(record[NameSize + PatternSize]);
        m_shapes << shape;
    }
    return damaged ? Load::Damaged : Load::Loaded;
}

ChordShape ChordTable::makeShape(const QString &name, std::initializer_list<int> intervals,
                                 int code)
{
    ChordShape shape;
    shape.Name = fixedName(name);
    shape.Pattern = QByteArray(PatternSize, '\0');
    int i = 0;
    // Each interval is stored as v + 1, so the root interval 0 becomes 1 and the zero bytes after
    // the last interval end the pattern: {0, 4, 7} gives 1, 5, 8, 0, 0, 0.
    for (int v : intervals)
        shape.Pattern[i++] = char(v + 1);
    shape.Code = code;
    return shape;
}
