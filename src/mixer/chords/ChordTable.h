#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One chord shape: the code byte, the name (trimmed, then cut or blank-filled to 12
// characters) and the six pattern bytes (semitones above the root + 1, ascending, then 0).
struct ChordShape {
    int Code = 0;
    QString Name;
    QByteArray Pattern;
};

// The chord shapes of Chords.bin, in file order (the first matching shape names a chord).
class ChordTable {
public:
    static constexpr int Capacity = 70;
    static constexpr int RecordSize = 22;

    enum class Load { Loaded, Missing, Damaged };

    // Reads the file read-only; the table is emptied first. A missing or unreadable file
    // leaves it empty (Missing). Records past the 70th and a partial last record are
    // dropped (Damaged); the whole records before them are kept.
    Load load(const QString &path);

    int ChordCount() const { return int(m_shapes.size()); }
    // Shape j, 1-based as the file's records.
    const ChordShape &shape(int j) const { return m_shapes[j - 1]; }
    void setShapes(const QList<ChordShape> &shapes) { m_shapes = shapes; }

    // A shape as a record holds it; `intervals` in semitones above the root.
    static ChordShape makeShape(const QString &name, std::initializer_list<int> intervals,
                                int code = 0);

private:
    QList<ChordShape> m_shapes;
};
