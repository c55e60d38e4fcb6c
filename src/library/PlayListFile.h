#pragma once

#include <QList>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class BookingQueue;

// Play lists (*.KPL): one booking per line, its seven cells joined by TABs, lines ended by
// CR LF, at most 99 lines.
namespace PlayListFile {

// What reading a play list gave: the good lines in file order (their cells from the slot
// number on) and the 1-based numbers of the lines skipped as damaged or beyond 99 bookings.
struct ReadResult {
    bool opened = false;
    QString error; // why the file could not be opened
    QList<QStringList> bookings;
    QList<int> skippedLines;
};

// Limits that keep a huge list from freezing the queue: a path as long as the system allows,
// a title or other cell of some thousand characters, and a line that holds them all.
inline constexpr int MaxPathCell = 4096;
inline constexpr int MaxTextCell = 2000;
inline constexpr int MaxLine = 16384;

// True when the text may stand in a cell of the given column: no control character (C0, DEL
// or C1, TAB included) and within that column's limit. Everything booked passes this, so a
// list the program writes always loads again whole.
bool fitsCell(const QString &text, int column);

// Reads the file as UTF-8, or as Latin-1 when it is not valid UTF-8; LF alone and CR alone
// also end a line. A line is damaged when it is over MaxLine characters, has more than seven fields
// or a cell over its limit, holds a control character other than TAB, or has a key, tempo or melody
// cell that is neither empty nor a whole number within -12..12, -100..100, 0..16.
ReadResult read(const QString &path);

// The lines of the queue's bookings as the file holds them.
QByteArray format(const BookingQueue &queue);

// Makes the file object a play list is written through (tests make one that fails).
using SaveFileFactory = std::function<std::unique_ptr<QSaveFile>(const QString &path)>;

// Writes the queue to `path` in one step: the earlier file stays whole when writing fails.
// Returns "" or the reason of the failure.
QString write(const QString &path, const BookingQueue &queue, const SaveFileFactory &makeFile = {});

// The names of the play lists in `folder` (files ending ".KPL" in any case, sorted by name),
// each up to its last ".".
QStringList names(const QString &folder);

// The file of the list `name` in `folder`, its extension matched without case; the ".KPL"
// path when there is none yet.
QString fileOfName(const QString &folder, const QString &name);

// The list name of a file chosen in the save dialog: without folder, and without ".KPL" in
// any case.
QString nameOfChosenFile(const QString &path);

// The skipped line numbers as "5, 8, 102-120".
QString describeLines(const QList<int> &lines);

} // namespace PlayListFile
