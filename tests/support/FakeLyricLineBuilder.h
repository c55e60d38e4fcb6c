/*
 * A lyric line builder that logs each `BuildLyricLines` call into `calls`. With a table, each
 * entry also holds the record's Text at that index. Non-blank texts each get a new line number in
 * `line` and the column `nextColumn`. `openLyricLine` and `appendToLyricLine` build up `placed`
 * separately, and `lineCount` follows whichever path ran last.
 */
#pragma once

#include "playback/builder/LyricLineBuilder.h"
#include "playback/songtable/SongTable.h"

#include <QList>

// Records every text handed to the line builder (and what its record held meanwhile) and
// places each non-empty one as the first syllable of a line of its own.
class FakeLyricLineBuilder : public LyricLineBuilder {
public:
    struct Call {
        QString text;
        qint32 index = 0;
        QString recordText; // the record's Text during the call
    };

    explicit FakeLyricLineBuilder(const SongTable *table = nullptr) : table(table) {}

    void useSettings(const LineBreakSettings &s) override { settings = s; }
    // Strips leading '<' signs, so "<<la" becomes "la". Line and column drop to 0 first, so a
    // blank text leaves both at 0 and returns empty. A non-blank text bumps `lineCount` and takes
    // it as its line.
    QString BuildLyricLines(const QString &text, qint32 index) override
    {
        calls.append({text, index, table ? table->at(index).Text : QString()});
        QString t = text;
        while (t.startsWith(QLatin1Char('<')))
            t.remove(0, 1);
        line = 0;
        column = 0;
        if (t.trimmed().isEmpty())
            return QString();
        line = ++lineCount;
        column = nextColumn;
        return t;
    }
    QString CleanSyllable(const QString &text) override
    {
        QString s = text;
        s.remove(QChar(0));
        s.remove(QLatin1Char('\r'));
        s.remove(QLatin1Char('\n'));
        return s;
    }
    // Drops trailing NULs. It returns empty when nothing but '?' and spaces is left, e.g. "? ?",
    // otherwise the chopped text.
    QString TogliInterrogativi(const QString &text) const override
    {
        QString s = text;
        while (s.endsWith(QChar(0)))
            s.chop(1);
        for (QChar c : s) {
            if (c != QLatin1Char('?') && c != QLatin1Char(' '))
                return s;
        }
        return QString();
    }
    int SyllableLine() const override { return line; }
    int SyllableColumn() const override { return column; }
    int LyricLineCount() const override { return lineCount; }
    void ResetLines() override
    {
        ++resets;
        line = column = lineCount = 0;
        placed.clear();
    }

    int lyricPictureWidth() const override { return 100000; }
    // Gives 10 units per character, so a 100000-wide picture holds 10000 characters on one line.
    int lyricTextWidth(const QString &text) const override { return int(text.size()) * 10; }
    // Resets `lineCount` to the number of placed lines, replacing any count that `BuildLyricLines`
    // had raised.
    void openLyricLine(const QString &text) override
    {
        placed << text;
        lineCount = int(placed.size());
    }
    // Returns the 1-based column where `text` begins, e.g. appending "cd" to "ab" gives 3. With no
    // line yet, it first opens an empty one, so the result is 1.
    int appendToLyricLine(const QString &text) override
    {
        if (placed.isEmpty())
            openLyricLine(QString());
        const int position = int(placed.last().size()) + 1;
        placed.last() += text;
        return position;
    }
    QString lastLyricLine() const override { return placed.isEmpty() ? QString() : placed.last(); }

    QStringList texts() const
    {
        QStringList out;
        for (const Call &c : calls)
            out << c.text;
        return out;
    }

    const SongTable *table;
    LineBreakSettings settings;
    QList<Call> calls;
    int line = 0;
    int column = 0;
    int nextColumn = 1; // the column each placed syllable gets
    int lineCount = 0;
    int resets = 0;
    QStringList placed; // lines opened and appended to by a lyric file
};
