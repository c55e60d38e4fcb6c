/*
 * Keeps the queue in a fixed array of 99 rows, with m_count marking how many leading slots hold
 * bookings. Slots past the count keep only their number cell. Each mutator changes the array and
 * then calls changed, which emits dataChanged for the affected rows so an attached view repaints.
 * Slots are 1-based everywhere and become array indexes and model rows by subtracting one.
 */
#include "library/BookingQueue.h"

#include "library/PlayRow.h"

#include <utility>

BookingQueue::BookingQueue(QObject *parent) : QAbstractTableModel(parent)
{
    InitPrenGrid();
}

QString BookingQueue::cell(int slot, int column) const
{
    // Out-of-range slots or columns read as an empty string.
    if (!validSlot(slot) || column < 0 || column >= Columns)
        return QString();
    return m_cells[size_t(slot - 1)][size_t(column)];
}

void BookingQueue::setCell(int slot, int column, const QString &text)
{
    if (!validSlot(slot) || column < 0 || column >= Columns)
        return;
    m_cells[size_t(slot - 1)][size_t(column)] = text;
    // QueueCount is not changed, even when the slot lies past the last booking.
    changed(slot, slot);
}

BookingQueue::Row BookingQueue::row(int slot) const
{
    return validSlot(slot) ? m_cells[size_t(slot - 1)] : Row{};
}

void BookingQueue::InitPrenGrid()
{
    for (int slot = 1; slot <= Slots; ++slot) {
        Row &r = m_cells[size_t(slot - 1)];
        // Every cell is cleared first, then only the number cell is written back.
        r = Row{};
        r[Number] = QString::number(slot);
    }
    changed(1, Slots);
}

void BookingQueue::clear()
{
    m_count = 0;
    InitPrenGrid();
}

int BookingQueue::findTitle(const QString &title) const
{
    // Only booked slots are searched, so stale text beyond the count never matches.
    for (int slot = 1; slot <= m_count; ++slot) {
        if (m_cells[size_t(slot - 1)][Title] == title)
            return slot;
    }
    return 0;
}

int BookingQueue::book(const Row &cells)
{
    // A queue holding 99 bookings refuses more and returns 0.
    if (m_count >= Slots)
        return 0;
    ++m_count;
    Row &r = m_cells[size_t(m_count - 1)];
    // Column 0 is not copied, so the slot keeps its own number.
    for (int column = Title; column < Columns; ++column)
        r[size_t(column)] = cells[size_t(column)];
    changed(m_count, m_count);
    return m_count;
}

void BookingQueue::RemoveBooking(int first, int last)
{
    // An empty or out-of-range span is ignored without any change.
    if (first < 1 || last > m_count || first > last)
        return;
    // Example: with 5 bookings, removing 2..3 gives k = 2; slot 4 moves to 2 and slot 5 to 3,
    // slots 4 and 5 are cleared, the count becomes 3, and rows 2..5 repaint.
    const int k = last - first + 1;
    const int count = m_count;
    for (int i = last + 1; i <= count; ++i) {
        for (int column = Title; column < Columns; ++column)
            m_cells[size_t(first + (i - last - 1) - 1)][size_t(column)] =
                m_cells[size_t(i - 1)][size_t(column)];
    }
    // The vacated tail slots lose their cells from the title on but keep their numbers.
    for (int slot = count - k + 1; slot <= count; ++slot) {
        for (int column = Title; column < Columns; ++column)
            m_cells[size_t(slot - 1)][size_t(column)].clear();
    }
    m_count -= k;
    // Repaints up to the old count so the emptied rows are redrawn as well.
    changed(first, count);
}

void BookingQueue::swapBookings(int upper)
{
    // There is no range check here; moveDown and moveUp validate both slots before calling.
    Row &a = m_cells[size_t(upper - 1)];
    Row &b = m_cells[size_t(upper)];
    for (int column = Title; column < Columns; ++column)
        std::swap(a[size_t(column)], b[size_t(column)]);
    // The moved rows take the numbers of the places they move to.
    a[Number] = QString::number(upper);
    b[Number] = QString::number(upper + 1);
    changed(upper, upper + 1);
}

bool BookingQueue::moveDown(int slot)
{
    // The last booking cannot move down, and neither can a slot with no booking.
    if (slot < 1 || slot > m_count - 1)
        return false;
    swapBookings(slot);
    return true;
}

bool BookingQueue::moveUp(int slot)
{
    // The first booking cannot move up.
    if (slot > m_count || slot < 2)
        return false;
    swapBookings(slot - 1);
    return true;
}

bool BookingQueue::step(int slot, int column, bool up, int limit)
{
    if (slot < 1 || slot > m_count)
        return false;
    // Example: a key of 12 stepped up gives 13, which lies outside -12..12, so false is returned
    // and the cell keeps 12.
    const int v = songParameterValue(cell(slot, column)) + (up ? 1 : -1);
    if (v < -limit || v > limit)
        return false;
    setCell(slot, column, QString::number(v));
    return true;
}

bool BookingQueue::stepKey(int slot, bool up)
{
    return step(slot, Key, up, 12);
}

bool BookingQueue::stepTempo(int slot, bool up)
{
    return step(slot, Tempo, up, 100);
}

void BookingQueue::load(const QList<QStringList> &lines)
{
    InitPrenGrid();
    // Lines beyond the 99th are dropped.
    const int n = int(std::min<qsizetype>(lines.size(), Slots));
    for (int i = 0; i < n; ++i) {
        Row &r = m_cells[size_t(i)];
        r = Row{};
        const QStringList &fields = lines[i];
        // Short lines leave the remaining cells empty and extra fields are ignored; column 0 comes
        // from the line, replacing the number that InitPrenGrid wrote.
        for (int column = 0; column < Columns && column < fields.size(); ++column)
            r[size_t(column)] = fields[column];
    }
    // Every loaded line counts as a booking, even when its cells are empty.
    m_count = n;
    changed(1, Slots);
}

void BookingQueue::changed(int firstSlot, int lastSlot)
{
    // Slots map to model rows by subtracting one, and the whole width of each row is reported.
    emit dataChanged(index(firstSlot - 1, 0), index(lastSlot - 1, Columns - 1));
}

int BookingQueue::rowCount(const QModelIndex &parent) const
{
    // All 99 slots are shown as rows, including empty ones.
    return parent.isValid() ? 0 : Slots;
}

int BookingQueue::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant BookingQueue::data(const QModelIndex &index, int role) const
{
    // The display and edit roles both return the cell text; any other role returns nothing.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return cell(index.row() + 1, index.column());
}

QVariant BookingQueue::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and roles other than display fall back to the base class.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Number:
        return QStringLiteral("N.");
    case Title:
        return m_titleHeader;
    case Key:
        return QStringLiteral("K.");
    case Tempo:
        return QStringLiteral("T.");
    // The file, melody and muted columns have an empty header.
    default:
        return QString();
    }
}
