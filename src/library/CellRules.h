#pragma once

#include "library/SongFields.h"

#include <QList>
#include <QString>

#include <optional>

// What an edited cell of a song row may hold, by its field: the ID never changes; key
// transposition -12..12; tempo, volume and quality -100..100; melody channel 0..16, all
// stored as plain integers; muted channels as a list "1,3,10"; the other fields free text.
struct CellVerdict {
    std::optional<QString> text; // the text to store when the edit is accepted
    QList<int> messages;         // when refused: the messages shown together, one per line
};

CellVerdict checkCell(SongField field, const QString &text);
// True for the fields stored as integers.
bool isNumberField(SongField field);

// The message number of the edit-mode hint over a column of `field`, 0 for none.
int cellHint(SongField field);
