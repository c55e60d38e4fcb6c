/*
 * A chord parser that treats every text it is given as a new chord. Each `ParseChordSymbol` call
 * appends the text and index to `parsed` and `parsedIndices`. It then bumps `chordCount` and makes
 * `mark` equal to the new count.
 */
#pragma once

#include "playback/builder/ChordServices.h"

#include <QStringList>

// Takes every text given to ParseChordSymbol as a new chord of the song; `chordNames` are
// the texts ChordType recognises.
class FakeChordServices : public ChordServices {
public:
    // Returns the text unchanged. After three calls, `mark` and `chordCount` are both 3, and
    // `shift` is 1 from the first call on.
    QString ParseChordSymbol(const QString &text, qint32 index, int track) override
    {
        Q_UNUSED(track);
        parsed << text;
        parsedIndices << index;
        mark = ++chordCount;
        shift = 1;
        return text;
    }
    int ChordMark() const override { return mark; }
    int ChordShift() const override { return shift; }
    int ChordType(const QString &text) override { return chordNames.contains(text) ? 1 : 0; }
    int SongChordCount() const override { return chordCount; }
    // Only texts of 14 or 15 characters whose first letter is A to G count, e.g. a 14-character
    // text starting with "C".
    bool IsChordRoot(const QString &text) override
    {
        return (text.size() == 14 || text.size() == 15) && text[0] >= QLatin1Char('A') &&
               text[0] <= QLatin1Char('G');
    }

    QStringList chordNames{"Am", "C", "G7", "Dm"};
    QStringList parsed;
    QList<qint32> parsedIndices;
    int chordCount = 0;
    int mark = 0;
    int shift = 0;
};
