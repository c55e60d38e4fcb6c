#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <array>

// The booking queue: 99 numbered slots of seven text cells, the first QueueCount of them
// holding the bookings in queue order. Slots and columns keep the numbering the host sees:
// slot 1 is the first booking, column 0 its number, 1 the title, 2 the key change, 3 the tempo
// change, 4 the song file, 5 the melody channel, 6 the muted channels. As a table model,
// row r shows slot r + 1.
class BookingQueue : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int Slots = 99;
    static constexpr int Columns = 7;
    enum Column { Number, Title, Key, Tempo, File, Melody, Muted };
    // Cells 1..6 of one booking (index 0 unused).
    using Row = std::array<QString, Columns>;

    explicit BookingQueue(QObject *parent = nullptr);

    int QueueCount() const { return m_count; }
    QString cell(int slot, int column) const;
    void setCell(int slot, int column, const QString &text);
    Row row(int slot) const;

    // `InitPrenGrid`: every cell cleared, slot numbers written; QueueCount kept.
    void InitPrenGrid();
    // Empties the queue: no bookings, every slot cleared and numbered.
    void clear();
    // The first booking whose title equals `title` exactly; 0 when none.
    int findTitle(const QString &title) const;
    // Appends a booking (cells 1..6 of `cells`); returns its slot, 0 when the queue is full.
    int book(const Row &cells);
    // Removes bookings first..last; later ones move up, the numbers of column 0 stay.
    void RemoveBooking(int first, int last);
    // Swap a booking with its neighbour; false (nothing moved) beyond the first or last.
    bool moveDown(int slot);
    bool moveUp(int slot);
    // One step of the key (-12..12) or tempo (-100..100) of a booking; false when the step
    // would leave the range or the slot holds no booking.
    bool stepKey(int slot, bool up);
    bool stepTempo(int slot, bool up);
    // Replaces the queue with loaded lines, each the cells from column 0 on.
    void load(const QList<QStringList> &lines);

    // The header texts: "N.", the title header, "K." and "T.".
    void setTitleHeader(const QString &text) { m_titleHeader = text; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    bool validSlot(int slot) const { return slot >= 1 && slot <= Slots; }
    void swapBookings(int upper);
    bool step(int slot, int column, bool up, int limit);
    void changed(int firstSlot, int lastSlot);

    std::array<Row, Slots> m_cells;
    int m_count = 0;
    QString m_titleHeader = QStringLiteral("Title");
};
